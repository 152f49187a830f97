#include "kits/vehicle/vehicle_tuning.h"

#include "platform/math.h"

namespace vehicle {

using engine::Mathf::Clamp01;
using engine::Mathf::Lerp;

engine::AnimationCurve DefaultTorqueCurve() {
  engine::AnimationCurve curve({{0.0f, 0.55f, 0, 0},
                                {0.3f, 0.86f, 0, 0},
                                {0.55f, 1.0f, 0, 0},
                                {0.8f, 0.94f, 0, 0},
                                {1.0f, 0.76f, 0, 0}});
  for (int i = 0; i < curve.length(); ++i) curve.SmoothTangents(i, 0);
  return curve;
}

void VehicleTuning::FitGearing() {
  if (gearbox.ratios.empty() || topSpeed <= 0) return;
  float wheelOmega = topSpeed / tyres.radius;
  float engineOmega = engine.maxRpm * 0.97f * 2 * engine::Mathf::PI / 60;
  gearbox.finalDrive = engineOmega / (wheelOmega * gearbox.ratios.back());
}

VehicleTuning VehicleTuning::FromStats(float speed, float acceleration, float handling,
                                       float braking) {
  speed = Clamp01(speed);
  acceleration = Clamp01(acceleration);
  handling = Clamp01(handling);
  braking = Clamp01(braking);
  VehicleTuning t;
  t.engine.torqueCurve = DefaultTorqueCurve();
  // 190 to 280 km/h.
  t.topSpeed = Lerp(190, 280, speed) / 3.6f;
  // Quicker cars are lighter and stronger. The torque also grows with the gearing a higher
  // top speed needs, so that the pull at the wheels comes from acceleration alone.
  t.mass = Lerp(1400, 1100, acceleration);
  t.tyres.nominalLoad = t.mass * 9.81f / 4;
  float gearingFactor = t.topSpeed / (235 / 3.6f);
  t.engine.peakTorque = Lerp(60, 330, acceleration) * gearingFactor;
  t.FitGearing();
  // Less drag for the faster cars, so that their engines reach the limiter in top gear.
  t.aero.dragArea = Lerp(0.58f, 0.42f, speed);
  // Handling: grip across the tyre, a sharper tyre and a quicker rack. Grip along the tyre
  // stays the same for every car, so launches and stops do not depend on it.
  t.tyres.lateralGrip = Lerp(1.0f, 1.5f, handling);
  t.tyres.peakSlipAngle = Lerp(0.14f, 0.09f, handling);
  t.steering.rate = Lerp(130, 200, handling);
  t.aero.downforceArea = Lerp(0.6f, 1.4f, handling);
  t.suspension.antiRollFront = Lerp(12000, 16000, handling);
  t.suspension.antiRollRear = Lerp(3000, 4500, handling);
  // Braking: the brakes' force, kept below what the tyres hold, so the pedal decides.
  t.brakes.deceleration = Lerp(0.62f, 1.02f, braking);
  return t;
}

}  // namespace vehicle
