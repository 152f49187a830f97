/*
 * Builds full paths by joining a base folder and a file name with a slash; the two-argument form
 * extends the result of the other.
 */
#include "core/core_utils.h"

#include <cmath>

#include "platform/application.h"
#include "platform/time.h"

namespace Orn::Core {

std::string CoreUtils::GetFullPath(const std::string& localFilename) {
  std::string base;
  if (forcedDataPath) {
    base = *forcedDataPath;
  } else {
    std::string dataPath = engine::Application::persistentDataPath();
    auto slash = dataPath.rfind('/');
    base = "file://" + (slash == std::string::npos ? dataPath : dataPath.substr(0, slash));
  }
  return base + "/" + localFilename;
}

std::string CoreUtils::GetFullPath(const std::string& localFilename, bool noCache) {
  std::string path = GetFullPath(localFilename);
  // There is no authoring tool at run time, so the query always goes on.
  if (noCache) {
    // 1.2345 s gives ?nocache=1234.
    auto ms = static_cast<long long>(std::floor(engine::Time::realtimeSinceStartup() * 1000.0));
    path += "?nocache=" + std::to_string(ms);
  }
  return path;
}

}  // namespace Orn::Core
