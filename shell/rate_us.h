// The rate-us dialog: the player picks one to five stars, and is thanked (a low rating) or
// invited to review the game in the store. Once finished it never opens again ("RateUs").
#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui_widgets.h"

class RateUs : public engine::Behaviour {
 public:
  static constexpr const char* kRatedKey = "RateUs";

  // The dialog in use (the last one started).
  static engine::Ref<RateUs> Instance;

  engine::Ref<engine::GameObject> TweenPanel;
  engine::Ease _ease = engine::Ease::OutBounce;
  std::vector<engine::Ref<engine::Image>> Stars;
  int RatingStar = 3;  // the highest count that still counts as a low rating
  engine::Ref<engine::GameObject> _RateUs;
  engine::Ref<engine::GameObject> _ThankYou;
  int index = 0;

  void Start() override;

  // Opens (true) or closes (false) the dialog, unless it was finished before.
  void ShowRateUs(bool val);
  // The finish button: closes the dialog for good.
  static void ShowRateUs();
  // Closes without remembering: the dialog may open again.
  static void ThankYou();
  void OnclickStars(int x);
  void FillStars(int totalStarsToFill);

 private:
  static void SetStarTouchable(engine::Image& star, bool on);
};
