// A lamp's flare follows its light's colour and brightness.
#pragma once

#include "platform/engine.h"
#include "platform/render.h"

// Awake looks up the light and the flare once, and Update copies from one to the other in frames
// that are drawn, doing nothing if either is absent.
class Zt_LensFlare : public engine::Behaviour {
 public:
  engine::Ref<engine::Light> parentLight;
  engine::Ref<engine::LensFlare> flare;

  Zt_LensFlare() { UpdateOnlyWhileDrawing(); }

  void Awake() override {
    parentLight = GetComponentInParent<engine::Light>();
    flare = GetComponent<engine::LensFlare>();
  }
  void Update() override {
    if (!engine::Engine::Current().drawing() || !parentLight || !flare) return;
    flare->color = parentLight->color;
    // An intensity of 7.5 gives a brightness of 0.5.
    flare->brightness = parentLight->intensity / 15;
  }
};
