// The application: quitting, its identifier, the platform, and opening links.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

namespace Application {
// Ends the frame loop after this frame.
void Quit();
std::string identifier();
std::string version();
// The desktop build plays the phone's part: where the game branches on Android, it takes
// that branch.
RuntimePlatform platform();
bool isMobilePlatform();
std::string persistentDataPath();

// Opens an http(s) address with the system's opener (an argument vector, no shell).
// Anything else is refused with an error. Headless runs log the address instead.
bool OpenURL(const std::string& url);
// Who opens links; tests and headless runs replace it.
void SetUrlOpener(std::function<bool(const std::string&)> opener);
std::vector<std::string> openedUrls();
}  // namespace Application

}  // namespace engine
