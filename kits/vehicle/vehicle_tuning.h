// What makes one car drive unlike another: every physical figure of the model, and the way
// the garage's four stat bars (0..1) turn into them. SI units: kg, m, s, N, N·m, rad/s.
#pragma once

#include <vector>

#include "platform/animation_curve.h"

namespace vehicle {

enum class Traction { FrontWheelDrive, RearWheelDrive, AllWheelDrive };

struct EngineTuning {
  float idleRpm = 900;
  float maxRpm = 7000;     // the rev limiter
  float peakTorque = 380;  // N·m where the curve reads 1
  // Fraction of the peak torque against the engine's speed as a fraction of maxRpm.
  engine::AnimationCurve torqueCurve;
  // With the throttle shut the engine holds the car back by this fraction of the peak
  // torque at maxRpm (less, in proportion, lower down).
  float engineBraking = 0.15f;
  // The engine speed a standing start slips the clutch at, fraction of maxRpm.
  float launchRpm = 0.45f;
};

struct GearboxTuning {
  std::vector<float> ratios{3.3f, 2.2f, 1.62f, 1.28f, 1.04f, 0.86f};
  float reverseRatio = 3.2f;
  float finalDrive = 3.7f;
  float efficiency = 0.88f;
  float upshiftAt = 0.9f;     // fraction of maxRpm
  float downshiftAt = 0.42f;  // fraction of maxRpm
  float shiftTime = 0.16f;    // seconds without drive while a gear changes
};

struct TyreTuning {
  float radius = 0.33f;
  float longitudinalGrip = 1.3f;  // friction coefficient along the tyre
  float lateralGrip = 1.25f;      // and across it (the friction ellipse's other axis)
  float peakSlipRatio = 0.1f;     // where the force along the tyre peaks
  float peakSlipAngle = 0.12f;    // radians; where the force across peaks
  float slidingGrip = 0.78f;      // fraction of the peak left once well past it
  float wheelInertia = 1.2f;      // kg·m², the wheel with its share of the drive line
  // A tyre pressed harder grips less per newton: the grip falls by this fraction for each
  // multiple of the nominal load (a quarter of the car's weight) beyond it. It is what makes
  // the more loaded axle let go first, so the weight's balance and the anti-roll bars set
  // how the car behaves at the limit.
  float loadSensitivity = 0.15f;
  float nominalLoad = 3000;  // N
  // The rear tyres grip this much more across than the front ones (wider at the back), so
  // the car runs wide at the limit instead of spinning.
  float rearLateralGrip = 1.08f;
  float rollingResistance = 0.012f;
};

struct SuspensionTuning {
  float travel = 0.22f;        // m, from full droop to the bump stop
  float frequency = 1.9f;      // Hz, of the sprung mass on its springs
  float dampingRatio = 0.45f;  // of critical
  // N/m of difference in compression across an axle. The stiffer front bar takes more of
  // the weight shift in a corner, so the front lets go first.
  float antiRollFront = 14000;
  float antiRollRear = 4000;
};

struct SteeringTuning {
  float maxAngle = 34;  // degrees at walking pace
  float minAngle = 4;   // degrees, never less however fast
  float rate = 160;     // degrees per second the wheels turn at
  // Beyond the geometric angle of the tightest turn the tyres hold, how many times the
  // tyre's peak slip angle the steering still gives at speed.
  float slipAllowance = 1.2f;
};

struct BrakeTuning {
  float deceleration = 0.85f;  // the car's brake force at full pedal, in g
  float frontBias = 0.64f;
  float handbrakeTorque = 3000;  // N·m on each rear wheel
};

struct AeroTuning {
  float airDensity = 1.2f;
  float dragArea = 0.72f;      // drag coefficient times frontal area, m²
  float downforceArea = 0.9f;  // lift coefficient times area, m²
};

struct VehicleTuning {
  float mass = 1200;
  float topSpeed = 62;  // m/s, where the limiter stops the car in its top gear
  Traction traction = Traction::RearWheelDrive;
  EngineTuning engine;
  GearboxTuning gearbox;
  TyreTuning tyres;
  SuspensionTuning suspension;
  SteeringTuning steering;
  BrakeTuning brakes;
  AeroTuning aero;
  // Assists: brakes and drive never ask a tyre for much more than it can give.
  bool antiLockBrakes = true;
  bool tractionControl = true;

  // From the garage's stat bars, each 0..1 (outside is clamped): top speed, acceleration,
  // handling (grip and steering), braking.
  static VehicleTuning FromStats(float speed, float acceleration, float handling, float braking);
  // Sets the final drive so that the top gear reaches topSpeed just under the limiter.
  void FitGearing();
};

// The torque curve every engine starts from: rising from idle, flat in the middle, falling
// towards the limiter.
engine::AnimationCurve DefaultTorqueCurve();

}  // namespace vehicle
