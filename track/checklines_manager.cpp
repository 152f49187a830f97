/*
 * Each frame, takes every enabled checkline, asks the level root for objects near it and compares
 * each mover's previous and current position with the line's plane. A sign change within the
 * segment's ends sends the message to the mover's own object, not to the line.
 */
#include "track/checklines_manager.h"

#include "platform/log.h"
#include "track/level_object.h"
#include "track/level_root.h"

namespace Orn::Level {

using Math::OrnVector3;

void ChecklinesManager::Awake() {
  for (Checkline* c : GetComponentsInChildren<Checkline>()) checklines.emplace_back(c);
}

void ChecklinesManager::Update() {
  LevelRoot* root = LevelRoot::Instance();
  if (!root) return;
  for (auto& ref : checklines) {
    Checkline* line = ref.get();
    if (!line || !line->isActiveAndEnabled()) continue;
    auto* level = line->GetComponent<LevelObject>();
    if (!level) continue;
    // The plane is the one captured when the level was initialised.
    OrnVector3 c = level->LocalToWorld().GetPosition();
    OrnVector3 n = level->LocalToWorld().MultiplyVector(line->perpendicularAxis);
    OrnVector3 a = level->LocalToWorld().MultiplyVector(line->parallelAxis());
    OrnVector3 endMin = c - a * (line->width / 2), endMax = c + a * (line->width / 2);
    for (LevelObject* candidate : root->Query(level->Bounds(), line->layersMask)) {
      if (!candidate->IsMovable()) continue;
      auto* mover = static_cast<MovableLevelObject*>(candidate);
      OrnVector3 p1 = mover->LocalToWorld().GetPosition();
      OrnVector3 p0 = mover->PrevLocalToWorld().GetPosition();
      float d0 = OrnVector3::Dot(n, p0 - c), d1 = OrnVector3::Dot(n, p1 - c);
      // Zero counts as the front side, so a crossing is reported once: going from -1 to 0 is
      // front, and the following 0 to 1 is nothing.
      bool front = d0 < 0 && d1 >= 0;
      bool back = d0 >= 0 && d1 < 0;
      if (!front && !back) continue;
      // Width is tested at the current position, not where the path met the plane.
      if (OrnVector3::Dot(a, p1 - endMin) < 0 || OrnVector3::Dot(-a, p1 - endMax) < 0) continue;
      engine::Debug::Log(mover->name() + " has passed checkline " + line->name());
      mover->gameObject().SendMessage("OnCheckline", Message{line, front},
                                      engine::SendMessageOptions::DontRequireReceiver);
    }
  }
}

}  // namespace Orn::Level
