/*
 * Registers the one level root of a scene, builds the cell tree over its world box and hands
 * searches down to that tree. Awake sets the shared instance; Initialize then builds the layers
 * and cells before it initialises the level's objects; the Query overloads end in one recursive
 * walk from the root cell. Until Initialize has run there is no root cell, so they return an empty
 * list.
 */
#include "track/level_root.h"

#include "core/asserts.h"
#include "track/level_object.h"

namespace Orn::Level {

using Core::Asserts;
using Math::OrnBounds;

void LevelRoot::Awake() {
  Asserts::Assert(!instance, "a second LevelRoot in the scene");
  instance = this;
  rootTransform = &transform();
}

void LevelRoot::OnDestroy() {
  Asserts::Assert(instance == this, "destroying a LevelRoot that is not the registered one");
  instance.reset();
}

void LevelRoot::Initialize() {
  layers = Layers();
  for (const std::string& name : layersName) layers.Register(name);
  worldBounds = OrnBounds(worldBoundsMin, worldBoundsMax);
  rootCell = LevelCell::Build(worldBounds, kTreeDepth);
  // Track branches are built by the racing framework's own start-up, which this game lacks.
  std::vector<LevelObject*> objects = GetComponentsInChildren<LevelObject>(true);
  std::vector<engine::Ref<LevelObject>> refs(objects.begin(), objects.end());
  for (auto& obj : refs)
    if (obj) obj->Initialize();
  // A separate second loop, so that OnPostInit handlers run only after the first loop has
  // initialised the objects.
  for (auto& obj : refs)
    if (obj)
      obj->gameObject().SendMessage("OnPostInit", {},
                                    engine::SendMessageOptions::DontRequireReceiver);
}

std::vector<LevelObject*> LevelRoot::Query(const OrnBounds& bbox,
                                           const std::optional<std::string>& category,
                                           int mask) const {
  std::vector<LevelObject*> results;
  if (rootCell)
    rootCell->RecurseQuery(bbox, Math::OrnMath::ClipStatus::Overlapping,
                           category ? &*category : nullptr, mask, results);
  return results;
}

std::vector<LevelObject*> LevelRoot::Query(const std::string& category) const {
  // The root's own bounds make the search cover the whole tree.
  if (!rootCell) return {};
  return Query(rootCell->Bounds(), category, -1);
}

std::vector<LevelObject*> LevelRoot::Query(int mask) const {
  if (!rootCell) return {};
  return Query(rootCell->Bounds(), std::nullopt, mask);
}

}  // namespace Orn::Level
