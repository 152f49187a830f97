// A branch of a race track, as the racing framework builds it from tokens: its mask selects
// which searches may report its tokens.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace Orn::Level {

class Token;

struct TrackBranch {
  int mask = -1;
  std::vector<engine::Ref<Token>> tokens;  // in driving order

  Token* FirstToken() const { return tokens.empty() ? nullptr : tokens.front().get(); }
};

}  // namespace Orn::Level
