/*
 * Finds the data directory and reads, replaces, appends to and deletes files, handing failures
 * back as return values with a reason where the interface has room for one. A replacement runs
 * through a fixed chain: create a temporary beside the target, write, fsync, close, rename, then
 * sync the directory. CanReplace tries the first link of that chain, and RemoveLeftoverTemporaries
 * sweeps up what a killed writer left; both depend on the names TemporaryFor makes. One
 * process-wide set of test hooks can fail reads or the next replacement and hears of each finished
 * step.
 */
#include "platform/storage.h"

#include <fcntl.h>
// The digest's own functions: the EVP interface loads OpenSSL's providers first, 2.5 MB a
// headless run has no other use for.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>

namespace engine::Storage {

namespace fs = std::filesystem;

namespace {
// writeFailure is used up by the replacement that meets it, while readFailures stay until cleared.
// Paths match as spelled: "a/b" and "a/./b" are different keys.
struct Hooks {
  std::optional<size_t> writeFailure;
  std::map<fs::path, int> readFailures;
  std::function<void(std::string_view)> step;
};
Hooks& TestHooks() {
  static Hooks hooks;
  return hooks;
}
// The hook runs before the next step begins, so a process killed inside it leaves the disk just as
// the named step left it.
void Step(std::string_view name) {
  if (auto& hook = TestHooks().step) hook(name);
}
// Unset and empty variables both come back empty, which lets ResolveDataDirectory pass over
// either.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
std::string ErrorText(int error) {
  return std::strerror(error);
}

// SavedGame.json.<pid>-<n>.tmp: two writers never share a temporary file, and the ones a
// killed writer left are recognisable.
fs::path TemporaryFor(const fs::path& path) {
  // The process id keeps processes apart and the atomic counter keeps threads apart. The first
  // call in process 4242 turns a.json into a.json.4242-0.tmp, in the same directory, because
  // rename cannot cross file systems.
  static std::atomic<unsigned> counter{0};
  fs::path tmp = path;
  tmp += "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
  return tmp;
}

// Makes a rename in `directory` survive a power cut.
void SyncDirectory(const fs::path& directory) {
  // A bare file name has an empty parent, which means the working directory. Failure is ignored:
  // the rename has already taken effect.
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked. If 4 of 10 go through, the next round starts at
    // offset 4 with 6 left.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // errno is left as write set it, and callers read it for their message before closing the
      // descriptor.
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

fs::path ResolveDataDirectory(const std::optional<std::string>& flag) {
  // An empty flag counts as not given, so the search moves on to the environment.
  if (flag && !flag->empty()) return fs::path(*flag);
  if (auto v = Env("RACER_DATA_DIR"); !v.empty()) return fs::path(v);
  if (auto v = Env("XDG_DATA_HOME"); !v.empty()) return fs::path(v) / "racer";
  if (auto v = Env("HOME"); !v.empty()) return fs::path(v) / ".local" / "share" / "racer";
  return fs::current_path() / "racer-data";
}

std::string SizeText(size_t bytes) {
  // Only exact multiples are shortened, so a message never rounds: 1048576 gives "1 MiB", 1572864
  // gives "1572864 bytes".
  if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// The file is opened first and examined through its descriptor, so the type and size checks hold
// for the very file being read even if the path is replaced meanwhile.
FileRead ReadRegularFile(const fs::path& path, size_t maxBytes) {
  FileRead r;
  auto fail = [&](ReadStatus status, std::string why) {
    r.status = status;
    r.why = std::move(why);
    // Drops what was read so far, so a failure never carries part of a file.
    r.text.clear();
    return r;
  };
  if (auto it = TestHooks().readFailures.find(path); it != TestHooks().readFailures.end())
    return fail(ReadStatus::Failed, "cannot be read: " + ErrorText(it->second));
  // Non-blocking, so a FIFO opens at once (and is then refused) instead of waiting for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    return e == ENOENT ? fail(ReadStatus::Missing, "no such file")
                       : fail(ReadStatus::Failed, "cannot be read: " + ErrorText(e));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int e = errno;
    ::close(fd);
    return fail(ReadStatus::Failed, "cannot be read: " + ErrorText(e));
  }
  // Opening a directory read-only succeeds, so it has to be turned away here.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ReadStatus::NotRegular,
                S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a regular file");
  }
  const std::string tooBig = "larger than " + SizeText(maxBytes);
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(ReadStatus::TooBig, tooBig);
  }
  // The reported size is only a first guess; the file may grow or shrink while it is read, and
  // only a read of 0 bytes marks the end.
  r.text.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  // Read one byte past the cap: a file still growing is refused too, not cut.
  for (;;) {
    // With a cap of 10 and a 10-byte file, the full buffer grows to 11. A read of 0 then accepts
    // the file; a read of 1 makes done 11 and the file is refused.
    if (done == r.text.size()) {
      if (r.text.size() > maxBytes) break;
      r.text.resize(std::min(maxBytes + 1, r.text.size() + 4096));
    }
    ssize_t n = ::read(fd, r.text.data() + done, r.text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      return fail(ReadStatus::Failed, "cannot be read: " + ErrorText(e));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done > maxBytes) return fail(ReadStatus::TooBig, tooBig);
  r.text.resize(done);
  r.status = ReadStatus::Ok;
  return r;
}

// Every failure becomes nullopt, so a caller that must tell a missing file from an unreadable one
// needs ReadRegularFile.
std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes) {
  FileRead r = ReadRegularFile(path, maxBytes);
  if (!r.ok()) return std::nullopt;
  return std::move(r.text);
}

bool ReplaceFile(const fs::path& path, std::string_view content, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  // An error here is not reported on its own: without the directory, the open below fails and
  // gives the reason.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path tmp = TemporaryFor(path);
  // O_EXCL fails on a name already present, so another writer's temporary is never truncated.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp.string() + ": " + ErrorText(errno));
  Step("created");

  std::string_view bytes = content;
  bool injected = false;
  // A limit of 3 with 10 bytes of content writes 3 and then fails. Content shorter than the limit
  // fails too, and the reset lets the following replacement through.
  if (auto& f = TestHooks().writeFailure; f) {
    bytes = content.substr(0, std::min(content.size(), *f));
    injected = true;
    f.reset();
  }
  if (!WriteAll(fd, bytes)) {
    std::string why = ErrorText(errno);
    ::close(fd);
    fs::remove(tmp, ec);
    return fail("cannot write " + tmp.string() + ": " + why);
  }
  if (injected) {
    ::close(fd);
    fs::remove(tmp, ec);
    return fail("cannot write " + tmp.string() + ": injected failure");
  }
  Step("written");
  // The data must reach the disk before the rename, or a power cut could leave the final name on a
  // file without its content.
  if (::fsync(fd) != 0) {
    std::string why = ErrorText(errno);
    ::close(fd);
    fs::remove(tmp, ec);
    return fail("cannot flush " + tmp.string() + ": " + why);
  }
  // close can report a write error that was held back, so it is checked while the old file is
  // still in place.
  if (::close(fd) != 0) {
    std::string why = ErrorText(errno);
    fs::remove(tmp, ec);
    return fail("cannot flush " + tmp.string() + ": " + why);
  }
  Step("flushed");
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    // Taken before the clean-up, which sets errno again.
    std::string why = ErrorText(errno);
    fs::remove(tmp, ec);
    return fail("cannot rename " + tmp.string() + " onto " + path.string() + ": " + why);
  }
  Step("renamed");
  SyncDirectory(path.parent_path());
  return true;
}

