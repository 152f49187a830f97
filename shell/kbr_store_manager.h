// The template store screen: items bought with coins, and the coin label kept current.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui_widgets.h"

struct VirtualItem {
  std::string Name;
  std::string ItemKey;
  int Price = 0;
  int AmountToGive = 0;  // granted by nothing yet
  engine::SpriteRef Icon;
  engine::Ref<engine::Button> ItemButton;
};

class Kbr_StoreManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Coins;
  std::vector<VirtualItem> VirtualItems;

  void Start() override;
  void LateUpdate() override;

  // Takes the item's price when the balance covers it; otherwise nothing.
  void PurchaseVirtualItem(int id);
  bool CoinsCheck(int amount) const;
  void UpdateCoins();
  void CloseStore();
};

// Keeps coin labels current on the car menu's and the tournament selection's coin updates.
class AssignCoins : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Text>> AllCoinTxt;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void UpdateCointxt();

 private:
  void Unsubscribe();
  engine::EventHandle menuHandle_ = 0;
  engine::EventHandle tournamentHandle_ = 0;
};
