/*
 * Finds scene objects by name, fades messages in and out, and runs a countdown label. The
 * countdown works out the remaining time once, then for each second turns it into text with
 * SpanText() and sets it into the caller's wording with Format(). Labels used after a wait are
 * held as Ref and tested first, since they may be gone by then.
 */
#include <cmath>

#include "platform/log.h"
#include "platform/tween.h"
#include "shell/helper.h"

using namespace engine;

GameObject* Helper::FindChild(GameObject& parent, const std::string& name) {
  // Tested before the children, so a parent with this name hides a descendant of the same name.
  if (parent.name == name) return &parent;
  for (Transform* child : parent.transform().children())
    if (GameObject* found = FindChild(child->gameObject(), name)) return found;
  return nullptr;
}

void Helper::ShowMessage(Text& messageUi, const std::string& msg, Color textClr,
                         float stayDuration) {
  // A message shown again while the last one is still fading must not be hidden by the
  // last one's fade-out.
  Tween::Cancel(messageUi.gameObject());
  messageUi.text = msg;
  messageUi.color = Color(textClr.r, textClr.g, textClr.b, 0.0f);
  Ref<Text> label(messageUi);
  // The fade-out is queued only once the fade-in completes; with a stay of 2 s the message takes
  // 0.3 + 2 + 0.3 = 2.6 s in all.
  Tween::Alpha(static_cast<Graphic&>(messageUi), 1.0f, 0.3f).OnComplete([label, stayDuration] {
    if (!label) return;
    Tween::Alpha(static_cast<Graphic&>(*label), 0.0f, 0.3f).SetDelay(stayDuration);
  });
}

std::string Helper::Format(const std::string& format, const std::string& arg) {
  std::string out;
  size_t from = 0;
  // The search resumes after each "{0}" in the format, so a "{0}" inside `arg` is not replaced
  // again.
  for (size_t at; (at = format.find("{0}", from)) != std::string::npos; from = at + 3)
    out += format.substr(from, at - from) + arg;
  return out + format.substr(from);
}

std::string Helper::SpanText(std::chrono::milliseconds span) {
  using namespace std::chrono;
  long long total = duration_cast<seconds>(span).count();
  // Whole days drop out: 90061 s is 25 hours, 1 minute and 1 second, and 25 % 24 = 1 gives
  // "1:1:1".
  long long hours = (total / 3600) % 24;
  long long minutes = (total / 60) % 60;
  long long secs = total % 60;
  return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(secs);
}

Coroutine Helper::StartRealtimeCountdown(Behaviour& instance, Clock::time_point countdownStartTime,
                                         float totalCountdownDurationInMinutes,
                                         const std::string& stringToConcat, Ref<Text> countdownUi,
                                         std::function<void()> onCountdownEnd) {
  return instance.StartCoroutine(RealtimeCountdown(countdownStartTime,
                                                   totalCountdownDurationInMinutes, stringToConcat,
                                                   countdownUi, std::move(onCountdownEnd)));
}

// The arguments are taken by value because the routine runs on after the call that started it has
// returned.
Routine Helper::RealtimeCountdown(Clock::time_point countdownStartTime,
                                  float totalCountdownDurationInMinutes, std::string stringToConcat,
                                  Ref<Text> countdownUi, std::function<void()> onCountdownEnd) {
  using namespace std::chrono;
  // Part of a minute is dropped: 2.9 counts as 2 minutes.
  auto wholeMinutes = minutes(static_cast<long long>(std::trunc(totalCountdownDurationInMinutes)));
  // Five minutes begun 100 s ago leave 200 s; a start too far back gives zero or less and skips
  // the loop.
  milliseconds remaining = duration_cast<milliseconds>(wholeMinutes) -
                           duration_cast<milliseconds>(Clock::now() - countdownStartTime);
  Debug::Log(std::to_string(duration_cast<seconds>(remaining).count()) + " total seconds...");
  while (duration_cast<seconds>(remaining).count() > 0) {
    // Taken off before the label is written, so 200 s left first shows "0:3:19", and "0:0:0" stays
    // up for the last second.
    remaining -= seconds(1);
    if (countdownUi) countdownUi->text = Format(stringToConcat, SpanText(remaining));
    co_await WaitForSecondsRealtime(1.0f);
  }
  if (onCountdownEnd) onCountdownEnd();
}
