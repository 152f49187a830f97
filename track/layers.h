// Named layer bits of a level: the first registered name gets 1, the next 2, then 4...
#pragma once

#include <array>
#include <string>
#include <vector>

namespace Orn::Level {

class Layers {
 public:
  Layers();
  int Register(const std::string& name);
  bool Exist(const std::string& name) const;
  int Count() const { return static_cast<int>(names.size()); }
  const std::string& operator[](int index) const { return names.at(index); }

  // Render-layer index to layers mask, for authoring tools; -1 = unmapped.
  std::array<int, 32> maps;

 private:
  int uniqueLayerBit = 1;
  std::vector<std::string> names;
};

}  // namespace Orn::Level
