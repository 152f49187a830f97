/*
 * Cuts a polygon by one plane after another, each pass feeding its surviving corners to the next.
 * Corners are held as indices and weights into the input, never as positions, so each pass samples
 * them afresh to measure distances. Where an edge crosses a plane, Merge blends the recipes of its
 * two ends.
 */
#include "core/math/orn_clip.h"

namespace Orn::Math {

OrnClip::Vertex OrnClip::Vertex::Merge(const Vertex& p, const Vertex& q, float r) {
  // Two original corners, each of weight 1, need only the weights 1 - r and r.
  if (p.vertexIndices.size() == 1 && q.vertexIndices.size() == 1)
    return Vertex(p.vertexIndices[0], q.vertexIndices[0], r);
  Vertex v;
  v.vertexIndices.reserve(p.vertexIndices.size() + q.vertexIndices.size());
  v.ratios.reserve(v.vertexIndices.capacity());
  for (size_t i = 0; i < p.vertexIndices.size(); ++i) {
    v.vertexIndices.push_back(p.vertexIndices[i]);
    // Scaling p's weights by 1 - r and q's by r keeps the total at 1: p {0.5, 0.5} and q {1} at r
    // = 0.25 give {0.375, 0.375, 0.25}.
    v.ratios.push_back(p.ratios[i] * (1.0f - r));
  }
  for (size_t i = 0; i < q.vertexIndices.size(); ++i) {
    v.vertexIndices.push_back(q.vertexIndices[i]);
    v.ratios.push_back(q.ratios[i] * r);
  }
  return v;
}

bool OrnClip::ClipPolygon(std::span<const OrnVector3> vertices,
                          std::span<const OrnPlane> clipPlanes, std::vector<Vertex>& output,
                          int offset, int count) {
  std::vector<Vertex> polygon;
  polygon.reserve(count);
  for (int i = 0; i < count; ++i) polygon.emplace_back(offset + i);

  // Scratch grows with the working polygon: with more planes than corners it can outgrow
  // the input's size.
  std::vector<float> distance;
  std::vector<char> inside;
  distance.reserve(2 * static_cast<size_t>(count));
  inside.reserve(2 * static_cast<size_t>(count));
  std::vector<Vertex> next;
  for (const OrnPlane& plane : clipPlanes) {
    size_t n = polygon.size();
    distance.resize(n);
    inside.resize(n);
    size_t insideCount = 0;
    for (size_t k = 0; k < n; ++k) {
      OrnVector3 pos = polygon[k].Sample<OrnVector3, OrnVector3Mix>(vertices);
      distance[k] = plane.GetDistanceToPoint(pos);
      inside[k] = distance[k] >= 0;
      insideCount += inside[k];
    }
    // Nothing is left, and output has not been touched yet.
    if (insideCount == 0) return false;
    if (insideCount == n) continue;
    next.clear();
    for (size_t k = 0; k < n; ++k) {
      size_t j = (k + 1) % n;
      float dk = distance[k], dn = distance[j];
      if (inside[k]) {
        next.push_back(polygon[k]);
        // The ends have opposite signs, so the divisor can't be zero: dk = 3, dn = -1 gives 0.75
        // of the way from k to j.
        if (!inside[j]) next.push_back(Vertex::Merge(polygon[k], polygon[j], dk / (dk - dn)));
      } else if (inside[j]) {
        // Both differences are negative here: dk = -1, dn = 3 gives 0.25. With dn = 0 the ratio is
        // 1, so the new point coincides with corner j, which the next step adds too.
        next.push_back(Vertex::Merge(polygon[k], polygon[j], dk / (dk - dn)));
      }
    }
    polygon.swap(next);
  }
  output.insert(output.end(), polygon.begin(), polygon.end());
  return !polygon.empty();
}

}  // namespace Orn::Math
