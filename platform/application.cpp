/*
 * Answers questions about the running application and passes quit requests to the current engine.
 * OpenURL checks an address, records it, then hands it to the first taker: the installed opener,
 * the log in a headless run, or xdg-open as a child process. The opener and the record live in one
 * state object shared by the whole process.
 */
#include "platform/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/engine.h"
#include "platform/log.h"

extern char** environ;

namespace engine::Application {

namespace {
struct AppState {
  std::function<bool(const std::string&)> opener;
  std::vector<std::string> opened;
};
AppState& State() {
  static AppState s;
  return s;
}

bool SystemOpen(const std::string& url) {
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // Returns an error number, 0 on success. Success means the child was started, not that a page
  // opened.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) {
    Debug::LogError("Could not start xdg-open for " + url);
    return false;
  }
  // Reaped off the frame loop: the opener may wait on a browser, and an unreaped child
  // would linger as a zombie until the game exits.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool IsWebAddress(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!starts("http://") && !starts("https://")) return false;
  // The cast matters where char is signed: UTF-8 bytes above 0x7f would be negative there and be
  // refused as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}
}  // namespace

void Quit() {
  if (Engine::HasCurrent()) Engine::Current().Quit();
}

std::string identifier() { return "com.racer.game"; }
std::string version() { return "0.1.0"; }
RuntimePlatform platform() { return RuntimePlatform::Android; }
bool isMobilePlatform() { return true; }

std::string persistentDataPath() {
  return Engine::HasCurrent() ? Engine::Current().dataDirectory().string() : std::string();
}

bool OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::LogError("Refusing to open '" + url + "': only http and https addresses are opened");
    return false;
  }
  AppState& s = State();
  // Recorded before the attempt, so openedUrls also lists addresses whose opener then fails.
  s.opened.push_back(url);
  if (s.opener) return s.opener(url);
  if (Engine::HasCurrent() && Engine::Current().options().headless) {
    Debug::Log("Open URL: " + url);
    return true;
  }
  return SystemOpen(url);
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) { State().opener = std::move(opener); }
std::vector<std::string> openedUrls() { return State().opened; }

}  // namespace engine::Application
