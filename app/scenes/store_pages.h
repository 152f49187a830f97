// The store pages the rate-us and more-games buttons open.
#pragma once

#include <string>

#include "platform/application.h"

namespace content {

inline std::string AppStorePage() {
  return "https://play.google.com/store/apps/details?id=" + engine::Application::identifier();
}
inline std::string PublisherStorePage() {
  return "https://play.google.com/store/apps/developer?id=Racer+Games";
}

}  // namespace content
