/*
 * Passes each log line to a list of sinks held in one process-wide state and counts warnings and
 * errors on the way. The logging calls meet in Debug::Write, which counts first and then runs the
 * sinks in the order they were added. The terminal, file and capture sinks are ordinary entries in
 * that list, so clearing it silences them while the counting goes on.
 */
#include "platform/log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {

namespace {
struct LogState {
  std::vector<std::pair<int, LogSink>> sinks;
  int nextId = 1;
  int warnings = 0;
  int errors = 0;
};
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
  }
}
}  // namespace

void Debug::Write(LogLevel level, const std::string& text) {
  LogState& s = State();
  if (level == LogLevel::Warning) ++s.warnings;
  if (level == LogLevel::Error) ++s.errors;
  LogLine line{level, text};
  // A sink may remove itself while it runs.
  auto sinks = s.sinks;
  // This runs over the copy, so a sink removed by an earlier one still gets this line, and one
  // added meanwhile starts with the next.
  for (auto& [id, sink] : sinks) sink(line);
}

void Debug::Log(const std::string& text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(const std::string& text) { Write(LogLevel::Warning, text); }
void Debug::LogError(const std::string& text) { Write(LogLevel::Error, text); }

int Debug::AddSink(LogSink sink) {
  LogState& s = State();
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

// An id that is no longer listed changes nothing, so a LogCapture may outlive a ClearSinks call.
void Debug::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

void Debug::ClearSinks() { State().sinks.clear(); }
int Debug::warningCount() { return State().warnings; }
int Debug::errorCount() { return State().errors; }
void Debug::ResetCounts() {
  State().warnings = 0;
  State().errors = 0;
}

LogSink TerminalLogSink(bool quiet) {
  return [quiet](const LogLine& line) {
    if (quiet && line.level == LogLevel::Info) return;
    std::cerr << Prefix(line.level) << line.text << '\n';
  };
}

LogSink FileLogSink(const std::string& path) {
  // Debug::Write copies the sinks for each line, so the stream and the flag are shared: every copy
  // must use the same open file.
  auto file = std::make_shared<std::ofstream>();
  auto refused = std::make_shared<bool>(false);
  return [file, refused, path](const LogLine& line) {
    if (*refused) return;
    if (!file->is_open()) {
      std::error_code ec;
      auto dir = std::filesystem::path(path).parent_path();
      if (!dir.empty()) std::filesystem::create_directories(dir, ec);
      // Opening a FIFO for writing waits for a reader: a log must never stop the game.
      auto st = std::filesystem::status(path, ec);
      if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
        *refused = true;
        std::cerr << "racer: " << path << " is not a regular file; nothing is logged to it\n";
        return;
      }
      file->open(path, std::ios::app);
    }
    // A failed open drops this line and leaves the file closed, so the next line tries again.
    if (!*file) return;
    *file << Prefix(line.level) << line.text << '\n';
    file->flush();
  };
}

LogCapture::LogCapture() {
  // The sink holds this object's address, so the destructor has to remove it and the class cannot
  // be copied.
  sink_ = Debug::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(sink_); }

bool LogCapture::Contains(const std::string& text, LogLevel level) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text == text) return true;
  return false;
}
bool LogCapture::Contains(const std::string& text) const {
  for (const auto& l : lines_)
    if (l.text == text) return true;
  return false;
}
int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace engine
