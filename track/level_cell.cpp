/*
 * Files objects in the smallest cell that wholly contains their bounds; one straddling a split
 * stays in the parent. Attaching, detaching and the notify calls adjust the counts of the cell and
 * all its ancestors, and RecurseQuery relies on those counts to drop subtrees. An object's
 * category, mask and counts therefore have to change together. Parents own their children, while
 * objects and parent links are plain pointers.
 */
#include "track/level_cell.h"

#include <algorithm>

#include "track/level_object.h"

namespace Orn::Level {

using Math::OrnBounds;
using Math::OrnVector3;
using ClipStatus = Math::OrnMath::ClipStatus;

std::shared_ptr<LevelCell> LevelCell::Build(const OrnBounds& bounds, int depth, bool horizontal) {
  auto root = std::make_shared<LevelCell>(bounds);
  struct Step {
    static void Split(const std::shared_ptr<LevelCell>& cell, int level, int depth,
                      bool horizontal) {
      // Depth counts the root: depth 3 gives 1 + 4 + 16 cells, and depth 1 or less the root alone.
      if (level >= depth - 1) return;
      const OrnVector3 mn = cell->bounds.min, mx = cell->bounds.max, c = cell->bounds.Center();
      OrnVector3 size = cell->bounds.Size();
      // The same four quadrants in the same order for either split plane.
      OrnVector3 childSize = horizontal ? OrnVector3(size.x / 2, size.y, size.z / 2)
                                        : OrnVector3(size.x / 2, size.y / 2, size.z);
      // Child centres lie midway between edge and centre: for 0 to 8 with centre 4 they are 2 and
      // 6, each child 4 wide.
      float lo2 = horizontal ? (mn.z + c.z) / 2 : (mn.y + c.y) / 2;
      float hi2 = horizontal ? (mx.z + c.z) / 2 : (mx.y + c.y) / 2;
      float lo1 = (mn.x + c.x) / 2, hi1 = (mx.x + c.x) / 2;
      auto center = [&](float a, float b) {
        return horizontal ? OrnVector3(a, c.y, b) : OrnVector3(a, b, c.z);
      };
      const OrnVector3 centers[4] = {center(lo1, lo2), center(hi1, lo2), center(hi1, hi2),
                                     center(lo1, hi2)};
      for (const OrnVector3& cc : centers) {
        auto child = std::make_shared<LevelCell>(OrnBounds::FromCenterSize(cc, childSize));
        child->parent = cell.get();
        cell->children.push_back(child);
        Split(child, level + 1, depth, horizontal);
      }
    }
  };
  Step::Split(root, 0, depth, horizontal);
  return root;
}

void LevelCell::SetParent(const std::shared_ptr<LevelCell>& self, LevelCell* newParent) {
  if (parent) std::erase(parent->children, self);
  parent = newParent;
  if (parent) parent->children.push_back(self);
}

void LevelCell::CountCategory(const std::string& category, int delta) {
  for (LevelCell* c = this; c; c = c->parent) c->numObjectsByCat[category] += delta;
}

void LevelCell::CountMask(int mask, int delta) {
  if (mask == 0) return;
  auto bits = static_cast<unsigned>(mask);
  for (LevelCell* c = this; c; c = c->parent)
    for (int b = 0; b < 32; ++b)
      if (bits & (1u << b)) c->numObjectsByMask[b] += delta;
}

void LevelCell::Count(const std::string& category, int mask, int delta) {
  CountCategory(category, delta);
  CountMask(mask, delta);
}

void LevelCell::AttachObject(LevelObject& obj) {
  objects.push_back(&obj);
  Count(obj.Category(), obj.LayersMask(), +1);
}

void LevelCell::DetachObject(LevelObject& obj) {
  auto it = std::find(objects.begin(), objects.end(), &obj);
  // An object not filed here leaves the counts untouched; otherwise they would fall below the real
  // number.
  if (it == objects.end()) return;
  objects.erase(it);
  Count(obj.Category(), obj.LayersMask(), -1);
}

// Climbs until a cell contains the bounds or the root is reached, then descends while some child
// contains them. Bounds larger than the root stay at the root, so the result is never null.
// Starting from the object's present cell keeps small moves cheap.
LevelCell* LevelCell::FindObjectContainmentCell(const LevelObject& obj) {
  const OrnBounds& b = obj.Bounds();
  LevelCell* cell = this;
  while (cell->parent && !cell->bounds.Contains(b)) cell = cell->parent;
  for (bool descended = true; descended;) {
    descended = false;
    for (auto& child : cell->children)
      if (child->bounds.Contains(b)) {
        cell = child.get();
        descended = true;
        break;
      }
  }
  return cell;
}

int LevelCell::GetNumObjectsOfCategory(const std::string& category) const {
  auto it = numObjectsByCat.find(category);
  return it == numObjectsByCat.end() ? 0 : it->second;
}

// An object with several matching bits is counted once per bit: one with mask 3 adds 2 when 3 is
// asked for. Only zero versus non-zero is exact.
int LevelCell::GetNumObjectsWithMask(int mask) const {
  auto bits = static_cast<unsigned>(mask);
  int n = 0;
  for (int b = 0; b < 32; ++b)
    if (bits & (1u << b)) n += numObjectsByMask[b];
  return n;
}

void LevelCell::NotifyObjectCategory(const LevelObject&, const std::string& oldCat,
                                     const std::string& newCat) {
  CountCategory(oldCat, -1);
  CountCategory(newCat, +1);
}

void LevelCell::NotifyObjectLayersMask(const LevelObject&, int oldMask, int newMask) {
  CountMask(oldMask, -1);
  CountMask(newMask, +1);
}

void LevelCell::RecurseQuery(const OrnBounds& bbox, ClipStatus status, const std::string* category,
                             int mask, std::vector<LevelObject*>& results) const {
  if (category && GetNumObjectsOfCategory(*category) == 0) return;
  if (mask != -1 && GetNumObjectsWithMask(mask) == 0) return;
  // Once a cell lies wholly inside the box, its descendants inherit that status and neither they
  // nor their objects are clipped again.
  if (status == ClipStatus::Overlapping) status = bbox.Clip(bounds);
  if (status == ClipStatus::Outside) return;
  for (LevelObject* obj : objects) {
    if (mask != -1 && (obj->LayersMask() & mask) == 0) continue;
    if (category && obj->Category() != *category) continue;
    if (status == ClipStatus::Overlapping && bbox.Clip(obj->Bounds()) == ClipStatus::Outside)
      continue;
    results.push_back(obj);
  }
  for (auto& child : children) child->RecurseQuery(bbox, status, category, mask, results);
}

}  // namespace Orn::Level
