// The UI's triangles gathered into one vertex array and drawn together until the texture
// changes: a software renderer pays for every draw call, so hundreds of small shapes a frame
// cost far more one by one than in a handful of calls.
#pragma once

#include <vector>

#include "platform/math.h"

namespace frontend {

class UiBatch {
 public:
  // Texture 0 draws untextured. Changing it draws what was gathered under the old one.
  void SetTexture(unsigned texture);
  void SetColor(engine::Color c) { color_ = c; }
  void Triangle(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 ua = {},
                engine::Vector2 ub = {}, engine::Vector2 uc = {});
  // Draws everything gathered. Leaves the current GL colour white and texturing as the last
  // draw needed it.
  void Flush();
  bool empty() const { return vertices_.empty(); }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  void Add(engine::Vector2 p, engine::Vector2 uv);

  std::vector<Vertex> vertices_;
  unsigned texture_ = 0;
  engine::Color color_ = engine::Color::white();
};

}  // namespace frontend
