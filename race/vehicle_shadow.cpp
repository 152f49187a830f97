/*
 * Averages what the wheel set reports on each update and places its own transform from the result.
 */
#include "race/vehicle_shadow.h"

using namespace engine;

void VehicleShadow::Update() {
  vehicle::WheelSet* wheels = wheelRay.get();
  // Without wheels the shadow stays where it was, and the divisions by n never meet zero.
  if (!wheels || wheels->wheelCount() == 0) return;
  int n = wheels->wheelCount();
  Vector3 p, normal;
  for (int i = 0; i < n; ++i) {
    p += wheels->ContactPoint(i);
    normal += wheels->ContactNormal(i);
  }
  p = p / static_cast<float>(n);
  normal = normal / static_cast<float>(n);
  Vector3 at = p + normal * offset;
  Vector3 f = wheels->forward();
  // Takes out the part of the heading along the normal, so the shadow does not pitch out of the
  // ground.
  f = f - normal * Vector3::Dot(f, normal);
  transform().SetPosition(at);
  transform().LookAt(at + f, normal);
}
