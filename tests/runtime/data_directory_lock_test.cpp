// One game per data directory: a second racer on the same directory is refused at start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/data_directory_lock.h"
#include "platform/storage.h"
#include "support/world.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

struct RacerRun {
  int status;
  std::string out;
};

RacerRun RunRacer(const std::string& args) {
  std::string cmd = std::string(RACER_BINARY) + " " + args + " 2>&1";
  RacerRun r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

// A racer left running (a very long headless run) until the test kills it.
pid_t StartRacer(const fs::path& data) {
  pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(RACER_BINARY, RACER_BINARY, "--headless", "--scene", "MainMenu", "--seconds",
            "10000000", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// The first racer logs only once it holds the lock; waits for that (or for it to end).
bool WaitUntilLogging(pid_t pid, const fs::path& log) {
  for (int i = 0; i < 3000; ++i) {
    if (Storage::ReadFile(log).value_or("").size() > 0) return true;
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(DataDirectoryLockTest, ASecondRacerOnTheSameDataDirectoryIsRefusedUntilTheFirstEnds) {
  testing_support::TempDir dir;
  const fs::path data = dir.path() / "data";
  pid_t first = StartRacer(data);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitUntilLogging(first, data / "racer.log")) << "the first racer did not start";

  RacerRun second = RunRacer("--headless --frames 5 --data-dir " + data.string());
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(
      second.out.find("another racer is already running on the data directory " + data.string()),
      std::string::npos)
      << second.out;

  // Another directory is another game.
  RacerRun elsewhere =
      RunRacer("--headless --frames 5 --data-dir " + (dir.path() / "other").string());
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.out;

  // The lock dies with its process, however it ends: a crashed game leaves no stale lock.
  ::kill(first, SIGKILL);
  int status = 0;
  ::waitpid(first, &status, 0);
  RacerRun after = RunRacer("--headless --frames 5 --data-dir " + data.string());
  EXPECT_EQ(after.status, 0) << after.out;
}

TEST(DataDirectoryLockTest, ALockIsHeldWhileItLivesAndRefusesAPlaceThatIsNoDirectory) {
  testing_support::TempDir dir;
  std::string error;
  {
    auto lock = DataDirectoryLock::Acquire(dir.path() / "new" / "data", error);
    ASSERT_TRUE(lock) << error;
    EXPECT_TRUE(fs::is_directory(dir.path() / "new" / "data")) << "made when missing";
    auto again = DataDirectoryLock::Acquire(dir.path() / "new" / "data", error);
    EXPECT_FALSE(again);
    EXPECT_NE(error.find("another racer is already running"), std::string::npos) << error;
  }
  EXPECT_TRUE(DataDirectoryLock::Acquire(dir.path() / "new" / "data", error)) << error;

  std::ofstream(dir.path() / "file") << "x";
  error.clear();
  EXPECT_FALSE(DataDirectoryLock::Acquire(dir.path() / "file", error));
  EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
}

}  // namespace
