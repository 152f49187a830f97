// A proving ground for the vehicle tests: a large flat box, slopes on demand, and the
// garage's cars built with the tunings their stats give.
#pragma once

#include <string>

#include "app/scenes/garage_cars.h"
#include "app/scenes/race_cars.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/car_factory.h"
#include "kits/vehicle/vehicle_tuning.h"
#include "kits/vehicle/wheel_set.h"
#include "platform/physics.h"
#include "support/world.h"

namespace vehicle_test {

using namespace engine;

class VehicleWorld : public testing_support::WorldTest {
 protected:
  // The road: a box whose top is at y = 0.
  GameObject& Ground(float size = 3000) {
    auto& go = GameObject::Create("Ground");
    go.transform().SetPosition({0, -1, 0});
    go.AddComponent<BoxCollider>().size = {size, 2, size};
    return go;
  }
  // A ramp rising `degrees` along +z, its top surface through `foot` at the low end.
  GameObject& Slope(float degrees, Vector3 foot, float length = 60, float width = 20) {
    auto& go = GameObject::Create("Slope");
    Quaternion tilt = Quaternion::Euler(-degrees, 0, 0);
    Vector3 along = tilt * Vector3::forward(), up = tilt * Vector3::up();
    go.transform().SetPositionAndRotation(foot + along * (length * 0.5f) - up * 0.5f, tilt);
    go.AddComponent<BoxCollider>().size = {width, 1, length};
    return go;
  }
  vehicle::CarController& Car(const vehicle::VehicleTuning& tuning, Vector3 at,
                              Quaternion rotation = Quaternion::identity(),
                              const std::string& name = "Car") {
    vehicle::CarBuild b;
    b.name = name;
    b.tuning = tuning;
    b.pose = {at, rotation};
    GameObject& go = vehicle::BuildCar(b);
    return *go.GetComponent<vehicle::CarController>();
  }
  vehicle::CarController& GarageCar(int index, Vector3 at,
                                    Quaternion rotation = Quaternion::identity(),
                                    bool player = false) {
    return *content::BuildRaceCar(index, {at, rotation}, player)
                .GetComponent<vehicle::CarController>();
  }
  // A driver's foot holding the car at `target` m/s (call once a step before it).
  struct Cruise {
    float target = 0, integral = 0;
    void Apply(vehicle::CarController& car) {
      float error = target - car.forwardSpeed();
      integral = Mathf::Clamp(integral + error * 0.02f, -5.0f, 5.0f);
      car.input.throttle = Mathf::Clamp01(0.4f * error + 0.15f * integral);
      car.input.brake = error < -0.5f ? Mathf::Clamp01(-0.3f * error) : 0.0f;
    }
  };
  // Physics steps, one frame each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().Frame(0.02);
  }
  void Settle() { Steps(50); }
};

}  // namespace vehicle_test
