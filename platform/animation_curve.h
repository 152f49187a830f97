// Curves through key points: each key has a time, a value and the slopes on either side;
// between two keys the curve is the cubic Hermite spline those four numbers fix.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0, value = 0;
  float inTangent = 0, outTangent = 0;  // slopes (value per unit of time) before and after
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // The keys in order of time (keys with equal times keep their order).
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line between two points.
  static AnimationCurve Linear(float time0, float value0, float time1, float value1);

  // Before the first key the first value, after the last the last value; 0 with no keys. An
  // infinite tangent holds the value of the key on the left until the next key.
  float Evaluate(float time) const;

  // Inserts in order of time and returns where the key went.
  int AddKey(Keyframe key);
  void MoveKey(int index, Keyframe key);
  // Sets both tangents of one key to one slope from its neighbours: weight 0 is the mean of
  // the slope from the key before and the slope to the key after, +1 the first alone, -1 the
  // second. An end key takes the slope of its one side; keys at equal times count as flat.
  void SmoothTangents(int index, float weight);

  int length() const { return static_cast<int>(keys_.size()); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  const Keyframe& operator[](int index) const { return keys_[index]; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
