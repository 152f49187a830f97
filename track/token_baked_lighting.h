// A grid of baked RGB light samples over a track token, kept in a separate data asset.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene.h"

namespace Orn::Level {

// One RGB triple per sample, rows along the token (longitudinal index major).
struct TokenBakedLightingSamples {
  std::vector<uint8_t> data;
};

class TokenBakedLighting : public engine::Behaviour {
 public:
  int gridLongitudinalSize = 10;
  std::shared_ptr<TokenBakedLightingSamples> samples;

  int GridTrasversalSize() const { return gridTrasversalSize; }
  // Sizes the grid from the token and replaces the samples with a zeroed buffer.
  void TakeSamples();
  void Awake() override { ComputeGridSize(); }

 private:
  void ComputeGridSize();
  int gridTrasversalSize = 0;
};

}  // namespace Orn::Level
