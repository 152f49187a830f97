/*
 * Keeps the list of files that must not be written this run and announces a newly held one three
 * ways: a log error, a screen notice and an entry in the run summary. IsHeldFile answers for code
 * that has no HeldFiles at hand.
 */
#include "platform/held_files.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/run_summary.h"

namespace engine {

HeldFiles::HeldFiles(Engine& engine) : engine_(engine) {
  engine_.GetService<RunSummary>().AddSection("heldFiles", [this] {
    Json list = Json::array();
    for (const std::string& n : notices_) list.push_back(n);
    return list;
  });
}

HeldFiles::~HeldFiles() {
  // The section's callback captures this object, so it has to go first. FindService does not
  // create a summary just to remove a section.
  if (auto* summary = engine_.FindService<RunSummary>()) summary->RemoveSection("heldFiles");
}

void HeldFiles::Hold(const std::filesystem::path& file, const std::string& why,
                     const std::string& playingOn) {
  if (IsHeld(file)) return;
  files_.push_back(file);
  Debug::LogError("Could not use " + file.string() + ": " + why + ". It is left as it is; the " +
                  "game plays on " + playingOn + " in memory and saves nothing over it this run");
  notices_.push_back(file.filename().string() + ": " + why +
                     ". Playing on without saving to it this run.");
}

bool HeldFiles::IsHeld(const std::filesystem::path& file) const {
  // Paths compare as written: "a/./b" does not match "a/b".
  return std::find(files_.begin(), files_.end(), file) != files_.end();
}

bool IsHeldFile(const std::filesystem::path& file) {
  if (!Engine::HasCurrent()) return false;
  auto* held = Engine::Current().FindService<HeldFiles>();
  return held && held->IsHeld(file);
}

}  // namespace engine
