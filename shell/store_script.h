// The store screen: unlocks, ad removal, coin buttons and the store links.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui_widgets.h"

class StoreScript : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Cointxt;
  std::string rateUsUrl;     // the game's own store page
  std::string moreGamesUrl;  // the publisher's page

  void OnEnable() override;

  void OnClickRemoveAdsBtn();
  void OnClickUnlockLevels();
  void OnClickUnlockCars();
  void OnClickUnlockEverythingBtn();
  void OnClickAddCoins(int amount);
  void OnClickMoreGameBtn();
  void OnClickRateUsBtn();

 private:
  void ShowCoins();
};

// The endless scene's unlock-everything button.
class EndlessUnlockController : public engine::Behaviour {
 public:
  void UnlockAllContent();
};
