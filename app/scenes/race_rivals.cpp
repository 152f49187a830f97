/*
 * Picks rival names and cars by modular arithmetic alone, so the same inputs give the same field
 * again.
 */
#include "app/scenes/race_rivals.h"

#include <algorithm>

#include "app/scenes/garage_cars.h"

namespace content {

namespace {
const char* const kNames[] = {"Marco", "Lena",   "Kofi", "Aiko", "Ravi", "Sofia", "Tomas",
                              "Ines",  "Dmitri", "Zara", "Hugo", "Mei",  "Bruno", "Nadia"};
}  // namespace

std::vector<std::string> RivalNames(int count, int trackNumber) {
  const int n = static_cast<int>(std::size(kNames));
  std::vector<std::string> out;
  // Track 3 starts at 15 % 14 = 1, Lena; a count above 14 is cut, so no name repeats.
  for (int k = 0; k < std::min(count, n); ++k)
    out.push_back(kNames[((trackNumber * 5 + k) % n + n) % n]);
  return out;
}

int RivalCar(int k, int playerCar) {
  return ((playerCar + k) % kCarCount + kCarCount) % kCarCount;
}

}  // namespace content
