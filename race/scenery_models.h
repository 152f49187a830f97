// The low-poly scenery a track stands among: buildings, trees, cacti, pines, rocks, fences,
// palms, huts and a few landmarks, each built from primitives and a handful of shared
// meshes, with one material per colour for the whole track.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/render.h"
#include "platform/scene.h"

namespace track_scenery {

// One material per name, shared by everything the track builds.
class MaterialCache {
 public:
  engine::MaterialRef Get(const std::string& name, engine::Color color,
                          engine::Color emission = engine::Color::black());
  size_t size() const { return materials_.size(); }

 private:
  std::map<std::string, engine::MaterialRef> materials_;
};

// The scenery's own sequence, so that a track looks the same whatever the game's seed.
class SceneryRandom {
 public:
  explicit SceneryRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
  float Range(float lo, float hi);  // lo <= result < hi
  int Below(int n);                 // 0 <= result < n

 private:
  uint32_t state_;
};

struct SceneryPlacement {
  engine::Vector3 position;  // on the ground
  float yaw = 0;             // degrees; the object's front faces this heading
  float size = 1;            // metres tall, or long for a fence
  engine::Color color;
};

// Whether the scenery knows how to build this kind.
bool IsSceneryKind(const std::string& kind);
// How far from its position the object reaches over the ground, metres.
float SceneryFootprint(const std::string& kind, float size);
// Builds the object under `parent`; nothing for an unknown kind.
void BuildSceneryObject(engine::GameObject& parent, const std::string& kind,
                        const SceneryPlacement& at, MaterialCache& materials,
                        SceneryRandom& random);

}  // namespace track_scenery
