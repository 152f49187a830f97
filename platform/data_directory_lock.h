// One game per data directory: an advisory lock (flock) on racer.lock inside it, held for
// as long as the object lives. The system drops it when the process ends however it ends, so
// a crash never leaves the directory locked.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class DataDirectoryLock {
 public:
  static constexpr const char* kFileName = "racer.lock";

  // Makes the directory when it is missing, then takes the lock; another holder (a second
  // process, or a second lock in this one) is refused with a message in `error`.
  static std::optional<DataDirectoryLock> Acquire(const std::filesystem::path& directory,
                                                  std::string& error);

  DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
  ~DataDirectoryLock();

 private:
  explicit DataDirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
