// Engine, clutch and automatic gearbox: from the throttle and the driven wheels' speed to the
// torque at those wheels. A standing start slips the clutch at a raised engine speed; the box
// changes up near the limiter and down when the engine would labour, with no drive while a
// gear changes.
#pragma once

#include "kits/vehicle/vehicle_tuning.h"

namespace vehicle {

class Drivetrain {
 public:
  static constexpr int kReverse = -1;

  // One step: `throttle` 0..1; `drivenOmega` the driven wheels' mean angular speed and
  // `roadOmega` the speed they would turn at rolling freely (rad/s, positive forwards): the
  // engine follows the wheels, the box the road, so wheelspin changes no gear. Returns the
  // torque for all driven wheels together (N·m, positive pushing forwards).
  float Step(const VehicleTuning& tuning, float throttle, float drivenOmega, float roadOmega,
             float dt);

  void SelectReverse();
  void SelectFirst();
  void Reset() { *this = Drivetrain(); }

  int gear() const { return gear_; }  // -1 reverse, 1.. forward
  float rpm() const { return rpm_; }
  bool shifting() const { return shiftTimer_ > 0; }
  // The gear's overall ratio, negative in reverse.
  float Ratio(const VehicleTuning& tuning) const;

 private:
  int gear_ = 1;
  float rpm_ = 0;
  float shiftTimer_ = 0;
};

}  // namespace vehicle
