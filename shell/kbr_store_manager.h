// The template store screen: items bought with coins, and the coin label kept current.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui_widgets.h"

struct VirtualItem {
  std::string Name;
  std::string ItemKey;  // what it gives (OwnedItems)
  int Price = 0;
  int AmountToGive = 0;  // added to what the player owns of ItemKey
  engine::SpriteRef Icon;
  engine::Ref<engine::Button> ItemButton;
  // An upgrade: bought once and kept, offered no more once owned.
  bool KeptForGood = false;
};

class Kbr_StoreManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Coins;
  std::vector<VirtualItem> VirtualItems;

  void Start() override;
  void LateUpdate() override;

  // When the balance covers the price: takes it and gives the item's amount. An upgrade
  // already owned is not sold again.
  void PurchaseVirtualItem(int id);
  // Each item button's "Owned" label: how many the player has, or "OWNED" for an upgrade.
  void UpdateOwned();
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
