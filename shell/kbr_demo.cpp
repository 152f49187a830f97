/*
 * Passes button calls straight to the GameManager instance, keeping no state; SwitchPlayer() fixes
 * the second argument because its button supplies just an index.
 */
#include "shell/kbr_demo.h"

#include "shell/game_manager.h"

void KbrDemo::TaskComplete() {
  GameManager::Instance().TaskComplete();
}
void KbrDemo::GameLoose(int index) {
  GameManager::Instance().GameLoose(index);
}
void KbrDemo::PauseTimer() {
  GameManager::Instance().PauseTimer();
}
void KbrDemo::ResumeTimer() {
  GameManager::Instance().ResumeTimer();
}
void KbrDemo::SwitchPlayer(int index) {
  GameManager::Instance().SwitchPlayer(index, true);
}
