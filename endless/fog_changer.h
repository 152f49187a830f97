// Environment zones: switch the active light, sky and sun to the coming environment's set and
// fade fog and camera background towards its fog colour.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"

enum class EnvPatchType : int { Jungle = 0, City = 1, Bridge = 2, NewDesert = 3, Beach = 4 };

struct GameplayLight {
  std::string Sky;  // a named sky material
  engine::Ref<engine::GameObject> Light;
  bool enableFog = true;
  engine::Color fogColor;
};

class FogChanger : public engine::Behaviour {
 public:
  std::vector<GameplayLight> Environmentlights;
  EnvPatchType NextPatch = EnvPatchType::City;
  engine::Ref<engine::Camera> _camera;

  // The lighting set an environment uses.
  static int LightIndexFor(EnvPatchType type);
  void SwitchLight(int index);
  engine::Routine ChangeFogColor(engine::Color _color, int index);

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

// Only a handle on the speed-lines particles.
class SpeedEfectParticle : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Particle;
};
