// Draws the 3-D scene from the active camera: meshes with their materials, the sun and
// the scene's lights, fog and sky, then particles and lens flares.
#pragma once

#include <unordered_map>

#include "frontend/gl_matrix.h"
#include "frontend/textures.h"
#include "platform/render.h"

namespace frontend {

struct DrawStats {
  int meshes = 0;
  int particles = 0;
  int flares = 0;
};

class SceneRenderer {
 public:
  explicit SceneRenderer(TextureCache& textures) : textures_(textures) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears and draws the scene into a viewport of this many pixels. `shake` moves the
  // picture by a fraction of its height (vibration feedback).
  DrawStats Draw(int width, int height, engine::Vector2 shake);

 private:
  void SetUpLights(const engine::RenderSettings& settings);
  void SetUpFog(const engine::RenderSettings& settings);
  void DrawMesh(const engine::MeshRenderer& mesh, const Matrix4& view);
  void DrawParticles(const engine::Camera& camera, const Matrix4& view, DrawStats& stats);
  void DrawFlares(const Matrix4& viewProjection, int width, int height, DrawStats& stats);
  unsigned MeshList(engine::PrimitiveType type);
  const Texture& Glow();

  TextureCache& textures_;
  std::unordered_map<int, unsigned> lists_;
  Texture glow_;
};

}  // namespace frontend
