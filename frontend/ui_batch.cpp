#include "frontend/ui_batch.h"

#include <GL/gl.h>

#include <cstddef>

namespace frontend {

using namespace engine;

void UiBatch::SetTexture(unsigned texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void UiBatch::Add(Vector2 p, Vector2 uv) {
  vertices_.push_back({p.x, p.y, uv.x, uv.y, color_.r, color_.g, color_.b, color_.a});
}

void UiBatch::Triangle(Vector2 a, Vector2 b, Vector2 c, Vector2 ua, Vector2 ub, Vector2 uc) {
  Add(a, ua);
  Add(b, ub);
  Add(c, uc);
}

void UiBatch::Flush() {
  if (vertices_.empty()) return;
  if (texture_) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  constexpr GLsizei kStride = sizeof(Vertex);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, kStride, &vertices_[0].x);
  glTexCoordPointer(2, GL_FLOAT, kStride, &vertices_[0].u);
  glColorPointer(4, GL_FLOAT, kStride, &vertices_[0].r);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  // The 3-D drawing uses display lists and immediate calls, which enabled arrays would feed.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // A colour array leaves the current colour undefined.
  glColor4f(1, 1, 1, 1);
  vertices_.clear();
}

}  // namespace frontend
