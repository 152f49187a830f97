// Crash tests with a real process: a forked child does some work and is killed (SIGKILL, as a
// power cut or kill -9 would) right after its n-th step on disk, for every n in turn, until a
// child is left to finish. What it left behind is then checked by the test's own process.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string_view>

#include "platform/storage.h"

namespace testing_support {

// How a child ended: killed after step `killedAfter` (counting from 0), or finished (-1).
struct ChildEnd {
  int killedAfter = -1;
  bool finished() const { return killedAfter < 0; }
};

// Runs `work` in a child killed after its step `killAt`; false (with a test failure) when
// the child ended any other way.
inline bool RunChildKilledAfterStep(int killAt, const std::function<void()>& work, ChildEnd& end) {
  pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return false;
  }
  if (pid == 0) {
    int steps = 0;
    engine::Storage::SetStepHook([&](std::string_view) {
      if (steps++ == killAt) ::raise(SIGKILL);
    });
    work();
    ::_exit(0);  // no test teardown in the child
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
    end.killedAfter = killAt;
    return true;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    end.killedAfter = -1;
    return true;
  }
  ADD_FAILURE() << "the child ended with status " << status;
  return false;
}

// `prepare` sets the files up, a child runs `work` and is killed after step 0, 1, 2, ... and
// `check` looks at what is left each time, then once more after a child that finished.
// Returns the number of steps the finished child made on disk.
inline int KillAfterEveryStep(const std::function<void()>& prepare,
                              const std::function<void()>& work,
                              const std::function<void(const ChildEnd&)>& check) {
  constexpr int kStepLimit = 200;  // far more than any recovery takes
  for (int killAt = 0; killAt < kStepLimit; ++killAt) {
    prepare();
    ChildEnd end;
    if (!RunChildKilledAfterStep(killAt, work, end)) return -1;
    SCOPED_TRACE(end.finished() ? "child finished"
                                : "child killed after step " + std::to_string(killAt));
    check(end);
    if (end.finished()) return killAt;
  }
  ADD_FAILURE() << "the work never finished within " << kStepLimit << " steps";
  return -1;
}

}  // namespace testing_support
