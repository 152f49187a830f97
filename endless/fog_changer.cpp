/*
 * When the player's collider enters the trigger, the coming zone selects a lighting set. Light,
 * sun and sky switch at once, while a coroutine fades the fog and the camera background frame by
 * frame.
 */
#include "endless/fog_changer.h"

#include "platform/physics.h"
#include "platform/time.h"

using namespace engine;

int FogChanger::LightIndexFor(EnvPatchType type) {
  switch (type) {
    case EnvPatchType::Jungle:
      return 2;
    case EnvPatchType::City:
      return 0;
    case EnvPatchType::Bridge:
      return 3;
    case EnvPatchType::NewDesert:
      return 0;
    case EnvPatchType::Beach:
      return 1;
  }
  return 0;
}

void FogChanger::Start() {
  if (!_camera) _camera = Camera::main();
}

void FogChanger::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  SwitchLight(LightIndexFor(NextPatch));
}

void FogChanger::SwitchLight(int index) {
  // A scene with fewer sets than the mapping names keeps its present lighting.
  if (index < 0 || index >= static_cast<int>(Environmentlights.size())) return;
  StartCoroutine(ChangeFogColor(Environmentlights[index].fogColor, index));
}

Routine FogChanger::ChangeFogColor(Color _color, int index) {
  RenderSettings& settings = RenderSettings::Current();
  for (auto& set : Environmentlights)
    if (set.Light) set.Light->SetActive(false);
  const GameplayLight& chosen = Environmentlights[index];
  if (chosen.Light) {
    chosen.Light->SetActive(true);
    settings.sun = chosen.Light->GetComponent<Light>();
  }
  settings.skybox = chosen.Sky;
  Color current = settings.fogColor;
  // Each step covers deltaTime * 5 of the remaining gap, about 8% at 60 frames a second, so the
  // fade starts fast and slows down.
  while (!(current == _color)) {
    current = Color::Lerp(current, _color, Time::deltaTime() * 5);
    RenderSettings::Current().fogColor = current;
    if (_camera) _camera->backgroundColor = current;
    co_await NextFrame();
  }
}
