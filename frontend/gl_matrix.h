// Column-major 4×4 matrices as OpenGL takes them, built from the engine's value types.
#pragma once

#include <array>

#include "platform/math.h"

namespace frontend {

using Matrix4 = std::array<float, 16>;

Matrix4 Identity();
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
// Translation, rotation and scale, applied scale first.
Matrix4 TRS(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale);
// World to OpenGL eye space for a camera at this pose. The engine's axes are left-handed
// (z forward); the eye looks down −z, so z is mirrored here, once.
Matrix4 ViewMatrix(engine::Vector3 position, engine::Quaternion rotation);
Matrix4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
engine::Vector3 TransformPoint(const Matrix4& m, engine::Vector3 p, float* w = nullptr);

}  // namespace frontend
