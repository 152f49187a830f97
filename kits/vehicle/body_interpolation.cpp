/*
 * Remembers the body's pose from before each physics step and blends from it to the present one
 * when a frame is drawn. FixedUpdate records that pose and the step's time, and LateUpdate then
 * places the visual. Before the first step there is nothing to blend from, so the current pose is
 * used.
 */
#include "kits/vehicle/body_interpolation.h"

#include "platform/engine.h"

namespace vehicle {

using namespace engine;

Pose BodyInterpolation::Current() const {
  return {transform().position(), transform().rotation()};
}

void BodyInterpolation::FixedUpdate() {
  // Runs before the step: the body is still where the last step left it.
  before_ = Current();
  stepEnd_ = Engine::Current().time().fixedTime;
  stepped_ = true;
}

void BodyInterpolation::Snap() {
  before_ = Current();
}

Pose BodyInterpolation::Interpolated() const {
  Pose now = Current();
  if (!stepped_) return now;
  const TimeState& t = Engine::Current().time();
  float alpha =
      t.fixedDeltaTime > 0 ? static_cast<float>((t.time - stepEnd_) / t.fixedDeltaTime) : 1.0f;
  // With a step of 0.02 s, a frame 0.005 s past the recorded time gives 0.25, a quarter of the
  // way. The clamp stops a late frame from running beyond the newest pose.
  return Blend(before_, now, Mathf::Clamp01(alpha));
}

void BodyInterpolation::LateUpdate() {
  Transform* v = visual.get();
  if (!v) return;
  Pose p = Interpolated();
  v->SetPositionAndRotation(p.position, p.rotation);
}

}  // namespace vehicle
