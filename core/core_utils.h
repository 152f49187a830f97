// Path helpers of the in-house framework.
#pragma once

#include <optional>
#include <string>

#include "platform/scene.h"

namespace Orn::Core {

class CoreUtils {
 public:
  // Replaces the data folder in every full path (tests, custom installs); none by default.
  static inline std::optional<std::string> forcedDataPath;

  static std::string GetFullPath(const std::string& localFilename);
  // With noCache, a query string of the real milliseconds since start defeats caches.
  static std::string GetFullPath(const std::string& localFilename, bool noCache);
};

// The first T on the object or, climbing, on its nearest ancestor that has one.
template <class T>
T* GetComponentInParents(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace Orn::Core