bool AppendLine(const fs::path& path, std::string_view line, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // O_RDWR because the last byte is read back below; O_APPEND puts the write at the end of the
  // file wherever that is by then.
  int fd =
      ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return fail(ErrorText(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  std::string text;
  // Starting from a newline means an empty file, or a failed pread, adds no extra break before the
  // line.
  char last = '\n';
  if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text = "\n";
  text.append(line);
  // A line that brings its own newline does not get a second one.
  if (text.empty() || text.back() != '\n') text.push_back('\n');
  bool ok = WriteAll(fd, text);
  std::string why = ok ? "" : ErrorText(errno);
  ::close(fd);
  return ok ? true : fail(why);
}

// False means either that nothing was there or that removal failed; the step is reported only for
// a real removal.
bool DeleteFile(const fs::path& path) {
  std::error_code ec;
  bool removed = fs::remove(path, ec);
  if (removed) Step("removed");
  return removed;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool CanReplace(const fs::path& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  // rename cannot put a file over a directory, so this is refused before any probe.
  if (fs::exists(st) && fs::is_directory(st)) return fail(path.string() + " is a directory");
  // ReplaceFile makes the missing directories; the nearest one that exists must take a file.
  fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  while (!fs::exists(dir, ec)) {
    // With neither x nor x/y present, x/y/s.json climbs from x/y to x and, with no parent left,
    // ends at the working directory.
    if (!dir.has_parent_path() || dir == dir.parent_path()) {
      dir = ".";
      break;
    }
    dir = dir.parent_path();
  }
  if (!fs::is_directory(dir, ec)) return fail(dir.string() + " is not a directory");
  // The probe is named like any temporary, so one left by a killed process is swept up with the
  // rest.
  fs::path probe = TemporaryFor(dir / path.filename());
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create a file in " + dir.string() + ": " + ErrorText(errno));
  ::close(fd);
  fs::remove(probe, ec);
  return true;
}

void RemoveLeftoverTemporaries(const fs::path& directory) {
  static const std::regex kTemporary(R"(.+\.[0-9]+-[0-9]+\.tmp)");
  std::error_code ec;
  // A missing directory or a failed step sets ec and ends the sweep. Errors about a single entry
  // go to typeEc, so they do not stop it.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (it->is_regular_file(typeEc) && std::regex_match(it->path().filename().string(), kTemporary))
      fs::remove(it->path(), typeEc);
  }
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  const unsigned len = SHA256_DIGEST_LENGTH;
  SHA256_CTX context;
  SHA256_Init(&context);
  SHA256_Update(&context, bytes.data(), bytes.size());
  SHA256_Final(digest, &context);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned i = 0; i < len; ++i) {
    // High half first: the byte 0x3f becomes "3f", and 32 bytes give 64 characters.
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

void InjectWriteFailure(size_t bytes) {
  TestHooks().writeFailure = bytes;
}
void InjectReadFailure(const fs::path& path, int error) {
  TestHooks().readFailures[path] = error;
}
void ClearReadFailures() {
  TestHooks().readFailures.clear();
}
// An empty function turns the reports off.
void SetStepHook(std::function<void(std::string_view)> hook) {
  TestHooks().step = std::move(hook);
}

}  // namespace engine::Storage
