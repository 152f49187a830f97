// Drives one collection from a scene object: its world position is read in screen fractions
// (z kept as depth), its activity shows and hides the collection.
#pragma once

#include <memory>

#include "platform/scene.h"
#include "ui/ui_collection.h"

namespace Orn::UI {

class UICollectionNode : public engine::Behaviour {
 public:
  std::unique_ptr<UICollection> collection = std::make_unique<UICollection>();

  void LateUpdate() override;
  void OnEnable() override { collection->SetVisibility(true); }
  void OnDisable() override { collection->SetVisibility(false); }
  void OnDestroy() override { collection->Destroy(); }
};

}  // namespace Orn::UI
