// Tweens: values animated over time towards a target — scale, position, alpha, fill amount,
// typed text or any float — with a delay, an easing curve and a completion callback.
//
//   int id = Tween::Scale(panel, Vector3::one(), 0.25f)
//                .SetEase(Ease::OutBounce)
//                .OnComplete([] { ... })
//                .id();
//
// The start value is read when the delay has passed, so a tween queued behind another
// continues from wherever the first one left off. Tweens advance once a frame after
// Update (SystemPhase::AfterUpdate) on scaled time unless told to ignore the time scale;
// the last step lands exactly on the target. A tween whose target has been destroyed ends
// silently: no final value, no callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Text;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased fraction of progress t in 0..1; 0 maps to 0 and 1 to 1 for every curve (the
// back curves overshoot in between).
float Evaluate(Ease ease, float t);

class TweenService;

// What the Tween:: calls return: set the options in the same statement that starts it.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenService* service, int id) : service_(service), id_(id) {}

  // Seconds to wait before the tween starts (on the tween's own clock).
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  TweenHandle& OnComplete(std::function<void()> fn);
  // Called after every step with the eased progress, 0..1.
  TweenHandle& OnUpdate(std::function<void(float)> fn);
  // Real time: keeps running while the time scale is 0 (pause menus).
  TweenHandle& SetIgnoreTimeScale(bool ignore = true);
  // Text typing only: markup tags such as <b> or <color=#fff> are kept whole and count
  // for no time.
  TweenHandle& SetRichText(bool on = true);
  // 0 when nothing was started (a missing target).
  int id() const { return id_; }

 private:
  TweenService* service_ = nullptr;
  int id_ = 0;
};

class Tween {
 public:
  // Local scale of the object.
  static TweenHandle Scale(GameObject& go, Vector3 to, float seconds);
  // World position, or local position for MoveLocal.
  static TweenHandle Move(GameObject& go, Vector3 to, float seconds);
  static TweenHandle MoveLocal(GameObject& go, Vector3 to, float seconds);
  // Alpha of the object's canvas group if it has one, else of its graphic (image, text).
  static TweenHandle Alpha(GameObject& go, float to, float seconds);
  static TweenHandle Alpha(CanvasGroup& group, float to, float seconds);
  static TweenHandle Alpha(Graphic& graphic, float to, float seconds);
  // Fill amount of an image.
  static TweenHandle Fill(Image& image, float to, float seconds);
  // Reveals `text` in the label one character (UTF-8 code point) at a time; the label is
  // emptied when the tween starts.
  static TweenHandle Type(Text& label, const std::string& text, float seconds);
  // A float from `from` to `to` handed to `apply` every step; it ends with `owner`.
  static TweenHandle Value(GameObject& owner, float from, float to, float seconds,
                           std::function<void(float)> apply);
  // The same with no owner: it runs until it completes or is cancelled by id.
  static TweenHandle Value(float from, float to, float seconds, std::function<void(float)> apply);

  // Stops tweens where they stand; with callOnComplete their callbacks run.
  static void Cancel(GameObject& go, bool callOnComplete = false);
  static void Cancel(int id, bool callOnComplete = false);
  static void CancelAll();
  // Counts tweens that are waiting out their delay too.
  static bool IsTweening(GameObject& go);
  static bool IsTweening(int id);
  static int count();
};

// The running engine's tweens.
class TweenService : public Service {
 public:
  struct Entry {
    int id = 0;
    // The object the tween belongs to (for Cancel and IsTweening), compared by identity
    // only while `life` says the target still exists.
    const GameObject* object = nullptr;
    std::shared_ptr<const Liveness> life;  // null: owner-less value tween
    float delay = 0;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::Linear;
    bool ignoreTimeScale = false;
    bool richText = false;
    bool started = false;
    bool finished = false;
    std::function<void(Entry&)> begin;  // reads the start value
    std::function<void(float)> apply;   // eased progress → target
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
  };

  explicit TweenService(Engine& engine);
  ~TweenService() override;

  int Add(std::unique_ptr<Entry> entry);
  Entry* Find(int id);
  void Cancel(const GameObject& go, bool callOnComplete);
  void Cancel(int id, bool callOnComplete);
  void CancelAll();
  bool IsTweening(const GameObject& go) const;
  bool IsTweening(int id) const;
  int count() const;
  void Tick();

 private:
  bool Live(const Entry& e) const;
  void Finish(size_t index, bool callOnComplete);

  Engine& engine_;
  int system_ = 0;
  int nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
