// Places rectangles in a fixed area in rows of equal height ("shelves"), and takes them back:
// lines of text of one size are all as tall, so a row holds only lines of its own height and a
// freed line's room is taken by the next of that size.
#pragma once

#include <optional>
#include <vector>

namespace frontend {

struct PackedSpot {
  int x = 0, y = 0;
};

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  // Where a `width` × `height` rectangle goes; none when no row of its height has room and no
  // new row fits.
  std::optional<PackedSpot> Place(int width, int height);
  // Gives back a rectangle Place returned (with the same width and height).
  void Free(PackedSpot spot, int width, int height);
  // Empties the whole area.
  void Clear();

 private:
  struct Span {
    int x, width;
  };
  struct Shelf {
    int y, height;
    std::vector<Span> free;  // by x, never touching one another
  };
  int width_, height_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace frontend
