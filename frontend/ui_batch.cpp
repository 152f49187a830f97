#include "frontend/ui_batch.h"

#include <GL/gl.h>

#include <cstring>

namespace frontend {

using namespace engine;

void UiBatch::SetTexture(const Texture* texture) {
  next_.texture = texture ? texture->id : 0;
  next_.upload = texture && texture->id ? texture->upload : 0;
}

void UiBatch::Add(Vector2 p, Vector2 uv) {
  vertices_.push_back({p.x, p.y, uv.x, uv.y, color_.r, color_.g, color_.b, color_.a});
}

void UiBatch::Triangle(Vector2 a, Vector2 b, Vector2 c, Vector2 ua, Vector2 ub, Vector2 uc) {
  if (runs_.empty() || runs_.back().texture != next_.texture ||
      runs_.back().upload != next_.upload) {
    runs_.push_back(next_);
    runs_.back().count = 0;
  }
  Add(a, ua);
  Add(b, ub);
  Add(c, uc);
  runs_.back().count += 3;
}

void UiBatch::Draw() const {
  if (vertices_.empty()) return;
  constexpr GLsizei kStride = sizeof(Vertex);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, kStride, &vertices_[0].x);
  glTexCoordPointer(2, GL_FLOAT, kStride, &vertices_[0].u);
  glColorPointer(4, GL_FLOAT, kStride, &vertices_[0].r);
  size_t first = 0;
  for (const Run& run : runs_) {
    if (run.texture) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, run.texture);
    } else {
      glDisable(GL_TEXTURE_2D);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(run.count));
    first += run.count;
  }
  // The 3-D drawing uses display lists and immediate calls, which enabled arrays would feed.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // A colour array leaves the current colour undefined.
  glColor4f(1, 1, 1, 1);
}

void UiBatch::Clear() {
  vertices_.clear();
  runs_.clear();
}

bool UiBatch::SameAs(const UiBatch& other) const {
  if (vertices_.size() != other.vertices_.size() || runs_.size() != other.runs_.size())
    return false;
  for (size_t i = 0; i < runs_.size(); ++i)
    if (runs_[i].texture != other.runs_[i].texture || runs_[i].upload != other.runs_[i].upload ||
        runs_[i].count != other.runs_[i].count)
      return false;
  return vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(),
                                          vertices_.size() * sizeof(Vertex)) == 0;
}

void UiBatch::Swap(UiBatch& other) {
  vertices_.swap(other.vertices_);
  runs_.swap(other.runs_);
  std::swap(next_, other.next_);
  std::swap(color_, other.color_);
}

}  // namespace frontend
