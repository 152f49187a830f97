// The consent screen: shows its dialog (the first child of its object) until the player
// accepts once; "IsFirsttime" = 1 in the stored settings remembers the acceptance.
#pragma once

#include <string>

#include "platform/scene.h"

class Kbr_ConsentScript : public engine::Behaviour {
 public:
  static constexpr const char* kAcceptedKey = "IsFirsttime";

  std::string PrivacyPolicyLink;
  std::string TermConditionsLink;
  std::string SplashScreen = "SplashScreen";  // the scene to open next
  engine::Ref<engine::GameObject> dialog;

  void Start() override;

  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();
};
