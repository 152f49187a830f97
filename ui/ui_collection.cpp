/*
 * Keeps overlay elements and buttons in two maps keyed by name and passes group operations on to
 * both. Elements are destroyed directly, buttons through the UIOverlayManager, which also drops
 * them from its own list. A position in screen fractions is turned into a pixel translation and
 * sent out through SetTransform.
 */
#include "ui/ui_collection.h"

#include "platform/log.h"
#include "ui/ui_vector2.h"

namespace Orn::UI {

bool UICollection::AddElement(const std::string& name, std::shared_ptr<UIOverlayElement> element) {
  if (!elements.emplace(name, std::move(element)).second) {
    engine::Debug::LogError("An item with the same key has already been added. Key: " + name);
    return false;
  }
  return true;
}

bool UICollection::RemoveElement(const std::string& name) {
  auto it = elements.find(name);
  if (it == elements.end()) return false;
  // Others may share the pointer and outlive this entry, so the element is marked destroyed and
  // not merely released.
  if (it->second) it->second->Destroy();
  elements.erase(it);
  return true;
}

UIOverlayElement* UICollection::GetElement(const std::string& name) const {
  auto it = elements.find(name);
  return it == elements.end() ? nullptr : it->second.get();
}

bool UICollection::AddButton(const std::string& name, std::shared_ptr<UIOverlayButton> button) {
  if (!buttons.emplace(name, std::move(button)).second) {
    engine::Debug::LogError("An item with the same key has already been added. Key: " + name);
    return false;
  }
  return true;
}

bool UICollection::RemoveButton(const std::string& name) {
  auto it = buttons.find(name);
  if (it == buttons.end()) return false;
  // The manager receives a reference to the pointer held in the map, so this call has to come
  // before the erase.
  if (auto* manager = UIOverlayManager::Get()) manager->DestroyButton(it->second);
  buttons.erase(it);
  return true;
}

UIOverlayButton* UICollection::GetButton(const std::string& name) const {
  auto it = buttons.find(name);
  return it == buttons.end() ? nullptr : it->second.get();
}

void UICollection::SetTransform(const Math::OrnMatrix4x4& transform) {
  for (auto& [name, e] : elements) e->SetTransform(transform);
  for (auto& [name, b] : buttons) b->SetTransform(transform);
}

// Here name labels the rectangle, not an entry, so the whole collection receives it.
// UIOverlayButton has no scissor method, hence the inner loop over its elements.
void UICollection::SetScissorRect(const std::string& name, const engine::Rect& scissorRect) {
  for (auto& [n, e] : elements) e->SetScissorRect(name, scissorRect);
  for (auto& [n, b] : buttons)
    for (auto& e : b->elements) e->SetScissorRect(name, scissorRect);
}

// The offset conversion leaves out the custom screen corner. On a screen 800 wide, x = 0.25 moves
// the collection 200 pixels. The matrix replaces the previous transform entirely, and pos.z is not
// used.
void UICollection::SetPosition(Math::OrnVector3 pos) {
  engine::Vector2 px = UIVector2(pos.x, pos.y).AsVector2Offset();
  SetTransform(Math::OrnMatrix4x4::Translate({px.x, px.y, 0}));
}

void UICollection::SetVisibility(bool visibility) {
  for (auto& [name, e] : elements) e->SetVisibility(visibility);
  for (auto& [name, b] : buttons) b->SetVisibility(visibility);
}

void UICollection::Destroy() {
  for (auto& [name, e] : elements) e->Destroy();
  if (auto* manager = UIOverlayManager::Registered())
    for (auto& [name, b] : buttons) manager->DestroyButton(b);
}

}  // namespace Orn::UI
