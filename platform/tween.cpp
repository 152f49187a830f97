/*
 * Moves values along easing curves over time. Each Tween call builds an Entry whose begin, where
 * it has one, captures the starting value and whose apply writes the value for a curve position k,
 * then hands it to the current engine's TweenService. The service ticks after Update: once the
 * delay is over it calls begin, then apply and onUpdate every tick, and onComplete at the end.
 * Entries are only marked finished when they end and are erased at the close of a tick, so indexes
 * and Entry references hold while callbacks start or cancel tweens.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui_widgets.h"

namespace engine {

// ---- easing ----

namespace {
constexpr float kBack = 1.70158f;

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  // Each arc is a parabola with its lowest point at `top`. The first piece reaches 1 at t =
  // 1/2.75, the next dips to 0.75 at 1.5/2.75 and is back at 1 at 2/2.75, and the later dips are
  // shallower.
  auto arc = [](float u, float top) { return n * u * u + top; };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return arc(t - 1.5f / d, 0.75f);
  if (t < 2.5f / d) return arc(t - 2.25f / d, 0.9375f);
  return arc(t - 2.625f / d, 0.984375f);
}
}  // namespace

// The input is clamped to 0..1 but the result is not: the Back curves leave that range, so targets
// that cannot take it must clamp for themselves.
float Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      // The second half mirrors the first: 0.25 gives 0.125, 0.75 gives 0.875, and both halves
      // meet at 0.5.
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine:
      return 1 - std::cos(t * Mathf::PI / 2);
    case Ease::OutSine:
      return std::sin(t * Mathf::PI / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * Mathf::PI)) / 2;
    case Ease::InBack:
      // Goes below zero first: t = 0.5 gives about -0.088.
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      // InBack turned around, so t = 0.5 gives about 1.088 before it settles at 1.
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      // Both halves give exactly 0.5 at t = 0.5 whatever c is, so changing the overshoot does not
      // break the join.
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs the whole bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2,
      // about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// ---- handle ----

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Without a service, or once the tween has finished, the setters do nothing. Elapsed time
  // includes the delay, so changing it in mid-run shifts the progress already made.
  if (auto* e = service_ ? service_->Find(id_) : nullptr) e->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* e = service_ ? service_->Find(id_) : nullptr) e->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  // There is one slot: a second call replaces the first callback.
  if (auto* e = service_ ? service_->Find(id_) : nullptr) e->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void(float)> fn) {
  if (auto* e = service_ ? service_->Find(id_) : nullptr) e->onUpdate = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (auto* e = service_ ? service_->Find(id_) : nullptr) e->ignoreTimeScale = ignore;
  return *this;
}

TweenHandle& TweenHandle::SetRichText(bool on) {
  // Type reads this once, when its delay is over, so it has to be set before the first step.
  if (auto* e = service_ ? service_->Find(id_) : nullptr) e->richText = on;
  return *this;
}

// ---- the Tween calls ----

namespace {
using Entry = TweenService::Entry;

TweenService& Tweens() {
  return Engine::Current().GetService<TweenService>();
}

// `object` is only compared by address, to find tweens by owner; `life` is what tells the service
// that the target is gone. Negative seconds become 0, which completes on the first step.
std::unique_ptr<Entry> MakeEntry(const GameObject* object, std::shared_ptr<const Liveness> life,
                                 float seconds) {
  auto e = std::make_unique<Entry>();
  e->object = object;
  e->life = std::move(life);
  e->duration = std::max(0.0f, seconds);
  return e;
}

TweenHandle Start(std::unique_ptr<Entry> e) {
  TweenService& s = Tweens();
  int id = s.Add(std::move(e));
  return TweenHandle(&s, id);
}

TweenHandle VectorTween(GameObject& go, float seconds, std::function<Vector3(Transform&)> read,
                        std::function<void(Transform&, Vector3)> write, Vector3 to) {
  auto e = MakeEntry(&go, go.liveness(), seconds);
  // begin and apply are separate closures, so they share the start value through a pointer. It is
  // read when the delay ends, not at the call, so a delayed tween starts from wherever the object
  // is by then.
  auto from = std::make_shared<Vector3>();
  Ref<Transform> t(&go.transform());
  e->begin = [t, from, read](Entry&) {
    if (t) *from = read(*t);
  };
  e->apply = [t, from, write, to](float k) {
    // Unclamped, so that Back curves can overshoot the target.
    if (t) write(*t, Vector3::LerpUnclamped(*from, to, k));
  };
  return Start(std::move(e));
}

// One piece of a text to type: a character (one UTF-8 code point) or a whole markup tag.
struct Piece {
  std::string text;
  bool tag;
};

// With rich text, "<b>Hé</b>" becomes the tag <b>, H, é (2 bytes) and the tag </b>. A '<' with no
// '>' after it is typed as an ordinary character.
std::vector<Piece> SplitForTyping(const std::string& s, bool richText) {
  std::vector<Piece> out;
  for (size_t i = 0; i < s.size();) {
    if (richText && s[i] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string::npos) {
        out.push_back({s.substr(i, close - i + 1), true});
        i = close + 1;
        continue;
      }
    }
    size_t n = 1;
    auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 starts a 2-byte character. A stray continuation byte
    // falls through as a piece of its own.
    if (lead >= 0xF0)
      n = 4;
    else if (lead >= 0xE0)
      n = 3;
    else if (lead >= 0xC0)
      n = 2;
    // A sequence cut short by the end of the text takes only the bytes that remain.
    n = std::min(n, s.size() - i);
    out.push_back({s.substr(i, n), false});
    i += n;
  }
  return out;
}

// The first `shown` characters, with every tag kept so that open markup is always closed.
std::string Typed(const std::vector<Piece>& pieces, int shown) {
  // For the pieces of "<b>Hi</b>" with one character shown, the result is "<b>H</b>".
  std::string out;
  int chars = 0;
  for (const Piece& p : pieces) {
    if (p.tag)
      out += p.text;
    else if (chars++ < shown)
      out += p.text;
  }
  return out;
}
}  // namespace

TweenHandle Tween::Scale(GameObject& go, Vector3 to, float seconds) {
  return VectorTween(
      go, seconds, [](Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.SetLocalScale(v); }, to);
}

TweenHandle Tween::Move(GameObject& go, Vector3 to, float seconds) {
  return VectorTween(
      go, seconds, [](Transform& t) { return t.position(); },
      [](Transform& t, Vector3 v) { t.SetPosition(v); }, to);
}

TweenHandle Tween::MoveLocal(GameObject& go, Vector3 to, float seconds) {
  return VectorTween(
      go, seconds, [](Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }, to);
}

TweenHandle Tween::Alpha(GameObject& go, float to, float seconds) {
  // A canvas group is preferred over the object's own graphic. With neither, the handle returned
  // has no tween behind it.
  if (auto* group = go.GetComponent<CanvasGroup>()) return Alpha(*group, to, seconds);
  if (auto* graphic = go.GetComponent<Graphic>()) return Alpha(*graphic, to, seconds);
  Debug::LogError("Tween.Alpha: " + go.name + " has no canvas group, image or text to fade");
  return {};
}

TweenHandle Tween::Alpha(CanvasGroup& group, float to, float seconds) {
  // Registered under the game object, so Cancel(go) finds it, but tied to the component's own
  // life, so it also ends when just the group is destroyed.
  auto e = MakeEntry(&group.gameObject(), group.liveness(), seconds);
  auto from = std::make_shared<float>();
  Ref<CanvasGroup> g(&group);
  e->begin = [g, from](Entry&) {
    if (g) *from = g->alpha;
  };
  e->apply = [g, from, to](float k) {
    if (g) g->alpha = Mathf::LerpUnclamped(*from, to, k);
  };
  return Start(std::move(e));
}

TweenHandle Tween::Alpha(Graphic& graphic, float to, float seconds) {
  auto e = MakeEntry(&graphic.gameObject(), graphic.liveness(), seconds);
  auto from = std::make_shared<float>();
  Ref<Graphic> g(&graphic);
  e->begin = [g, from](Entry&) {
    if (g) *from = g->color.a;
  };
  e->apply = [g, from, to](float k) {
    // Only alpha is written, so changes other code makes to red, green or blue during the fade are
    // kept.
    if (g) g->color.a = Mathf::LerpUnclamped(*from, to, k);
  };
  return Start(std::move(e));
}

TweenHandle Tween::Fill(Image& image, float to, float seconds) {
  auto e = MakeEntry(&image.gameObject(), image.liveness(), seconds);
  auto from = std::make_shared<float>();
  Ref<Image> img(&image);
  e->begin = [img, from](Entry&) {
    if (img) *from = img->fillAmount;
  };
  // The fill amount is a fraction: an overshooting curve must not leave 0..1.
  e->apply = [img, from, to](float k) {
    if (img) img->fillAmount = Mathf::Clamp01(Mathf::LerpUnclamped(*from, to, k));
  };
  return Start(std::move(e));
}

TweenHandle Tween::Type(Text& label, const std::string& text, float seconds) {
  auto e = MakeEntry(&label.gameObject(), label.liveness(), seconds);
  auto pieces = std::make_shared<std::vector<Piece>>();
  auto chars = std::make_shared<int>(0);
  Ref<Text> l(&label);
  // The split waits until the first step because SetRichText is called on the handle after Type
  // has returned. The label keeps its old text during the delay.
  e->begin = [l, pieces, chars, text](Entry& self) {
    *pieces = SplitForTyping(text, self.richText);
    *chars = static_cast<int>(
        std::count_if(pieces->begin(), pieces->end(), [](const Piece& p) { return !p.tag; }));
    if (l) l->text.clear();
  };
  e->apply = [l, pieces, chars](float k) {
    if (!l) return;
    // The small addition lifts a product such as 2.99999 to 3 before rounding down. With 10
    // characters, k = 0.35 shows 3; the clamp holds curves that overshoot to what exists.
    int shown =
        std::clamp(static_cast<int>(std::floor(k * static_cast<float>(*chars) + 1e-4f)), 0, *chars);
    // The whole text is rebuilt each tick, so anything else written to the label meanwhile is
    // overwritten.
    l->text = Typed(*pieces, shown);
  };
  return Start(std::move(e));
}

TweenHandle Tween::Value(GameObject& owner, float from, float to, float seconds,
                         std::function<void(float)> apply) {
  auto e = MakeEntry(&owner, owner.liveness(), seconds);
  // The start value is given, so there is no begin to capture one.
  e->apply = [from, to, apply = std::move(apply)](float k) {
    if (apply) apply(Mathf::LerpUnclamped(from, to, k));
  };
  return Start(std::move(e));
}

TweenHandle Tween::Value(float from, float to, float seconds, std::function<void(float)> apply) {
  // With no owner, only its id or CancelAll can stop this early, so whatever the callback captures
  // must last until then.
  auto e = MakeEntry(nullptr, nullptr, seconds);
  e->apply = [from, to, apply = std::move(apply)](float k) {
    if (apply) apply(Mathf::LerpUnclamped(from, to, k));
  };
  return Start(std::move(e));
}

void Tween::Cancel(GameObject& go, bool callOnComplete) {
  Tweens().Cancel(go, callOnComplete);
}
void Tween::Cancel(int id, bool callOnComplete) {
  Tweens().Cancel(id, callOnComplete);
}
void Tween::CancelAll() {
  Tweens().CancelAll();
}
bool Tween::IsTweening(GameObject& go) {
  return Tweens().IsTweening(go);
}
bool Tween::IsTweening(int id) {
  return Tweens().IsTweening(id);
}
int Tween::count() {
  return Tweens().count();
}

// ---- service ----

TweenService::TweenService(Engine& engine) : engine_(engine) {
  // The system captures this, which is why the destructor has to remove it.
  system_ = engine_.AddSystem(SystemPhase::AfterUpdate, [this] { Tick(); });
}

TweenService::~TweenService() {
  engine_.RemoveSystem(system_);
}

int TweenService::Add(std::unique_ptr<Entry> entry) {
  // Ids count up and are not given out again when a tween ends, so an old handle does not reach a
  // newer tween.
  entry->id = nextId_++;
  int id = entry->id;
  entries_.push_back(std::move(entry));
  return id;
}

// A finished entry counts as not found even while it waits in the list to be erased.
TweenService::Entry* TweenService::Find(int id) {
  // The handle's setters run right after Add: look from the newest end.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if ((*it)->id == id) return (*it)->finished ? nullptr : it->get();
  return nullptr;
}

bool TweenService::Live(const Entry& e) const {
  // An entry without `life` has no owner to lose and is live until it finishes.
  return !e.finished && (!e.life || e.life->alive);
}

void TweenService::Finish(size_t index, bool callOnComplete) {
  Entry& e = *entries_[index];
  if (e.finished) return;
  // Marked before the callback runs, so a callback that cancels the same tween or its object does
  // not complete it twice.
  e.finished = true;
  if (callOnComplete && e.onComplete) {
    auto fn = std::move(e.onComplete);  // may start tweens, which may grow entries_
    fn();
  }
}

void TweenService::Cancel(const GameObject& go, bool callOnComplete) {
  // Uses indexes because a completion callback may append. The size is read again each round, so a
  // tween it starts on the same object is cancelled as well.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->object == &go && Live(*entries_[i])) Finish(i, callOnComplete);
}

void TweenService::Cancel(int id, bool callOnComplete) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->id == id && Live(*entries_[i])) Finish(i, callOnComplete);
}

// No onComplete runs, and the entries stay in the list until the end of a tick.
void TweenService::CancelAll() {
  for (auto& e : entries_) e->finished = true;
}

// True from the moment of the call, so a tween still waiting out its delay counts.
bool TweenService::IsTweening(const GameObject& go) const {
  for (auto& e : entries_)
    if (e->object == &go && Live(*e)) return true;
  return false;
}

bool TweenService::IsTweening(int id) const {
  for (auto& e : entries_)
    if (e->id == id && Live(*e)) return true;
  return false;
}

int TweenService::count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [this](auto& e) { return Live(*e); }));
}

void TweenService::Tick() {
  const TimeState& time = engine_.time();
  // Tweens started by a callback during this pass take their first step next frame.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    // entries_ holds pointers, so this reference survives growth of the vector during a callback.
    Entry& e = *entries_[i];
    if (e.finished) continue;
    // A tween whose target was destroyed ends without calling onComplete.
    if (e.life && !e.life->alive) {
      e.finished = true;
      continue;
    }
    e.elapsed += e.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    // The tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (e.elapsed + 1e-6f < e.delay) continue;
    if (!e.started) {
      e.started = true;
      if (e.begin) e.begin(e);
    }
    // Time beyond the delay counts at once: delay 0.5, duration 1 and elapsed 0.75 give run 0.25
    // and t 0.25.
    float run = e.elapsed - e.delay;
    float t = e.duration > 0 ? Mathf::Clamp01(run / e.duration) : 1.0f;
    if (run + 1e-6f >= e.duration) t = 1.0f;
    // The last step uses 1 itself, not the curve's rounded result, so every ease ends on the
    // target.
    float k = t >= 1.0f ? 1.0f : Evaluate(e.ease, t);
    if (e.apply) e.apply(k);
    if (e.onUpdate) {
      // Called through a copy, since the callback may replace onUpdate through its handle while it
      // is running.
      auto fn = e.onUpdate;
      fn(k);
    }
    // Does nothing if apply or onUpdate has already cancelled this tween.
    if (t >= 1.0f) Finish(i, true);
  }
  // The one place where entries leave the list, after the last index of the pass has been used.
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

}  // namespace engine
