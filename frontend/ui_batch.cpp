/*
 * Gathers coloured, textured triangles and draws them in fewer calls where their overlaps allow
 * it. Triangle appends three vertices to the last run, or starts a run when the texture given to
 * SetTexture differs. Draw has Arrange merge runs into groups of one texture and copy their
 * vertices, group by group, into `ordered_`, then makes one call a group. `vertices_` and `runs_`
 * keep the order of adding, which SameAs compares.
 */
#include "frontend/ui_batch.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace frontend {

using namespace engine;

void UiBatch::SetTexture(const Texture* texture) {
  // A null texture and one with id 0 both become 0, 0, so plain triangles share a run.
  next_.texture = texture ? texture->id : 0;
  next_.upload = texture && texture->id ? texture->upload : 0;
}

void UiBatch::Add(Vector2 p, Vector2 uv) {
  vertices_.push_back({p.x, p.y, uv.x, uv.y, color_.r, color_.g, color_.b, color_.a});
}

void UiBatch::Triangle(Vector2 a, Vector2 b, Vector2 c, Vector2 ua, Vector2 ub, Vector2 uc) {
  // Colour is held in each vertex, so a change of colour alone starts no new run.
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

namespace {
// Canvas units: runs this close are taken to touch, so a pixel on the edge between them never
// sees them swapped.
constexpr float kTouching = 1;
}  // namespace

void UiBatch::Arrange() const {
  groups_.clear();
  groupOf_.clear();
  auto overlap = [](const Box& a, const Box& b) {
    return a.x0 < b.x1 + kTouching && b.x0 < a.x1 + kTouching && a.y0 < b.y1 + kTouching &&
           b.y0 < a.y1 + kTouching;
  };
  size_t first = 0;
  for (const Run& run : runs_) {
    Box box{vertices_[first].x, vertices_[first].y, vertices_[first].x, vertices_[first].y};
    for (size_t i = first; i < first + run.count; ++i) {
      box.x0 = std::min(box.x0, vertices_[i].x);
      box.x1 = std::max(box.x1, vertices_[i].x);
      box.y0 = std::min(box.y0, vertices_[i].y);
      box.y1 = std::max(box.y1, vertices_[i].y);
    }
    first += run.count;
    // The latest group of its texture it can join: moved before every later group, it must
    // lie under none of them.
    size_t joined = groups_.size();
    // For runs A, B, A: the second A joins the first if its box is clear of B's, giving two calls;
    // if they touch, it becomes a third group and is still drawn after B.
    for (size_t g = groups_.size(); g-- > 0;) {
      if (groups_[g].texture.texture == run.texture && groups_[g].texture.upload == run.upload) {
        joined = g;
        break;
      }
      // Tested after the texture, since overlapping the group it joins does no harm: runs keep
      // their order within a group.
      if (overlap(groups_[g].box, box)) break;
    }
    if (joined == groups_.size()) {
      groups_.push_back({run, box});
      groups_.back().texture.count = 0;
    }
    Group& group = groups_[joined];
    group.texture.count += run.count;
    // Grown to hold the new run, gaps included, so a later run may be held back needlessly but is
    // not drawn too early.
    group.box = {std::min(group.box.x0, box.x0), std::min(group.box.y0, box.y0),
                 std::max(group.box.x1, box.x1), std::max(group.box.y1, box.y1)};
    groupOf_.push_back(joined);
  }
  ordered_.clear();
  for (size_t g = 0; g < groups_.size(); ++g) {
    size_t at = 0;
    // `at` moves past other groups' runs too, as it is each run's start in `vertices_`.
    for (size_t r = 0; r < runs_.size(); ++r) {
      if (groupOf_[r] == g)
        ordered_.insert(ordered_.end(), vertices_.begin() + static_cast<long>(at),
                        vertices_.begin() + static_cast<long>(at + runs_[r].count));
      at += runs_[r].count;
    }
  }
}

void UiBatch::Draw() const {
  if (vertices_.empty()) return;
  Arrange();
  constexpr GLsizei kStride = sizeof(Vertex);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // GL reads through these pointers at each glDrawArrays, so `ordered_` must not change until the
  // loop ends.
  glVertexPointer(2, GL_FLOAT, kStride, &ordered_[0].x);
  glTexCoordPointer(2, GL_FLOAT, kStride, &ordered_[0].u);
  glColorPointer(4, GL_FLOAT, kStride, &ordered_[0].r);
  size_t first = 0;
  for (const Group& group : groups_) {
    const Run& run = group.texture;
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
  // Compared by bytes, so 0 and -0 count as different.
  return vertices_.empty() || std::memcmp(vertices_.data(), other.vertices_.data(),
                                          vertices_.size() * sizeof(Vertex)) == 0;
}

void UiBatch::Swap(UiBatch& other) {
  // `groups_` and `ordered_` are not exchanged: Draw works them out anew.
  vertices_.swap(other.vertices_);
  runs_.swap(other.runs_);
  std::swap(next_, other.next_);
  std::swap(color_, other.color_);
}

}  // namespace frontend
