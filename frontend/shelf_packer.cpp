/*
 * Place takes the first free span wide enough on a shelf of exactly the asked height, and opens a
 * new shelf at `nextY_` only when it finds none. Free puts the span back in its shelf's list, kept
 * sorted by x, and joins it with the neighbours it touches. Shelves keep their height until Clear,
 * even when wholly free.
 */
#include "frontend/shelf_packer.h"

#include <algorithm>

namespace frontend {

std::optional<PackedSpot> ShelfPacker::Place(int width, int height) {
  if (width <= 0 || height <= 0 || width > width_) return std::nullopt;
  for (Shelf& shelf : shelves_) {
    if (shelf.height != height) continue;
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
      if (span->width < width) continue;
      PackedSpot spot{span->x, shelf.y};
      // Taken from the left end: a span {30, 70} asked for 20 gives x 30 and leaves {50, 50}.
      span->x += width;
      span->width -= width;
      if (span->width == 0) shelf.free.erase(span);
      return spot;
    }
  }
  if (nextY_ + height > height_) return std::nullopt;
  Shelf shelf{nextY_, height, {}};
  if (width < width_) shelf.free.push_back({width, width_ - width});
  shelves_.push_back(std::move(shelf));
  nextY_ += height;
  return PackedSpot{0, shelves_.back().y};
}

void ShelfPacker::Free(PackedSpot spot, int width, int height) {
  auto shelf = std::find_if(shelves_.begin(), shelves_.end(),
                            [&](const Shelf& s) { return s.y == spot.y && s.height == height; });
  if (shelf == shelves_.end() || width <= 0) return;
  auto& free = shelf->free;
  auto after = std::lower_bound(free.begin(), free.end(), spot.x,
                                [](const Span& s, int x) { return s.x < x; });
  after = free.insert(after, Span{spot.x, width});
  // Joined with the free room on either side, so a wider line fits where two narrow ones were.
  if (auto next = after + 1; next != free.end() && after->x + after->width == next->x) {
    after->width += next->width;
    free.erase(next);
  }
  // `after` is still valid here: only the span behind it was erased.
  if (after != free.begin()) {
    auto before = after - 1;
    if (before->x + before->width == after->x) {
      before->width += after->width;
      free.erase(after);
    }
  }
}

void ShelfPacker::Clear() {
  shelves_.clear();
  nextY_ = 0;
}

}  // namespace frontend
