#include "platform/storage.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine::Storage {

namespace fs = std::filesystem;

namespace {
std::optional<size_t>& PendingFailure() {
  static std::optional<size_t> failure;
  return failure;
}
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

fs::path ResolveDataDirectory(const std::optional<std::string>& flag) {
  if (flag && !flag->empty()) return fs::path(*flag);
  if (auto v = Env("RACER_DATA_DIR"); !v.empty()) return fs::path(v);
  if (auto v = Env("XDG_DATA_HOME"); !v.empty()) return fs::path(v) / "racer";
  if (auto v = Env("HOME"); !v.empty()) return fs::path(v) / ".local" / "share" / "racer";
  return fs::current_path() / "racer-data";
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool ReplaceFile(const fs::path& path, std::string_view content, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp.string() + ": " + std::strerror(errno));

  size_t limit = content.size();
  bool injected = false;
  if (auto& f = PendingFailure(); f) {
    limit = std::min(limit, *f);
    injected = true;
    f.reset();
  }
  size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, content.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = std::strerror(errno);
      ::close(fd);
      fs::remove(tmp, ec);
      return fail("cannot write " + tmp.string() + ": " + why);
    }
    done += static_cast<size_t>(n);
  }
  if (injected) {
    ::close(fd);
    fs::remove(tmp, ec);
    return fail("cannot write " + tmp.string() + ": injected failure");
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    fs::remove(tmp, ec);
    return fail("cannot flush " + tmp.string());
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return fail("cannot rename onto " + path.string() + ": " + ec.message());
  }
  return true;
}

bool DeleteFile(const fs::path& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool CopyFile(const fs::path& from, const fs::path& to) {
  auto content = ReadFile(from);
  return content && ReplaceFile(to, *content);
}

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned i = 0; i < len; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

void InjectWriteFailure(size_t bytes) { PendingFailure() = bytes; }

}  // namespace engine::Storage
