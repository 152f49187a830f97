// Sutherland-Hodgman clipping of one polygon against planes, keeping the non-negative side
// of every plane. Output vertices are recipes (input indices and weights), so any
// per-vertex attribute can be interpolated later with the same weights.
#pragma once

#include <span>
#include <vector>

#include "core/math/orn_plane.h"
#include "core/math/orn_vector3.h"
#include "platform/math.h"

namespace Orn::Math {

// The weighted sum of buffer values.
template <class T>
class IMix {
 public:
  virtual ~IMix() = default;
  virtual T Mix(std::span<const T> values, std::span<const int> indices,
                std::span<const float> ratios) const = 0;
};

template <class T>
class SumMix : public IMix<T> {
 public:
  T Mix(std::span<const T> values, std::span<const int> indices,
        std::span<const float> ratios) const override {
    T sum{};
    for (size_t i = 0; i < indices.size(); ++i) sum = sum + values[indices[i]] * ratios[i];
    return sum;
  }
};
class OrnVector3Mix : public SumMix<OrnVector3> {};
class Vector3Mix : public SumMix<engine::Vector3> {};
class Vector2Mix : public SumMix<engine::Vector2> {};

template <class T, class M>
struct OrnMix {
  static inline const M m{};
  static T Mix(std::span<const T> values, std::span<const int> indices,
               std::span<const float> ratios) {
    return m.Mix(values, indices, ratios);
  }
};

class OrnClip {
 public:
  struct Vertex {
    std::vector<int> vertexIndices;
    std::vector<float> ratios;

    Vertex() = default;
    explicit Vertex(int index) : vertexIndices{index}, ratios{1.0f} {}
    Vertex(int index0, int index1, float r) : vertexIndices{index0, index1}, ratios{1.0f - r, r} {}

    // The point `ratio` of the way from p to q; repeated indices are kept apart.
    static Vertex Merge(const Vertex& p, const Vertex& q, float ratio);

    template <class T, class M>
    T Sample(std::span<const T> buffer) const {
      return OrnMix<T, M>::Mix(buffer, vertexIndices, ratios);
    }
  };

  // Clips vertices[offset .. offset + count - 1] (closed) and appends the result to
  // `output`; true when at least one vertex remains.
  static bool ClipPolygon(std::span<const OrnVector3> vertices,
                          std::span<const OrnPlane> clipPlanes, std::vector<Vertex>& output,
                          int offset, int count);
  static bool ClipPolygon(std::span<const OrnVector3> vertices,
                          std::span<const OrnPlane> clipPlanes, std::vector<Vertex>& output) {
    return ClipPolygon(vertices, clipPlanes, output, 0, static_cast<int>(vertices.size()));
  }
};

}  // namespace Orn::Math
