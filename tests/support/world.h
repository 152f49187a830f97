// The headless world fixture: a fresh engine with a manual clock (1/60 s frames), a seeded
// random source, a temporary data directory and captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/engine.h"
#include "platform/log.h"

namespace testing_support {

// A fresh directory under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("racer-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() { Restart(); }
  // The engine goes first, so behaviours' last callbacks still find what the test owns.
  void TearDown() override { engine_.reset(); }

  // A new engine on the same data directory, as when the game starts again.
  void Restart(uint64_t seed = 1) {
    engine_.reset();
    engine::EngineOptions o;
    o.dataDirectory = dir_.path();
    o.seed = seed;
    engine_ = std::make_unique<engine::Engine>(o);
  }
  engine::Engine& engine() { return *engine_; }
  void Frames(int n) { engine_->RunFrames(n); }
  void Seconds(double s) { engine_->RunSeconds(s); }
  // Frames until the condition holds or `seconds` of real time pass, for work that runs on
  // real time beside the game (downloads on the web worker).
  bool FramesUntil(const std::function<bool()>& done, double seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  TempDir dir_;
  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
