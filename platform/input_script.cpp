/*
 * Parses a text script of timed input and plays it into an engine. ParseInputScript gives either
 * the full list of events or an error with no events. InputScriptPlayer then runs Apply in the
 * input phase, which works through the events strictly in order, queuing input as it falls due and
 * waiting at a scene line until that scene is active. A click that cannot be made stops the script
 * with an error. OnRunEnded belongs after the last frame, to report a scene still being waited
 * for.
 */
#include "platform/input_script.h"

#include <cmath>
#include <sstream>

#include "platform/engine.h"
#include "platform/ui_widgets.h"

namespace engine {

ParsedScript ParseInputScript(const std::string& text) {
  ParsedScript out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // The soonest the previous line can apply: an absolute time before it would not run when
  // it says, only whenever the lines before it are done.
  double earliest = 0;
  while (std::getline(in, line)) {
    ++number;
    // The rest of the line from '#' on is a comment, so a name cannot contain that character.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string time, verb, name;
    if (!(words >> time)) continue;  // blank
    auto fail = [&](const std::string& why) {
      out.error = "line " + std::to_string(number) + ": " + why;
      // Events already parsed are dropped, so a script with a bad line is not half played.
      out.events.clear();
      return out;
    };
    if (!(words >> verb)) return fail("expected '<time> <verb> <name>'");
    // The name is the whole rest of the line and may hold spaces. If nothing but blanks is left,
    // both trims yield an empty name; '\r' covers Windows line endings.
    std::getline(words, name);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t\r") + 1);
    ScriptEvent e;
    e.line = number;
    std::string t = time;
    if (!t.empty() && t[0] == '+') {
      e.relative = true;
      t.erase(0, 1);
    }
    try {
      size_t used = 0;
      e.time = std::stod(t, &used);
      // stod stops at the first character it cannot use, so comparing the length rejects "1.5s".
      // Text with no number, or one out of range, throws and ends in the catch.
      if (used != t.size() || !std::isfinite(e.time) || e.time < 0)
        return fail("bad time '" + time + "'");
    } catch (...) {
      return fail("bad time '" + time + "'");
    }
    // After "2" and "+0.5" the soonest is 2.5, so an absolute 2.4 is refused. The small slack
    // absorbs rounding in summed times.
    if (!e.relative && e.time + 1e-9 < earliest) {
      std::ostringstream soonest;
      soonest << earliest;
      return fail("time " + time + " is before the line above (" + soonest.str() +
                  " s at the soonest); times only go forwards ('+0' follows the line above)");
    }
    earliest = e.relative ? earliest + e.time : e.time;
    if (verb == "down") e.verb = ScriptEvent::Verb::Down;
    else if (verb == "up") e.verb = ScriptEvent::Verb::Up;
    else if (verb == "button-down") e.verb = ScriptEvent::Verb::ButtonDown;
    else if (verb == "button-up") e.verb = ScriptEvent::Verb::ButtonUp;
    else if (verb == "click") e.verb = ScriptEvent::Verb::Click;
    else if (verb == "scene") e.verb = ScriptEvent::Verb::Scene;
    else return fail("unknown verb '" + verb + "'");
    if (name.empty()) return fail("'" + verb + "' needs a name");
    // Apply dereferences KeyCodeFromName without a test, so an unknown key must be stopped here.
    if ((e.verb == ScriptEvent::Verb::Down || e.verb == ScriptEvent::Verb::Up) && !KeyCodeFromName(name))
      return fail("unknown key '" + name + "'");
    e.name = name;
    out.events.push_back(e);
  }
  return out;
}

InputScriptPlayer::InputScriptPlayer(Engine& engine, std::vector<ScriptEvent> events)
    : engine_(engine), events_(std::move(events)) {
  // The callback captures this, so the player must stay at one address, and its destructor removes
  // the system.
  system_ = engine_.AddSystem(SystemPhase::Input, [this] { Apply(); });
}

InputScriptPlayer::~InputScriptPlayer() { engine_.RemoveSystem(system_); }

void InputScriptPlayer::Apply() {
  // Time is unscaled, so a paused game does not hold the script back.
  double now = engine_.time().unscaledTime;
  // Several events can fall due in one frame, and all of them run now; an error ends the loop for
  // good.
  while (error_.empty() && next_ < events_.size()) {
    const ScriptEvent& e = events_[next_];
    // A relative time counts from when the previous event really ran: "+0.5" after one applied at
    // 2.01 is due at 2.51.
    double due = e.relative ? lastApplied_ + e.time : e.time;
    if (now + 1e-9 < due) return;
    InputState& in = engine_.input();
    switch (e.verb) {
      case ScriptEvent::Verb::Down: in.QueueKey(*KeyCodeFromName(e.name), true); break;
      case ScriptEvent::Verb::Up: in.QueueKey(*KeyCodeFromName(e.name), false); break;
      case ScriptEvent::Verb::ButtonDown: in.QueueButton(e.name, true); break;
      case ScriptEvent::Verb::ButtonUp: in.QueueButton(e.name, false); break;
      case ScriptEvent::Verb::Scene:
        // Leaving without advancing next_ tries this line again next frame. Once it passes, a
        // following "+1" counts from that moment.
        if (engine_.activeSceneName() != e.name) return;  // hold until it is active
        break;
      case ScriptEvent::Verb::Click: {
        GameObject* target = nullptr;
        GameObject* hidden = nullptr;
        // The first active object with this name and a Button wins. A hidden match is kept just to
        // give a clearer error.
        engine_.ForEachObject([&](GameObject& go) {
          if (target || go.name != e.name || !go.GetComponent<Button>()) return;
          if (go.activeInHierarchy()) target = &go;
          else if (!hidden) hidden = &go;
        });
        std::string where = "line " + std::to_string(e.line) + ": click " + e.name + ": ";
        if (!target) {
          error_ = where + (hidden ? "the button is hidden" : "no button object has that name") +
                   " (scene " + engine_.activeSceneName() + ")";
          return;
        }
        auto* button = target->GetComponent<Button>();
        if (!button->IsInteractable()) {
          error_ = where + "the button is not interactable";
          return;
        }
        in.QueueClickObject(*target);
        break;
      }
    }
    lastApplied_ = now;
    ++next_;
  }
}

void InputScriptPlayer::OnRunEnded() {
  // An earlier error is kept, and leftover events of other kinds are not reported.
  if (error_.empty() && next_ < events_.size() && events_[next_].verb == ScriptEvent::Verb::Scene)
    error_ = "line " + std::to_string(events_[next_].line) + ": the run ended before scene " +
             events_[next_].name + " became active";
}

}  // namespace engine
