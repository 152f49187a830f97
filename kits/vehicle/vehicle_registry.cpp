/*
 * Keeps a short list of cars with their optional front and rear wheel groups, searched linearly by
 * object identity. Entries hold references that can go empty when a car is destroyed; adding or
 * removing a car sweeps those out, and the read-only queries pass over them.
 */
#include "kits/vehicle/vehicle_registry.h"

#include <algorithm>

namespace vehicle {

using namespace engine;

VehicleRegistry& VehicleRegistry::Instance() {
  return Engine::Current().GetService<VehicleRegistry>();
}

void VehicleRegistry::Prune() {
  std::erase_if(entries_, [](const Entry& e) { return !e.car; });
}

VehicleRegistry::Entry* VehicleRegistry::Find(const GameObject& car) {
  for (Entry& e : entries_)
    if (e.car.get() == &car) return &e;
  return nullptr;
}

const VehicleRegistry::Entry* VehicleRegistry::Find(const GameObject& car) const {
  for (const Entry& e : entries_)
    if (e.car.get() == &car) return &e;
  return nullptr;
}

void VehicleRegistry::AddVehicle(GameObject& car) {
  Prune();
  if (!Find(car)) entries_.push_back({Ref<GameObject>(car), {}, {}});
}

void VehicleRegistry::RemoveVehicle(GameObject& car) {
  std::erase_if(entries_, [&](const Entry& e) { return !e.car || e.car.get() == &car; });
}

bool VehicleRegistry::Contains(const GameObject& car) const {
  return Find(car) != nullptr;
}

void VehicleRegistry::SetWheelGroup(GameObject& car, WheelGroupPosition position,
                                    WheelGroup group) {
  // Adding comes before Find because it can erase or append entries, which would leave an earlier
  // Entry pointer dangling. It also ensures that Find succeeds.
  AddVehicle(car);
  Entry* e = Find(car);
  (position == WheelGroupPosition::Front ? e->front : e->rear) = group;
}

std::optional<WheelGroup> VehicleRegistry::wheelGroup(const GameObject& car,
                                                      WheelGroupPosition position) const {
  const Entry* e = Find(car);
  // An empty result means either an unknown car or a group that was not declared.
  if (!e) return std::nullopt;
  return position == WheelGroupPosition::Front ? e->front : e->rear;
}

std::vector<GameObject*> VehicleRegistry::vehicles() const {
  std::vector<GameObject*> out;
  for (const Entry& e : entries_)
    if (GameObject* g = e.car.get()) out.push_back(g);
  return out;
}

}  // namespace vehicle
