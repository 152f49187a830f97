/*
 * Start prepares the engine and the game, then a coroutine waits and opens the next scene. The
 * time scale is set to 1 first because the wait runs in game time, which a zero scale would
 * freeze.
 */
#include "shell/kbr_splash_screen.h"

#include "platform/audio.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "shell/save_data.h"

void Kbr_SplashScreen::Start() {
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
  engine::Time::SetTargetFrameRate(60);
  engine::Time::SetTimeScale(1);
  if (!GameManager::Instance().Initialized) InitializeGame();
  engine::AudioListener::SetPause(SaveData::Instance && !SaveData::Instance->UseAudio);
  StartCoroutine(LoadNextScene());
}

void Kbr_SplashScreen::InitializeGame() {
  ::InitializeGame();
}

engine::Routine Kbr_SplashScreen::LoadNextScene() {
  co_await engine::WaitForSeconds(WaitTime);
  engine::SceneManager::LoadScene(SceneName(NextScene));
}
