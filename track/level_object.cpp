/*
 * Caches each object's matrices and bounds and keeps it filed in the cell that fits them.
 * Initialize does this once and then tells the object's other components; a movable object repeats
 * it every frame, keeping the matrices of the update before for crossing tests. The cell holds a
 * plain pointer to the object, the object a weak one to the cell, so either may go first.
 */
#include "track/level_object.h"

#include "platform/physics.h"
#include "platform/render.h"
#include "track/level_cell.h"
#include "track/level_root.h"

namespace Orn::Level {

using Math::OrnBounds;
using Math::OrnMatrix4x4;
using Math::OrnVector3;

LevelObject::~LevelObject() {
  // Without this the cell would keep a dangling pointer.
  if (auto c = cell.lock()) c->DetachObject(*this);
}

void LevelObject::ReadMatrices() {
  _localToWorld = OrnMatrix4x4::LocalToWorld(transform());
  _worldToLocal = _localToWorld.FastInverse();
}

OrnBounds LevelObject::ComputeWorldBounds() const {
  const engine::Transform& t = transform();
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) {
    if (auto* collider = GetComponent<engine::Collider>()) {
      engine::Bounds b = collider->bounds();
      return OrnBounds(b.min(), b.max());
    }
    return OrnBounds(t.position(), t.position());
  }
  // The primitives are unit sized; flat ones have no thickness. A mesh of its own has the
  // box of its vertices.
  OrnVector3 centre(0, 0, 0), half(0.5f, 0.5f, 0.5f);
  if (renderer->sharedMesh) {
    centre = renderer->sharedMesh->bounds.center;
    half = renderer->sharedMesh->bounds.extents;
  } else if (renderer->mesh == engine::PrimitiveType::Plane) {
    half.y = 0;
  } else if (renderer->mesh == engine::PrimitiveType::Quad) {
    half.z = 0;
  }
  OrnMatrix4x4 m = OrnMatrix4x4::LocalToWorld(t);
  auto corner = [&](int i) {
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 is +x, -y, +z.
    return m.MultiplyPoint(centre + OrnVector3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                               i & 4 ? half.z : -half.z));
  };
  OrnBounds b(corner(0), corner(0));
  for (int i = 1; i < 8; ++i) b.Encapsulate(corner(i));
  return b;
}

void LevelObject::Initialize() {
  _transform = &transform();
  ReadMatrices();
  _bounds = ComputeWorldBounds();
  if (auto old = cell.lock()) old->DetachObject(*this);  // initialised again
  cell.reset();
  LevelRoot* root = LevelRoot::Instance();
  if (root && root->RootCell()) {
    LevelCell* found = root->RootCell()->FindObjectContainmentCell(*this);
    found->AttachObject(*this);
    cell = found->weak_from_this();
  }
  // Sent last, since a handler may call SetBounds, which refiles only an object that already has a
  // cell.
  gameObject().SendMessage("OnInit", {}, engine::SendMessageOptions::DontRequireReceiver);
}

void LevelObject::Refile(LevelCell* from) {
  LevelCell* to = from->FindObjectContainmentCell(*this);
  if (to == from) return;
  from->DetachObject(*this);
  to->AttachObject(*this);
  cell = to->weak_from_this();
}

void LevelObject::SetBounds(const OrnBounds& b) {
  _bounds = b;
  if (auto c = cell.lock()) Refile(c.get());
}

void LevelObject::SetCategory(const std::string& value) {
  // The counts move before the field is overwritten, while the old value is still at hand;
  // DetachObject later subtracts the new one.
  if (auto c = cell.lock()) c->NotifyObjectCategory(*this, category, value);
  category = value;
}

void LevelObject::SetLayersMask(int value) {
  if (auto c = cell.lock()) c->NotifyObjectLayersMask(*this, layersMask, value);
  layersMask = value;
}

void MovableLevelObject::Initialize() {
  LevelObject::Initialize();
  _prevLocalToWorld = _localToWorld;
  _prevWorldToLocal = _worldToLocal;
}

void MovableLevelObject::Update() {
  LevelRoot* root = LevelRoot::Instance();
  if (!root || !root->RootCell()) return;  // no index yet
  // An object that came into the level after it was initialised (a car put on the grid)
  // starts moving from where it is now, not from the origin.
  if (!_transform) {
    _transform = &transform();
    ReadMatrices();
    _prevLocalToWorld = _localToWorld;
    _prevWorldToLocal = _worldToLocal;
  }
  _bounds = ComputeWorldBounds();
  auto current = cell.lock();
  if (!current) {
    // A newcomer, or one whose tree has gone, enters at the root and Refile takes it down.
    current = root->RootCell()->shared_from_this();
    current->AttachObject(*this);
    cell = current;
  }
  Refile(current.get());
  // Saved before reading anew: a car read at x 2 and now at 5 ends with previous 2 and current 5.
  _prevLocalToWorld = _localToWorld;
  _prevWorldToLocal = _worldToLocal;
  if (_transform) ReadMatrices();
}

}  // namespace Orn::Level
