// Scripted input: one event a line, "<time> <verb> <name>", applied on the first frame at
// or after that time (seconds since start, or "+S": S seconds after the previous line was
// applied). Times only go forwards: an absolute time before the soonest the line above can
// apply is an error, as is a time that is not a finite number. Verbs: down/up (a key),
// button-down/button-up (a virtual button), click (the UI button whose object has that
// name), scene (hold the script until that scene is active). '#' starts a comment.
#pragma once

#include <string>
#include <vector>

namespace engine {

class Engine;

struct ScriptEvent {
  enum class Verb { Down, Up, ButtonDown, ButtonUp, Click, Scene };
  double time = 0;
  bool relative = false;
  Verb verb = Verb::Down;
  std::string name;
  int line = 0;
};

struct ParsedScript {
  std::vector<ScriptEvent> events;
  std::string error;  // "line N: ..." when a line is bad
};

ParsedScript ParseInputScript(const std::string& text);

// Plays a script into an engine's input, at the start of each frame.
class InputScriptPlayer {
 public:
  InputScriptPlayer(Engine& engine, std::vector<ScriptEvent> events);
  ~InputScriptPlayer();
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  // A click that found no usable button, or a scene wait the run ended during.
  const std::string& error() const { return error_; }
  bool finished() const { return next_ >= events_.size(); }
  // Called when the run ends: a pending scene wait becomes an error.
  void OnRunEnded();

 private:
  void Apply();

  Engine& engine_;
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  double lastApplied_ = 0;
  std::string error_;
  int system_ = 0;
};

}  // namespace engine
