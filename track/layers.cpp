/*
 * Hands out one bit per registered name and keeps the names in registration order.
 */
#include "track/layers.h"

#include <algorithm>

namespace Orn::Level {

Layers::Layers() {
  maps.fill(-1);
  names.reserve(32);
}

int Layers::Register(const std::string& name) {
  int bit = uniqueLayerBit;
  // Shifting as unsigned keeps the step past bit 30 well defined.
  uniqueLayerBit = static_cast<int>(static_cast<unsigned>(uniqueLayerBit) << 1);
  names.push_back(name);
  return bit;
}

bool Layers::Exist(const std::string& name) const {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace Orn::Level
