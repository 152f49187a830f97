// Draws the 3-D scene from the active camera: meshes with their materials, the sun and
// the scene's lights, fog and sky, then particles and lens flares.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "frontend/gl_matrix.h"
#include "frontend/shadow_map.h"
#include "frontend/sky_renderer.h"
#include "frontend/textures.h"
#include "frontend/water_renderer.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui_widgets.h"
#include "platform/water_surface.h"

namespace frontend {

struct DrawStats {
  int meshes = 0;
  int particles = 0;
  int flares = 0;
};

class SceneRenderer {
 public:
  explicit SceneRenderer(TextureCache& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears and draws the scene into a viewport of this many pixels. `shake` moves the
  // picture by a fraction of its height (vibration feedback). `camera` (the main one when
  // null) draws into its own share of the screen.
  // Draws what the last Collect gathered: one walk of the scene serves every view of a frame.
  DrawStats Draw(int width, int height, engine::Vector2 shake,
                 const engine::Camera* camera = nullptr);
  // Gathers this frame's enabled, active drawables, lights and cameras.
  void Collect();
  // Works out what the next Draw of the main view at this size and shake draws, with no GL
  // drawing: it can run while the frame before is still being shown. After Collect.
  void Prepare(int width, int height, engine::Vector2 shake);
  // The enabled cameras found by the last Collect, in scene order.
  const std::vector<engine::Camera*>& cameras() const { return cameras_; }
  // The enabled canvases found by the last Collect, in scene order.
  const std::vector<engine::Canvas*>& canvases() const { return canvases_; }
  // The enabled audio sources found by the last Collect, for the mixer.
  const std::vector<engine::AudioSource*>& audioSources() const { return audioSources_; }

 private:
  // What one view draws, worked out without drawing.
  struct ViewPlan;
  void Plan(ViewPlan& plan, int width, int height, engine::Vector2 shake,
            const engine::Camera* camera);
  ViewPlan& PlanOf(const engine::Camera* camera);
  void SetUpLights(const engine::RenderSettings& settings, engine::Vector3 cameraPosition);
  void SetUpFog(const engine::RenderSettings& settings);
  // The fixed-function state last set, so unchanged state is not set again.
  struct DrawState {
    unsigned texture = 0;
    engine::Vector2 offset, scale;
    bool textureMatrixSet = false;
    engine::Color emission = engine::Color::black();
    engine::Color color;
    bool colorSet = false;
    bool shadowFold = false;  // the shadow map darkens untextured meshes as they are drawn
  };
  void DrawMesh(const engine::MeshRenderer& mesh, const Matrix4& modelView, unsigned list,
                DrawState& state);
  void DrawParticles(const engine::Camera& camera, const Matrix4& view, DrawStats& stats);
  void DrawFlares(const Matrix4& viewProjection, engine::Vector3 cameraPosition, int width,
                  int height, DrawStats& stats);
  // A display list and whether its mesh encloses a volume (so may be drawn one-sided).
  struct MeshList {
    unsigned list = 0;
    bool closed = false;
  };
  // `coarse` picks a round primitive's mesh with fewer faces; a scene's own mesh has one.
  MeshList MeshListFor(const engine::MeshRenderer& mesh, bool coarse);
  // Which way the sun shines: the scene's sun, else its first directional light.
  engine::Vector3 SunForward(const engine::RenderSettings& settings) const;
  MeshList PrimitiveList(engine::PrimitiveType type, bool coarse);
  MeshList SharedMeshList(const engine::TriangleMeshRef& mesh);
  // Frees the lists of meshes nobody holds any more.
  void ReleaseUnusedMeshLists();
  const Texture& Glow();

  TextureCache& textures_;
  std::unordered_map<int, MeshList> lists_;
  // A scene's own meshes, by address: the weak pointer tells a mesh that has gone (and so a
  // new mesh at the same address) from the one the list was made of.
  struct SharedList {
    std::weak_ptr<const engine::TriangleMesh> mesh;
    MeshList list;
  };
  std::unordered_map<const engine::TriangleMesh*, SharedList> sharedLists_;
  Texture glow_;
  // This frame's enabled, active drawables.
  std::vector<engine::MeshRenderer*> meshes_;
  // Where each of meshes_ stands, worked out by the frame's first view.
  struct Placement {
    Matrix4 model{};
    engine::Vector3 local;  // centre of its bounds, in its own axes
    float radius = 0;       // of a sphere round it, world metres
    bool mirrored = false;  // a negative scale turns its faces inside out
  };
  std::vector<Placement> placed_;
  std::vector<engine::Light*> lights_;
  std::vector<engine::ParticleSystem*> particles_;
  std::vector<engine::LensFlare*> flares_;
  // Lenses drawn on a light's own object, glowing with it.
  std::unordered_map<const engine::MeshRenderer*, const engine::Light*> glows_;
  ShadowMap shadowMap_;
  std::vector<engine::WaterSurface*> waters_;
  std::vector<engine::Camera*> cameras_;
  std::vector<engine::Canvas*> canvases_;
  std::vector<engine::AudioSource*> audioSources_;
  // The main view's plan, and another view's; kept to spare allocating their lists each frame.
  std::unique_ptr<ViewPlan> preparedPlan_, secondPlan_;
  bool preparedReady_ = false;
  WaterRenderer water_;
  SkyRenderer sky_;
};

}  // namespace frontend
