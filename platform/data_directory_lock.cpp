/*
 * Makes the data directory, opens the lock file in it and takes an exclusive lock without waiting,
 * with the descriptor then owned by exactly one object.
 */
#include "platform/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

std::optional<DataDirectoryLock> DataDirectoryLock::Acquire(const fs::path& directory,
                                                            std::string& error) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  // This check overwrites `ec` and decides the outcome, so a directory that already exists, or
  // that another process has just made, is accepted.
  if (!fs::is_directory(directory, ec)) {
    error = "the data directory " + directory.string() + " cannot be made" +
            (ec ? ": " + ec.message() : std::string());
    return std::nullopt;
  }
  const fs::path file = directory / kFileName;
  // O_CLOEXEC matters for the lock: a program started by exec would otherwise inherit the
  // descriptor and keep the lock after this process ends.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // close may change errno, so it is saved first.
    int e = errno;
    ::close(fd);
    error = e == EWOULDBLOCK
                ? "another racer is already running on the data directory " + directory.string() +
                      "; close it first, or give this one its own --data-dir"
                : "cannot lock " + file.string() + ": " + std::strerror(e);
    return std::nullopt;
  }
  return DataDirectoryLock(fd);
}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
  if (this != &other) {
    // Assigning over a held lock releases it before the new one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace engine
