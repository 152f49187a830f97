// racer: the game's entry point and command line.
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/scenes/catalogue.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/command_line.h"
#include "platform/data_directory_lock.h"
#include "platform/engine.h"
#include "platform/held_files.h"
#include "platform/input_script.h"
#include "platform/log.h"
#include "platform/run_summary.h"
#include "platform/runner.h"
#include "platform/storage.h"
#include "platform/window_library.h"

namespace {

// Gives the callers in main a one-line refusal: the text goes to stderr and the returned 2 becomes
// the exit status. A failed run ends with 2 as well, whatever nonzero outcome.exitCode it had.
int Fail(const std::string& message) {
  std::cerr << "racer: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::CommandLine cl = engine::ParseCommandLine(args);
  // A parse error wins over --help: with both on the command line the program refuses with status
  // 2 and prints no usage text.
  if (!cl.error.empty()) return Fail(cl.error + " (see racer --help)");
  const engine::RunOptions& options = cl.options;
  if (options.help) {
    std::cout << engine::UsageText();
    return 0;
  }

  // Everything that can be refused is checked before the data directory is touched.
  std::vector<engine::ScriptEvent> events;
  if (options.inputFile) {
    engine::Storage::FileRead read =
        engine::Storage::ReadRegularFile(*options.inputFile, engine::Storage::kScriptFileLimit);
    if (!read.ok())
      return Fail("cannot read the input script " + *options.inputFile + ": " + read.why);
    engine::ParsedScript parsed = engine::ParseInputScript(read.text);
    if (!parsed.error.empty()) return Fail(*options.inputFile + ": " + parsed.error);
    events = std::move(parsed.events);
  }

  engine::SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  // The default scene takes the same path as a named one, so RegisterScenes must have registered
  // kFirstScene or a plain start is refused.
  std::string scene = options.scene.value_or(content::kFirstScene);
  if (catalogue.IndexOf(scene) < 0)
    return Fail("unknown scene '" + scene + "'; known scenes: " + catalogue.NamesJoined());
  // Dereferencing options.inputFile in the message is valid because events stays empty unless an
  // input file was given.
  for (const engine::ScriptEvent& e : events)
    if (e.verb == engine::ScriptEvent::Verb::Scene && catalogue.IndexOf(e.name) < 0)
      return Fail(*options.inputFile + ": line " + std::to_string(e.line) + ": unknown scene '" +
                  e.name + "'; known scenes: " + catalogue.NamesJoined());

  engine::EngineOptions eo;
  eo.dataDirectory = engine::Storage::ResolveDataDirectory(options.dataDir);
  eo.seed = options.seed;
  eo.headless = options.headless;
  std::error_code ec;
  // A path that does not exist yet passes; an existing one must be a directory. The error_code
  // overloads return false instead of throwing.
  if (std::filesystem::exists(eo.dataDirectory, ec) &&
      !std::filesystem::is_directory(eo.dataDirectory, ec))
    return Fail("the data directory " + eo.dataDirectory.string() + " is not a directory");
  std::string error;
  if (options.summaryFile && *options.summaryFile != "-" &&
      !engine::Storage::CanReplace(*options.summaryFile, &error))
    return Fail("cannot write the summary to " + *options.summaryFile + ": " + error);

  // One game per data directory, held until the process ends.
  std::optional<engine::DataDirectoryLock> lock =
      engine::DataDirectoryLock::Acquire(eo.dataDirectory, error);
  if (!lock) return Fail(error);
  // Must follow the lock: before it, the temporaries could belong to another game still running in
  // this directory.
  engine::Storage::RemoveLeftoverTemporaries(eo.dataDirectory);

  // Both sinks are added before the engine is built, so they are in place for what its
  // construction logs. The log file lies in the data directory, hence after the lock.
  engine::Debug::AddSink(engine::TerminalLogSink(false));
  engine::Debug::AddSink(engine::FileLogSink((eo.dataDirectory / "racer.log").string()));

  engine::Engine game(eo);
  game.GetService<engine::RunContext>().autopilot = options.autopilot;
  game.GetService<engine::RunContext>().adServer = options.adServer;
  game.GetService<engine::RunContext>().adLocation = options.adLocation;
  // The ad networks and analytics exist from the start, so every summary lists their figures.
  game.GetService<engine::ads::AdService>();
  game.GetService<engine::AnalyticsService>();
  game.GetService<engine::HeldFiles>();
  for (const auto& e : catalogue.entries()) game.catalogue().Add(e.name, e.build);

  std::optional<engine::InputScriptPlayer> script;
  // The scene names were checked above, so the events can be moved away here. The player is
  // declared after the engine it refers to and is therefore destroyed before it.
  if (options.inputFile) script.emplace(game, std::move(events));

  engine::RunOutcome outcome;
  if (options.headless) {
    game.StartScene(scene);
    engine::HeadlessDriver driver;
    outcome = engine::RunFrames(game, options, driver, script ? &*script : nullptr);
  } else {
    std::string why;
    engine::RunWindowFunction runWindow = engine::OpenWindowLibrary(why);
    if (!runWindow) return Fail(why);
    outcome = runWindow(game, options, scene, script ? &*script : nullptr);
  }
  // Comes before the exit code check, so a run that failed still gets its quit notification. The
  // summary follows it and is written for successful runs alone.
  game.NotifyQuit();
  if (outcome.exitCode != 0) return Fail(outcome.error);
  if (!engine::WriteSummary(options, outcome.wallSeconds)) return Fail("cannot write the summary");
  return 0;
}
