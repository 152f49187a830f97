// The scene's sky material drawn behind everything: a dome round the eye shading from the
// sky's colour overhead to a paler horizon (the fog's colour when there is fog), with a glow
// where the sun stands, closed below the horizon in the sky's own colour so that it covers
// every pixel nothing else does.
#pragma once

#include "platform/math.h"
#include "platform/render.h"

namespace frontend {

// The colour of the sky in a direction (unit vector, world axes).
engine::Color SkyColorAt(const engine::RenderSettings& settings, engine::Vector3 direction);

class SkyRenderer {
 public:
  SkyRenderer() = default;
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // Needs the projection loaded and the depth buffer holding what stands in front; shades
  // only where nothing does. Leaves depth writes on, fog and lighting off and the model-view
  // matrix changed.
  void Draw(const engine::RenderSettings& settings, engine::Quaternion cameraRotation);

 private:
  // What the dome's colours are made of: the dome is built again only when one changes.
  struct Look {
    engine::Color sky, fog, sun;
    bool fogOn = false, sunOn = false;
    engine::Quaternion sunRotation;
    bool operator==(const Look&) const = default;
  };
  static Look LookOf(const engine::RenderSettings& settings);
  void Build(const engine::RenderSettings& settings);

  unsigned list_ = 0;
  Look built_;
};

}  // namespace frontend
