// Files the game found but must not write: one it could not read (no permission, a read
// error, a directory or FIFO in its place, far too big), or a damaged one it could not keep
// a copy of. Each is left exactly as it is; the game plays on a copy in memory and saves
// nothing over it for the rest of the run. The player is told once, in the log and on screen
// (the window draws notices() over the game; the run summary lists them).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace engine {

class HeldFiles : public Service {
 public:
  explicit HeldFiles(Engine& engine);
  ~HeldFiles() override;

  // `why`: what is wrong with the file; `playingOn`: what the game plays on instead ("the
  // last good save SavedGame.json.bak", "the defaults"). A file already held is not announced
  // again.
  void Hold(const std::filesystem::path& file, const std::string& why,
            const std::string& playingOn);
  bool IsHeld(const std::filesystem::path& file) const;
  // One short line per held file, for the screen.
  const std::vector<std::string>& notices() const { return notices_; }

 private:
  Engine& engine_;
  std::vector<std::filesystem::path> files_;
  std::vector<std::string> notices_;
};

// Whether the running engine holds `file` (false without an engine).
bool IsHeldFile(const std::filesystem::path& file);

}  // namespace engine
