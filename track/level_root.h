// The root of a level: owns the quadtree over the level's world bounds and answers box
// queries by category and layers mask. One per level.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/math/orn_bounds.h"
#include "platform/scene.h"
#include "track/layers.h"
#include "track/level_cell.h"

namespace Orn::Level {

class LevelObject;

class LevelRoot : public engine::Behaviour {
 public:
  static constexpr int kTreeDepth = 5;

  // Set in the scene.
  Math::OrnVector3 worldBoundsMin;
  Math::OrnVector3 worldBoundsMax;
  std::vector<std::string> categories;  // authoring list; the index does not read it
  std::vector<std::string> layersName;

  static LevelRoot* Instance() { return instance.get(); }
  engine::Transform* Root() const { return rootTransform.get(); }
  const Layers& GetLayers() const { return layers; }
  LevelCell* RootCell() const { return rootCell.get(); }
  const Math::OrnBounds& WorldBounds() const { return worldBounds; }

  // Builds the index and initialises every level object below the root, inactive ones
  // included; then sends them "OnPostInit". Call once the level's objects all exist.
  void Initialize();

  // category nullopt = any, mask -1 = any. Results in depth-first cell order; empty before
  // Initialize.
  std::vector<LevelObject*> Query(const Math::OrnBounds& bbox,
                                  const std::optional<std::string>& category, int mask) const;
  std::vector<LevelObject*> Query(const Math::OrnBounds& bbox,
                                  const std::optional<std::string>& category) const {
    return Query(bbox, category, -1);
  }
  std::vector<LevelObject*> Query(const Math::OrnBounds& bbox, int mask) const {
    return Query(bbox, std::nullopt, mask);
  }
  std::vector<LevelObject*> Query(const Math::OrnBounds& bbox) const {
    return Query(bbox, std::nullopt, -1);
  }
  std::vector<LevelObject*> Query(const std::string& category) const;
  std::vector<LevelObject*> Query(int mask) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<LevelRoot> instance;
  engine::Ref<engine::Transform> rootTransform;
  Layers layers;
  std::shared_ptr<LevelCell> rootCell;
  Math::OrnBounds worldBounds;
};

}  // namespace Orn::Level
