// A world with the game shell's process-wide state cleared before and after each test, and
// helpers for the save file.
#pragma once

#include <optional>
#include <string>

#include "platform/json.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "shell/game_manager.h"
#include "shell/kbr_consent_script.h"
#include "shell/kbr_save_load.h"
#include "shell/my_ads_manager.h"
#include "shell/save_data.h"
#include "support/world.h"

namespace shell_testing {

class ShellTest : public testing_support::WorldTest {
 protected:
  ShellTest() { ResetProcess(); }
  ~ShellTest() override { ResetProcess(); }

  // What a new process starts with: no game manager, no record, no ads manager.
  static void ResetProcess() {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    MyAdsManager::instance.reset();
  }
  // The game starting again on the same data directory.
  void RestartGame() {
    Restart();
    ResetProcess();
  }
  // The player accepted the consent dialog on an earlier start: analytics are recorded.
  static void AgreeToAnalytics() {
    engine::PlayerPrefs::SetInt(Kbr_ConsentScript::kAcceptedKey, 1);
  }
  // The guarded initialisation's two steps, without the flag.
  static void LoadFresh() {
    SaveData::Instance = std::make_unique<SaveData>();
    Kbr_SaveLoad::LoadProgress();
  }

  std::string SaveText() const {
    return engine::Storage::ReadFile(Kbr_SaveLoad::GetSavePath()).value_or("");
  }
  engine::Json SaveJson() const { return engine::Json::parse(SaveText()); }
  void WriteSave(const std::string& text) const {
    ASSERT_TRUE(engine::Storage::ReplaceFile(Kbr_SaveLoad::GetSavePath(), text));
  }
  void WriteSave(const engine::Json& j) const { WriteSave(j.dump(4)); }
  std::optional<std::string> FileText(const std::string& path) const {
    return engine::Storage::ReadFile(path);
  }
};

inline bool IsLowerHex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

inline constexpr const char* kModified =
    "Save file modification detected, Resetting your progress !";

}  // namespace shell_testing
