/*
 * Hands an address to the platform to open; `what` only words the warning for an empty one.
 */
#include "shell/store_links.h"

#include "platform/application.h"
#include "platform/log.h"

namespace StoreLinks {

void Open(const std::string& url, const char* what) {
  if (url.empty()) {
    engine::Debug::LogWarning(std::string("No address set for the ") + what);
    return;
  }
  engine::Application::OpenURL(url);
}

}  // namespace StoreLinks
