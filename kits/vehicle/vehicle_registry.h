// The vehicles of the running scene and which of their wheels steer and which the rear axle
// holds. A wheel group names a wheel set of the vehicle (`index`, the car's own is 0) and a
// run of its wheels (`offset`, `count`). Per engine, so every scene and test starts empty;
// a destroyed car drops out by itself.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

namespace vehicle {

enum class WheelGroupPosition { Front, Rear };

struct WheelGroup {
  int index = 0;
  int offset = 0;
  int count = 0;
};

class VehicleRegistry : public engine::Service {
 public:
  static VehicleRegistry& Instance();

  // Adding a car twice keeps it once, with the groups it has.
  void AddVehicle(engine::GameObject& car);
  void RemoveVehicle(engine::GameObject& car);
  bool Contains(const engine::GameObject& car) const;
  // Declares a group of a registered car (a car not yet registered is added).
  void SetWheelGroup(engine::GameObject& car, WheelGroupPosition position, WheelGroup group);
  std::optional<WheelGroup> wheelGroup(const engine::GameObject& car,
                                       WheelGroupPosition position) const;
  // The live cars, in the order they were added.
  std::vector<engine::GameObject*> vehicles() const;

 private:
  struct Entry {
    engine::Ref<engine::GameObject> car;
    std::optional<WheelGroup> front, rear;
  };
  Entry* Find(const engine::GameObject& car);
  const Entry* Find(const engine::GameObject& car) const;
  void Prune();
  std::vector<Entry> entries_;
};

}  // namespace vehicle
