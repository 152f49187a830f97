// racer: the game's entry point and command line.
#include <iostream>
#include <optional>

#include "app/scenes/catalogue.h"
#include "frontend/window.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/command_line.h"
#include "platform/engine.h"
#include "platform/input_script.h"
#include "platform/log.h"
#include "platform/run_summary.h"
#include "platform/runner.h"
#include "platform/storage.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "racer: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::CommandLine cl = engine::ParseCommandLine(args);
  if (!cl.error.empty()) return Fail(cl.error + " (see racer --help)");
  const engine::RunOptions& options = cl.options;
  if (options.help) {
    std::cout << engine::UsageText();
    return 0;
  }

  // Everything that can be refused is checked before the data directory is touched.
  std::vector<engine::ScriptEvent> events;
  if (options.inputFile) {
    auto text = engine::Storage::ReadFile(*options.inputFile);
    if (!text) return Fail("cannot read the input script " + *options.inputFile);
    engine::ParsedScript parsed = engine::ParseInputScript(*text);
    if (!parsed.error.empty()) return Fail(*options.inputFile + ": " + parsed.error);
    events = std::move(parsed.events);
  }

  engine::SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  std::string scene = options.scene.value_or(content::kFirstScene);
  if (catalogue.IndexOf(scene) < 0)
    return Fail("unknown scene '" + scene + "'; known scenes: " + catalogue.NamesJoined());

  engine::EngineOptions eo;
  eo.dataDirectory = engine::Storage::ResolveDataDirectory(options.dataDir);
  eo.seed = options.seed;
  eo.headless = options.headless;

  engine::Debug::AddSink(engine::TerminalLogSink(false));
  engine::Debug::AddSink(engine::FileLogSink((eo.dataDirectory / "racer.log").string()));

  engine::Engine game(eo);
  game.GetService<engine::RunContext>().autopilot = options.autopilot;
  // The ad networks and analytics exist from the start, so every summary lists their figures.
  game.GetService<engine::ads::AdService>();
  game.GetService<engine::AnalyticsService>();
  for (const auto& e : catalogue.entries()) game.catalogue().Add(e.name, e.build);

  std::optional<engine::InputScriptPlayer> script;
  if (options.inputFile) script.emplace(game, std::move(events));

  engine::RunOutcome outcome;
  if (options.headless) {
    game.StartScene(scene);
    engine::HeadlessDriver driver;
    outcome = engine::RunFrames(game, options, driver, script ? &*script : nullptr);
  } else {
    outcome = frontend::RunWindow(game, options, scene, script ? &*script : nullptr);
  }
  game.NotifyQuit();
  if (outcome.exitCode != 0) return Fail(outcome.error);
  if (!engine::WriteSummary(options, outcome.wallSeconds)) return Fail("cannot write the summary");
  return 0;
}
