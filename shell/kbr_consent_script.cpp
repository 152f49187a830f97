/*
 * Shows the consent dialog at start, or moves straight on when acceptance is already stored. Yes()
 * stores the acceptance and then leaves through No().
 */
#include "shell/kbr_consent_script.h"

#include "platform/application.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"

void Kbr_ConsentScript::Start() {
  if (transform().childCount() > 0) dialog = &transform().GetChild(0)->gameObject();
  if (engine::PlayerPrefs::GetInt(kAcceptedKey, 0) != 0) {
    No();
    return;
  }
  if (dialog) dialog->SetActive(true);
}

void Kbr_ConsentScript::Yes() {
  engine::PlayerPrefs::SetInt(kAcceptedKey, 1);
  No();
}

// Stores nothing itself, so a player who picks only this is asked again next time.
void Kbr_ConsentScript::No() {
  if (dialog) dialog->SetActive(false);
  engine::SceneManager::LoadScene(SplashScreen);
}

void Kbr_ConsentScript::openPrivacyPolicy() {
  engine::Application::OpenURL(PrivacyPolicyLink);
}
void Kbr_ConsentScript::openTermPolicy() {
  engine::Application::OpenURL(TermConditionsLink);
}
