// The sun's shadows: the casters' depth seen from the sun goes into a depth texture, which
// darkens what the scene draws where that depth says the sun is hidden: folded into the
// drawing of untextured meshes by two more texture units, or, for textured ones, by drawing
// them once more. Fixed-function throughout (depth compare and eye-linear texture
// coordinates), as the rest of the scene is drawn.
#pragma once

#include <vector>

#include "frontend/gl_matrix.h"
#include "platform/math.h"

namespace frontend {

// A display list placed in the world (casters) or in the eye (receivers).
struct PlacedList {
  unsigned list;
  Matrix4 matrix;
  engine::Vector3 centre;  // world, for casters
  float radius;
};

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Whether this GL can render to a depth texture; asked once.
  bool Available();
  // Renders the casters' depth from a sun shining along `sunForward`, over a square `reach`
  // metres round `focus`. Leaves the viewport and framebuffer as the window's.
  void Render(engine::Vector3 sunForward, engine::Vector3 focus, float reach, int size,
              const std::vector<PlacedList>& casters, int viewportWidth, int viewportHeight);
  // Sets up darkening while untextured meshes are drawn (with the camera's `view`), on texture
  // units 1 and 2; unit 0 stays the active one. Pause() around a textured mesh, End() after.
  void BeginFold(const Matrix4& view, float darkness);
  void Pause(bool paused);
  void EndFold();
  // Darkens the receivers (placed in the eye of `view`) where they lie in shadow, by drawing
  // them once more.
  void Apply(const Matrix4& view, const std::vector<PlacedList>& receivers, float darkness);
  // Whether a world sphere lies in the square the last Render covered.
  bool Covers(engine::Vector3 centre, float radius) const;

 private:
  bool Create(int size);
  // World to shadow map texture coordinates, as eye planes for `view`.
  void LoadEyePlanes(const Matrix4& view);

  bool checked_ = false, available_ = false, folded_ = false;
  unsigned texture_ = 0, framebuffer_ = 0;
  int size_ = 0;
  Matrix4 lightViewProjection_{};
};

}  // namespace frontend
