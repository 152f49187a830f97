// Files in the data directory. Every write replaces the file through a flushed temporary
// file and a rename, so a failed or interrupted write leaves the old file whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace Storage {

// --data-dir when given, else $RACER_DATA_DIR, else $XDG_DATA_HOME/racer, else
// ~/.local/share/racer.
std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& flag);

std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Returns false (with a reason in *error when given) and leaves the old file untouched.
bool ReplaceFile(const std::filesystem::path& path, std::string_view content,
                 std::string* error = nullptr);
bool DeleteFile(const std::filesystem::path& path);
bool Exists(const std::filesystem::path& path);
// Copies through ReplaceFile, so the destination is never half-written.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Lowercase hexadecimal SHA-256 of the bytes (UTF-8 text).
std::string Sha256Hex(std::string_view bytes);

// Test hook: the next replace stops after writing `bytes` bytes and fails, as a full disk
// or a crash would.
void InjectWriteFailure(size_t bytes);

}  // namespace Storage

}  // namespace engine
