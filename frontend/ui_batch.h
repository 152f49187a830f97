// The UI's triangles gathered into one vertex array, in runs that share a texture, and
// drawn a run per call: a software renderer pays for every draw call, so hundreds of small
// shapes a frame cost far more one by one than in a handful of calls.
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

  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  Run next_;  // the texture the next triangle is drawn with
  engine::Color color_ = engine::Color::white();
};

}  // namespace frontend
