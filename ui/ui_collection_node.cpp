/*
 * Rebuilds the collection's transform in each late update from the object's world position and
 * rotation; scale stays at one.
 */
#include "ui/ui_collection_node.h"

#include "ui/ui_vector2.h"

namespace Orn::UI {

void UICollectionNode::LateUpdate() {
  UIScreen s = UIScreen::Current();
  engine::Vector3 p = transform().position();
  collection->SetTransform(Math::OrnMatrix4x4::TRS(
      {p.x * s.width, p.y * s.height, p.z}, transform().rotation(), Math::OrnVector3::One()));
}

}  // namespace Orn::UI
