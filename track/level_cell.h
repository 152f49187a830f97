// One cell of a level's quadtree. A cell counts, per category and per mask bit, the objects
// of its whole subtree, so a query skips subtrees that cannot match without visiting them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/orn_bounds.h"

namespace Orn::Level {

class LevelObject;

class LevelCell : public std::enable_shared_from_this<LevelCell> {
 public:
  explicit LevelCell(const Math::OrnBounds& bounds) : bounds(bounds) {}

  const Math::OrnBounds& Bounds() const { return bounds; }
  const std::vector<LevelObject*>& Objects() const { return objects; }
  LevelCell* Parent() const { return parent; }
  // Moves the cell from its old parent's children to the new parent's.
  void SetParent(const std::shared_ptr<LevelCell>& self, LevelCell* newParent);
  const std::vector<std::shared_ptr<LevelCell>>& Children() const { return children; }

  void AttachObject(LevelObject& obj);
  void DetachObject(LevelObject& obj);
  // The smallest cell of the tree containing obj's bounds, searched from this cell.
  LevelCell* FindObjectContainmentCell(const LevelObject& obj);
  int GetNumObjectsOfCategory(const std::string& category) const;
  int GetNumObjectsWithMask(int mask) const;
  void NotifyObjectCategory(const LevelObject& obj, const std::string& oldCat,
                            const std::string& newCat);
  void NotifyObjectLayersMask(const LevelObject& obj, int oldMask, int newMask);
  // category null = any; mask -1 = any.
  void RecurseQuery(const Math::OrnBounds& bbox, Math::OrnMath::ClipStatus status,
                    const std::string* category, int mask,
                    std::vector<LevelObject*>& results) const;

  // A quadtree of `depth` levels split in the horizontal (x, z) or vertical (x, y) plane.
  static std::shared_ptr<LevelCell> Build(const Math::OrnBounds& bounds, int depth,
                                          bool horizontal = true);

 private:
  void Count(const std::string& category, int mask, int delta);
  void CountCategory(const std::string& category, int delta);
  void CountMask(int mask, int delta);

  Math::OrnBounds bounds;
  std::vector<LevelObject*> objects;
  std::unordered_map<std::string, int> numObjectsByCat;
  std::array<int, 32> numObjectsByMask{};
  LevelCell* parent = nullptr;
  std::vector<std::shared_ptr<LevelCell>> children;
};

}  // namespace Orn::Level
