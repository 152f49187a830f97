// An object of a level that others find by place: filed in the level root's quadtree under
// a category and a layers mask.
#pragma once

#include <memory>
#include <string>

#include "core/math/orn_bounds.h"
#include "core/math/orn_matrix4x4.h"
#include "platform/scene.h"

namespace Orn::Level {

class LevelCell;

class LevelObject : public engine::Behaviour {
 public:
  ~LevelObject() override;

  // Set in the scene.
  std::string category;
  int layersMask = 0;

  engine::Transform* Transform() const { return _transform.get(); }
  const Math::OrnMatrix4x4& LocalToWorld() const { return _localToWorld; }
  const Math::OrnMatrix4x4& WorldToLocal() const { return _worldToLocal; }
  const Math::OrnBounds& Bounds() const { return _bounds; }
  // Re-files the object in the quadtree (it must have been initialised).
  void SetBounds(const Math::OrnBounds& b);
  const std::string& Category() const { return category; }
  void SetCategory(const std::string& value);
  int LayersMask() const { return layersMask; }
  void SetLayersMask(int value);
  LevelCell* Cell() const { return cell.lock().get(); }

  virtual bool IsMovable() const { return false; }
  // Caches the matrices and bounds, files the object and sends "OnInit".
  virtual void Initialize();

  // World box of the renderer, or a zero-size box at the object's position.
  Math::OrnBounds ComputeWorldBounds() const;

 protected:
  void ReadMatrices();
  void Refile(LevelCell* from);

  engine::Ref<engine::Transform> _transform;
  Math::OrnMatrix4x4 _localToWorld;
  Math::OrnMatrix4x4 _worldToLocal;
  Math::OrnBounds _bounds;
  // The tree belongs to the level root: a cell that has gone reads as none.
  std::weak_ptr<LevelCell> cell;
};

// A level object that re-files itself every frame and keeps last frame's matrices, so others
// can tell how it moved.
class MovableLevelObject : public LevelObject {
 public:
  bool IsMovable() const override { return true; }
  void Initialize() override;
  void Update() override;

  const Math::OrnMatrix4x4& PrevLocalToWorld() const { return _prevLocalToWorld; }
  const Math::OrnMatrix4x4& PrevWorldToLocal() const { return _prevWorldToLocal; }

 private:
  Math::OrnMatrix4x4 _prevLocalToWorld;
  Math::OrnMatrix4x4 _prevWorldToLocal;
};

}  // namespace Orn::Level
