#include "frontend/window.h"

#include <cstdlib>

namespace frontend {

engine::RunOutcome RunWindow(engine::Engine&, const engine::RunOptions&, engine::InputScriptPlayer*) {
  engine::RunOutcome out;
  out.exitCode = 2;
  out.error = "this build has no window yet; run with --headless";
  return out;
}

}  // namespace frontend
