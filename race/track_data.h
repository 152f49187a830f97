// The parts of a track that the race set-up hands on: on the root of every track object.
#pragma once

#include "platform/scene.h"

class TrackData : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> SpawnPointContainer;  // grid spawn points, in slot order
  engine::Ref<engine::Transform> trackTriggerPoints;   // the track's triggers (speed traps)
  engine::Ref<engine::Transform> CheckPointContainer;  // checkpoints, in driving order
  engine::Ref<engine::Transform> TrackPath;            // racing-line nodes, in driving order
  engine::Ref<engine::Transform> MiniMapTransform;     // pose of the minimap camera
  // The track's own race figures: the time trial's target lap (s; 0 for none) and the pace
  // of its own opponents (0 easiest .. 1 hardest).
  float targetLapTime = 0;
  float aiPace = 0.5f;
};
