// The engine's log: plain, warning and error lines with the exact texts callers pass.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

class Debug {
 public:
  static void Log(const std::string& text);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);
  static void Write(LogLevel level, const std::string& text);

  // Sinks receive every line; the returned id removes the sink again.
  static int AddSink(LogSink sink);
  static void RemoveSink(int id);
  static void ClearSinks();

  static int warningCount();
  static int errorCount();
  static void ResetCounts();

#ifdef NDEBUG
  static constexpr bool isDebugBuild = false;
#else
  static constexpr bool isDebugBuild = true;
#endif
};

// Terminal sink: warnings and errors to stderr; plain lines too unless quiet.
LogSink TerminalLogSink(bool quiet);
// Appends every line to a file (created on the first line).
LogSink FileLogSink(const std::string& path);

// Captures log lines for a test while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  bool Contains(const std::string& text, LogLevel level) const;
  bool Contains(const std::string& text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sink_ = -1;
};

}  // namespace engine
