// A fresh headless game for one benchmark run: an empty data directory, the process's game
// record reset, seed 7 and the autopilot on, as `--headless --autopilot --seed 7` starts one.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine.h"
#include "platform/run_summary.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"

inline std::unique_ptr<engine::Engine> FreshGame(const std::filesystem::path& dir) {
  std::filesystem::remove_all(dir);
  GameManager::ResetForTests();
  SaveData::Instance.reset();
  engine::EngineOptions o;
  o.dataDirectory = dir;
  o.seed = 7;
  auto game = std::make_unique<engine::Engine>(o);
  game->GetService<engine::RunContext>().autopilot = true;
  return game;
}
