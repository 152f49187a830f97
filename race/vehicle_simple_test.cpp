/*
 * Sets the mass properties both on enabling and at start, then describes the car's wheels to the
 * registry before telling its components to reset.
 */
#include "race/vehicle_simple_test.h"

#include "kits/vehicle/vehicle_registry.h"
#include "platform/physics.h"

using namespace engine;

void VehicleSimpleTest::MoveCentreOfMass() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  // Must be read before the new centre is set, or the shift d would be zero. For the same reason a
  // repeated call adds no inertia.
  Vector3 before = rb->centerOfMass();
  Vector3 inertia = rb->inertiaTensor();
  rb->SetCenterOfMass(centerOfMass);
  Vector3 d = centerOfMass - before;
  float d2 = d.sqrMagnitude();
  // With a mass of 1000 and a shift of 0.5 down, x and z each gain 250 and y gains nothing.
  rb->SetInertiaTensor(inertia +
                       Vector3{d2 - d.x * d.x, d2 - d.y * d.y, d2 - d.z * d.z} * rb->mass());
}

void VehicleSimpleTest::OnEnable() {
  MoveCentreOfMass();
}

void VehicleSimpleTest::Start() {
  MoveCentreOfMass();
  auto& registry = vehicle::VehicleRegistry::Instance();
  registry.AddVehicle(gameObject());
  registry.SetWheelGroup(gameObject(), vehicle::WheelGroupPosition::Front, {0, 0, 2});
  registry.SetWheelGroup(gameObject(), vehicle::WheelGroupPosition::Rear, {0, 2, 2});
  gameObject().SendMessage("ResetPhysics");
  gameObject().SendMessage("ResetWheels");
}
