// Files in the data directory. Every write replaces the file through a flushed temporary
// file of its own (unique to the writer) and a rename, so a failed or interrupted write
// leaves the old file whole. Reads open regular files only and refuse any over a size cap,
// so a FIFO, a device or a huge file in the data directory cannot hang or flood the game.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace Storage {

// Caps on what the game reads whole: the save file and the stored settings are a few
// kilobytes; a generous cap still keeps a wrong file from eating the memory.
inline constexpr size_t kDataFileLimit = size_t(1) << 20;     // 1 MiB
inline constexpr size_t kScriptFileLimit = size_t(16) << 20;  // 16 MiB

// --data-dir when given, else $RACER_DATA_DIR, else $XDG_DATA_HOME/racer, else
// ~/.local/share/racer.
std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& flag);

enum class ReadStatus { Ok, Missing, NotRegular, TooBig, Failed };
struct FileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string text;  // the whole file, when Ok
  std::string why;   // what is wrong, for messages: "not a regular file", "larger than 1 MiB",
                     // "cannot be read: Permission denied"
  bool ok() const { return status == ReadStatus::Ok; }
};
// Reads a regular file of at most `maxBytes`. Never blocks on a FIFO.
FileRead ReadRegularFile(const std::filesystem::path& path, size_t maxBytes);
// The text of a regular file within the cap, or nothing.
std::optional<std::string> ReadFile(const std::filesystem::path& path,
                                    size_t maxBytes = kScriptFileLimit);

// Returns false (with a reason in *error when given) and leaves the old file untouched.
bool ReplaceFile(const std::filesystem::path& path, std::string_view content,
                 std::string* error = nullptr);
// Appends one line in a single write, first ending the file's last line when a cut-short
// write left it open, so every line stays one record. Regular files only.
bool AppendLine(const std::filesystem::path& path, std::string_view line,
                std::string* error = nullptr);
bool DeleteFile(const std::filesystem::path& path);
bool Exists(const std::filesystem::path& path);
// Whether a file could be written at `path` the way ReplaceFile writes it (a temporary file
// beside it, then a rename), tried without leaving anything behind. Says why not in *error.
bool CanReplace(const std::filesystem::path& path, std::string* error);
// Removes the temporary files interrupted writers left in `directory`. Only safe while no
// other process writes there (the data directory's lock is held).
void RemoveLeftoverTemporaries(const std::filesystem::path& directory);

// Lowercase hexadecimal SHA-256 of the bytes (UTF-8 text).
std::string Sha256Hex(std::string_view bytes);

// "1 MiB", "16 MiB": a cap as messages name it.
std::string SizeText(size_t bytes);

// Test hooks. The next replace stops after writing `bytes` bytes and fails, as a full disk
// would.
void InjectWriteFailure(size_t bytes);
// Reads of `path` fail with the error number `error` (EACCES, EIO...) until cleared: what a
// file without read permission gives, where the tests run as root and permissions do not.
void InjectReadFailure(const std::filesystem::path& path, int error);
void ClearReadFailures();
// Called after each step of a change on disk ("created", "written", "flushed", "renamed",
// "removed"), so a crash test can kill the process between any two of them.
void SetStepHook(std::function<void(std::string_view step)> hook);

}  // namespace Storage

}  // namespace engine
