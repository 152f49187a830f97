// Ways to make a data file unusable, for the recovery tests, and a description of what is at
// a path that tells whether anything there was changed.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/storage.h"

namespace testing_support {

namespace fs = std::filesystem;

// Writes bytes straight to a file, past the game's own writer.
inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What is at `path`, in full: a file's bytes, a directory, a FIFO, a link's target.
inline std::string Describe(const fs::path& path) {
  std::error_code ec;
  fs::file_status st = fs::symlink_status(path, ec);
  if (!fs::exists(st)) return "nothing";
  if (fs::is_symlink(st)) return "a link to " + fs::read_symlink(path, ec).string();
  if (fs::is_directory(st)) return "a directory";
  if (fs::is_fifo(st)) return "a FIFO";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return "a file of " + std::to_string(bytes.str().size()) + " bytes: " + bytes.str();
}

// A file the game may not read. Root reads whatever the permissions say, so as root the
// refusal the system would give is injected at the game's one seam for reads instead.
inline void MakeUnreadable(const fs::path& path) {
  if (::geteuid() == 0)
    engine::Storage::InjectReadFailure(path, EACCES);
  else
    ::chmod(path.c_str(), 0);
}
inline void InjectReadError(const fs::path& path) {
  engine::Storage::InjectReadFailure(path, EIO);
}
// Lifts what MakeUnreadable and InjectReadError did.
inline void MakeReadableAgain(const fs::path& path) {
  engine::Storage::ClearReadFailures();
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(path, ec))) ::chmod(path.c_str(), 0644);
}

// A directory that no rename can replace (it is not empty).
inline void MakeDirectoryAt(const fs::path& path) {
  fs::remove_all(path);
  fs::create_directory(path);
  WriteBytes(path / "inside", "x");
}
inline void MakeFifoAt(const fs::path& path) {
  fs::remove_all(path);
  ::mkfifo(path.c_str(), 0644);
}
inline void LinkToDevZero(const fs::path& path) {
  fs::remove_all(path);
  fs::create_symlink("/dev/zero", path);
}
// Valid text, padded past the cap on what the game reads.
inline void MakeTooBig(const fs::path& path, const std::string& text) {
  WriteBytes(path, text + std::string(engine::Storage::kDataFileLimit, ' '));
}

// Empties a directory, making the parts of it the tests made unreadable readable first.
inline void EmptyDirectory(const fs::path& dir) {
  engine::Storage::ClearReadFailures();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace testing_support
