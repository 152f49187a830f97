/*
 * Keeps a curve's keys in order of time and evaluates the cubic between the two keys around a
 * given time. The constructor sorts once, and AddKey and MoveKey insert at the sorted place,
 * because the binary search in Evaluate relies on that order. SmoothTangents rewrites slopes only,
 * so it cannot disturb it.
 */
#include "platform/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace engine {

namespace {

bool Earlier(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

// The slope of the chord between two keys; flat when they share a time.
float Chord(const Keyframe& a, const Keyframe& b) {
  float dt = b.time - a.time;
  return dt != 0.0f ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  // Negated so that a NaN time returns here too: upper_bound would give end() for it, and that
  // would be dereferenced below.
  if (!(t > keys_.front().time)) return keys_.front().value;
  if (!(t < keys_.back().time)) return keys_.back().value;
  // The first key after t: the segment is the one before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{t, 0, 0, 0}, Earlier);
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are scaled by dt because s runs from 0 to 1. Keys (0, 0) and (2, 4) with slopes 2 at
  // t = 1 give 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key, Earlier);
  int index = static_cast<int>(at - keys_.begin());
  keys_.insert(at, key);
  return index;
}

void AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= length()) return;
  // The new time may belong elsewhere, so the key can end up at another index.
  keys_.erase(keys_.begin() + index);
  AddKey(key);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= length()) return;
  Keyframe& k = keys_[index];
  bool hasBefore = index > 0, hasAfter = index + 1 < length();
  float slope = 0;
  if (hasBefore && hasAfter) {
    float w = Mathf::Clamp(weight, -1.0f, 1.0f);
    // Weight 0.5 takes 0.75 of the slope before and 0.25 of the slope after.
    slope =
        0.5f * (1 + w) * Chord(keys_[index - 1], k) + 0.5f * (1 - w) * Chord(k, keys_[index + 1]);
  } else if (hasBefore) {
    slope = Chord(keys_[index - 1], k);
  } else if (hasAfter) {
    slope = Chord(k, keys_[index + 1]);
  }
  k.inTangent = k.outTangent = slope;
}

}  // namespace engine
