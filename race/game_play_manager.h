// The race scene's set-up: the sky and the track of the current track number, the track's
// containers handed to the race manager, the minimap camera and the chase camera aimed, the
// player's steering choice applied, the banner refreshed and the mode's "started" event
// sent. Runs the guarded initialisation first, so the race scene can be the first scene.
#pragma once

#include <vector>

#include "platform/render.h"
#include "platform/scene.h"
#include "race/track_data.h"

namespace racing {
class RaceManager;
}
namespace vehicle {
class ChaseCamera;
}

class GamePlayManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> MiniMapCam;
  engine::Ref<vehicle::ChaseCamera> chaseCam;
  engine::Ref<racing::RaceManager> RaceMangerObj;
  std::vector<engine::MaterialRef> skyboxes;  // index = track number - 1
  std::vector<engine::Prefab> Tracks;         // index = track number - 1
  // References only: the set-up takes these from each track's TrackData.
  std::vector<engine::Ref<engine::GameObject>> TrackPaths, SpawnPointCont, CheckPointCont,
      TrackTriggers, MinimapCamPos;
  engine::Ref<engine::GameObject> Playercar;

  void SetSkyBoxes();
  void SetTrack();
  void SetCarControls();
  // The player's car may be driven (for scene wiring).
  void ActiveCarControls();

  // The track object the set-up placed, and its data.
  engine::GameObject* track() const { return track_.get(); }
  TrackData* trackData() const { return trackData_.get(); }

  void Awake() override;
  void Start() override;

 private:
  // GameManager::CurrentTrack when it names one of `count` entries; otherwise the error is
  // logged and CurrentTrack becomes 1.
  int CheckedTrack(size_t count, const char* what);
  void SendStartedEvent();

  engine::Ref<engine::GameObject> track_;
  engine::Ref<TrackData> trackData_;
};
