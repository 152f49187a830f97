// The UI's triangles gathered into one vertex array, in runs that share a texture, and
// drawn a few runs per call: a software renderer pays for every draw call, so hundreds of small
// shapes a frame cost far more one by one than in a handful of calls. A run is drawn early,
// with an earlier run of its texture, when nothing drawn between them lies under it: the
// pixels see the same triangles in the same order, the GL fewer calls.
#pragma once

#include <vector>

#include "frontend/textures.h"
#include "platform/math.h"

namespace frontend {

class UiBatch {
 public:
  // Untextured (no texture) or textured from here on.
  void SetTexture(const Texture* texture);
  void SetColor(engine::Color c) { color_ = c; }
  void Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 ua = {},
                engine::Vector2 ub = {}, engine::Vector2 uc = {});
  // Draws everything gathered, and keeps it. Leaves the current GL colour white.
  void Draw() const;
  // Draws everything gathered and empties the batch.
  void Flush() {
    Draw();
    Clear();
  }
  // Empties the batch without drawing it.
  void Clear();
  bool empty() const { return vertices_.empty(); }
  // How many draw calls Draw makes of it.
  size_t DrawCalls() const {
    Arrange();
    return groups_.size();
  }
  // Whether the two would draw the same picture: the same triangles, colours and textures.
  bool SameAs(const UiBatch& other) const;
  void Swap(UiBatch& other);

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  struct Run {
    unsigned texture = 0;  // 0: untextured
    unsigned upload = 0;   // tells a texture from a later one given the same name
    size_t count = 0;      // vertices
  };
  void Add(engine::Vector2 p, engine::Vector2 uv);
  struct Box {
    float x0, y0, x1, y1;
  };
  struct Group {
    Run texture;  // its count: vertices of the whole group
    Box box;
  };
  // Sorts the runs into groups drawn one call each: fills groups_ and ordered_.
  void Arrange() const;

  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  Run next_;  // the texture the next triangle is drawn with
  engine::Color color_ = engine::Color::white();
  // Scratch of Draw, kept to spare allocating it every frame.
  mutable std::vector<Group> groups_;
  mutable std::vector<size_t> groupOf_;
  mutable std::vector<Vertex> ordered_;
};

}  // namespace frontend
