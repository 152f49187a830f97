/*
 * Works out how many light samples fit across a token, given the number along it, and allocates a
 * zeroed buffer of that size.
 */
#include "track/token_baked_lighting.h"

#include <cmath>

#include "track/token.h"

namespace Orn::Level {

void TokenBakedLighting::ComputeGridSize() {
  auto* token = GetComponent<Token>();
  // Returning early also avoids a division by zero below.
  if (!token || token->Length() == 0) {
    gridTrasversalSize = 0;
    return;
  }
  // Roughly square samples; nearbyint rounds halves to even.
  gridTrasversalSize =
      static_cast<int>(std::nearbyint(token->width * gridLongitudinalSize / token->Length()));
}

void TokenBakedLighting::TakeSamples() {
  ComputeGridSize();
  samples = std::make_shared<TokenBakedLightingSamples>();
  // With 10 rows, width 8 and length 40 there are 2 columns, so 10 * 2 * 3 = 60 bytes.
  samples->data.assign(static_cast<size_t>(std::max(0, gridLongitudinalSize)) *
                           static_cast<size_t>(std::max(0, gridTrasversalSize)) * 3,
                       0);
}

}  // namespace Orn::Level
