// The racer command line, the input script and whole headless runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/command_line.h"
#include "platform/input_script.h"
#include "platform/json.h"
#include "platform/random.h"
#include "platform/run_summary.h"
#include "platform/runner.h"
#include "platform/storage.h"
#include "platform/ui_widgets.h"
#include "support/world.h"

namespace {

using namespace engine;

// What a finished racer run leaves behind. The status is the exit code, or -1 if the shell that
// popen started did not exit normally. The text holds stdout and stderr together, so a test can
// look for a message without caring which stream it went to.
struct ProcessResult {
  int status;
  std::string out;
};

// `env`: variables set for the run ("NAME=value ...").
ProcessResult RunRacer(const std::string& args, const std::string& env = "") {
  // The command goes through a shell, so `args` follows shell quoting: a case can write '' to pass
  // an empty argument. The `env` prefix sets its variables for this one run and leaves the test
  // process alone.
  std::string cmd =
      (env.empty() ? "" : "env " + env + " ") + std::string(RACER_BINARY) + " " + args + " 2>&1";
  ProcessResult r{0, {}};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Called only once the pipe is read to its end: a racer that fills the pipe would otherwise
  // block on its output while we wait for its exit. The result is a wait status, not an exit code,
  // so it is decoded below.
  int rc = pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

TEST(CommandLineTest, ParsesEveryFlagAndRefusesBadOnes) {
  auto cl =
      ParseCommandLine({"--headless", "--scene", "Endless", "--seconds", "2.5", "--seed", "7",
                        "--autopilot", "--summary", "-", "--data-dir", "d", "--input", "s.txt"});
  // Fatal on purpose: the checks below dereference optional values, which are only there if the
  // parse went through.
  ASSERT_EQ(cl.error, "");
  EXPECT_TRUE(cl.options.headless);
  EXPECT_EQ(*cl.options.scene, "Endless");
  EXPECT_DOUBLE_EQ(*cl.options.seconds, 2.5);
  EXPECT_EQ(cl.options.seed, 7u);
  EXPECT_TRUE(cl.options.autopilot);
  // Absent flags stay off. The next line tries --unpaced without --headless, because the two
  // together are refused further down.
  EXPECT_FALSE(cl.options.unpaced);
  EXPECT_TRUE(ParseCommandLine({"--unpaced", "--scene", "Endless"}).options.unpaced);
  EXPECT_FALSE(cl.options.adServer);
  auto ads = ParseCommandLine(
      {"--ad-server", "http://127.0.0.1:8765", "--ad-location", "Harbour front, pier 3"});
  ASSERT_EQ(ads.error, "");
  EXPECT_EQ(*ads.options.adServer, "http://127.0.0.1:8765");
  EXPECT_EQ(*ads.options.adLocation, "Harbour front, pier 3");

  // Each entry must give some error; the wording is not checked. The last two are built from known
  // flags and fail for the combination: a headless run takes neither --screenshot nor --unpaced. A
  // failure prints only the first argument, so entries that start with the same flag look alike in
  // the log.
  for (auto bad : std::vector<std::vector<std::string>>{{"--bogus"},
                                                        {"--seconds"},
                                                        {"--seconds", "soon"},
                                                        {"--frames", "-3"},
                                                        {"--seed", "x"},
                                                        {"--ad-server", "file:///etc/passwd"},
                                                        {"--ad-server", "127.0.0.1:8765"},
                                                        {"--ad-location", ""},
                                                        {"--headless", "--screenshot", "a.png"},
                                                        {"--headless", "--unpaced"}})
    EXPECT_NE(ParseCommandLine(bad).error, "") << bad[0];
}

TEST(CommandLineTest, ScriptLinesParseWithRelativeTimesAndReportTheBadLine) {
  // Eight lines of text give six events: the comment line and the blank one yield nothing, and the
  // trailing "# hold" is cut off. With relative times added up, the events fall at 0.5, 1.5, 1.6,
  // 2, 3 and 4 s. The last name keeps its parentheses.
  auto ok = ParseInputScript(
      "# menu\n0.5 click Yes\n+1 down LeftArrow  # hold\n\n+0.1 up LeftArrow\n"
      "2 button-down LEFT\n3 scene Endless\n4 click OnClickModeBtn(Endless)\n");
  ASSERT_EQ(ok.error, "");
  ASSERT_EQ(ok.events.size(), 6u);
  EXPECT_TRUE(ok.events[1].relative);
  EXPECT_EQ(ok.events[5].name, "OnClickModeBtn(Endless)");

  EXPECT_EQ(ParseInputScript("1 click Yes\n2 jump Now\n").error, "line 2: unknown verb 'jump'");
  EXPECT_EQ(ParseInputScript("x click Yes\n").error, "line 1: bad time 'x'");
  EXPECT_EQ(ParseInputScript("1 down NoSuchKey\n").error, "line 1: unknown key 'NoSuchKey'");
  EXPECT_EQ(ParseInputScript("1 click\n").error, "line 1: 'click' needs a name");

  // Times are finite and only go forwards; '+S' counts from the soonest the line above applies.
  EXPECT_EQ(ParseInputScript("nan click Yes\n").error, "line 1: bad time 'nan'");
  EXPECT_EQ(ParseInputScript("1 click Yes\n+inf click No\n").error, "line 2: bad time '+inf'");
  EXPECT_EQ(ParseInputScript("2 click Yes\n1 click No\n").error,
            "line 2: time 1 is before the line above (2 s at the soonest); times only go "
            "forwards ('+0' follows the line above)");
  // The second line applies at 1 + 2 = 3 s at the soonest, so 2.5 is a step back although it is
  // later than the last absolute time written. Searching with rfind from position 0 makes this a
  // prefix test.
  EXPECT_EQ(ParseInputScript("1 click Yes\n+2 click No\n2.5 click Yes\n")
                .error.rfind("line 3: time 2.5 is before the line above (3 s", 0),
            0u);
  // In binary floating point 0.2 + 0.1 comes out slightly above 0.3, so an exact comparison would
  // refuse the third line.
  EXPECT_EQ(
      ParseInputScript("0.2 click A\n+0.1 click B\n0.3 click C\n+0 scene S\n1 click D\n").error, "")
      << "a time equal to the soonest, as sums of tenths give it, is no step back";
}

TEST(CommandLineTest, ExecutableRefusesBadRunsWithStatusTwoAndWritesNothing) {
  testing_support::TempDir dir;
  ProcessResult help = RunRacer("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--headless", "--scene", "--seconds", "--frames", "--seed", "--input",
                           "--summary", "--data-dir", "--autopilot", "--screenshot", "--unpaced"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;

  std::ofstream(dir.path() / "bad.txt") << "0 click Yes\nnonsense\n";
  const std::string bad = (dir.path() / "bad.txt").string();
  const std::string missing = (dir.path() / "no-such-script.txt").string();
  // Writes a script and returns its path, so that a case can be built in place. The temporary
  // stream is closed at the end of its statement, before a racer can read the file.
  auto script = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / name) << text;
    return (dir.path() / name).string();
  };
  // Serves as a data directory, as the parent of one and as the parent of a summary. Its content
  // is compared at the end to show that no run wrote over it.
  const std::string regularFile = script("a-file", "kept");
  std::filesystem::create_directory(dir.path() / "a-dir");
  const std::string aDir = (dir.path() / "a-dir").string();
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a racer
  // that opened it like a plain file could hang the test.
  const std::string fifo = (dir.path() / "a-fifo").string();
  ::mkfifo(fifo.c_str(), 0644);
  const std::string big = (dir.path() / "big.txt").string();
  { std::ofstream(big) << "0 click Yes\n"; }
  // One byte over the limit is the smallest size that must be refused. The block above closes the
  // stream first, so its text is already in the file when it grows.
  std::filesystem::resize_file(big, Storage::kScriptFileLimit + 1);  // sparse: costs no disk
  // One refused run: `args` is shell text, `message` a part of the output that must appear, and
  // `what` labels a failure.
  struct Case {
    const char* what;
    std::string args;
    std::string message;
    bool ownDataDir = false;  // the case names the data directory itself
  };
  // Every fault has to be found before the data directory is made, even one on a later script line
  // such as the unknown scene. An empty --data-dir must be an error and not count as absent, which
  // would send the run to the fallback directory.
  const Case cases[] = {
      {"unknown flag", "--headless --bogus", "unknown option '--bogus'"},
      {"unknown scene", "--headless --scene NoSuchScene",
       "unknown scene 'NoSuchScene'; known scenes:"},
      {"bad script line", "--headless --input " + bad, "line 2:"},
      {"unreadable script", "--headless --input " + missing, "cannot read the input script"},
      {"empty data directory", "--headless --data-dir ''",
       "option --data-dir needs a value, not an empty one", true},
      {"data directory that is a file", "--headless --data-dir " + regularFile,
       "the data directory " + regularFile + " is not a directory", true},
      {"data directory under a file", "--headless --data-dir " + regularFile + "/data",
       "the data directory " + regularFile + "/data cannot be made", true},
      {"script that is a directory", "--headless --input " + aDir,
       "cannot read the input script " + aDir + ": a directory, not a file"},
      {"script that is a FIFO", "--headless --input " + fifo,
       "cannot read the input script " + fifo + ": not a regular file"},
      {"script over the cap", "--headless --input " + big,
       "cannot read the input script " + big + ": larger than 16 MiB"},
      {"summary under a file", "--headless --summary " + regularFile + "/summary.json",
       "cannot write the summary to " + regularFile + "/summary.json: " + regularFile +
           " is not a directory"},
      {"summary that is a directory", "--headless --summary " + aDir,
       "cannot write the summary to " + aDir + ": " + aDir + " is a directory"},
      {"empty summary", "--headless --summary ''", "option --summary needs a value"},
      {"script time nan", "--headless --input " + script("nan.txt", "nan click Yes\n"),
       "line 1: bad time 'nan'"},
      {"script time inf", "--headless --input " + script("inf.txt", "0 click Yes\ninf click No\n"),
       "line 2: bad time 'inf'"},
      {"script time going back",
       "--headless --input " + script("back.txt", "2 click Yes\n1 click No\n"),
       "line 2: time 1 is before the line above"},
      {"script waiting for an unknown scene",
       "--headless --input " + script("scene.txt", "0.5 click Yes\n+0 scene NoSuchScene\n"),
       "line 2: unknown scene 'NoSuchScene'; known scenes:"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own pair of paths, data0 with fallback0, then data1 with fallback1, so a
    // directory left by one case cannot fail the next. The counter therefore moves on only at the
    // second use.
    std::filesystem::path data = dir.path() / ("data" + std::to_string(n));
    // The data directory a run falls back to without --data-dir: it must stay untouched too.
    std::filesystem::path fallback = dir.path() / ("fallback" + std::to_string(n++));
    const std::string env = "RACER_DATA_DIR=" + fallback.string();
    // A run that is let through ends soon and fails the case, instead of running on.
    ProcessResult r = RunRacer(
        c.args + " --frames 30" + (c.ownDataDir ? "" : " --data-dir " + data.string()), env);
    // These checks are not fatal, so one failing case does not hide the ones after it.
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.what << ": " << r.out;
    EXPECT_FALSE(std::filesystem::exists(data)) << c.what << " wrote to the data directory";
    EXPECT_FALSE(std::filesystem::exists(fallback)) << c.what << " wrote to the fallback";
  }
  EXPECT_EQ(Storage::ReadFile(regularFile), "kept");
  EXPECT_TRUE(std::filesystem::is_empty(aDir));
}

// A script that clicks what a player could not: the run stops with the line that did it.
TEST(CommandLineTest, ScriptClicksOnMissingButtonsStopTheRunWithStatusTwo) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "s.txt") << "0.2 click Yes\n+0.5 click NoSuchButton\n";
  ProcessResult r = RunRacer("--headless --seconds 3 --input " + (dir.path() / "s.txt").string() +
                             " --data-dir " + (dir.path() / "data").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("line 2: click NoSuchButton: no button object has that name"),
            std::string::npos)
      << r.out;
}

// `--summary -` puts the summary on stdout, as JSON a caller can parse on its own.
TEST(CommandLineTest, SummaryDashPrintsTheSummaryOnStdout) {
  testing_support::TempDir dir;
  // With no display at all: a headless run never needs one.
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(RACER_BINARY) +
                    " --headless --scene SplashScreen --frames 5 " + "--summary - --data-dir " +
                    (dir.path() / "data").string() + " 2>/dev/null";
  // RunRacer is not used here because it merges stderr into the output, and messages there would
  // end up among the JSON.
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int rc = pclose(p);
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << out;
  size_t start = out.find('{');
  ASSERT_NE(start, std::string::npos) << out;
  // Text ahead of the first brace is tolerated, but everything after it must parse as one JSON
  // value. With exceptions turned off, bad input gives a discarded value, and the check below can
  // then print the output.
  Json summary = Json::parse(out.substr(start), nullptr, false);
  ASSERT_FALSE(summary.is_discarded()) << out;
  EXPECT_EQ(summary["scene"], "SplashScreen");
}

// A small game for whole runs: a button that counts clicks and a mover that draws random
// numbers each frame.
class Counter : public Behaviour {
 public:
  int clicks = 0;
  float drift = 0;
  void Update() override {
    // The draw comes before the key check, so each update uses exactly one random number whether
    // or not Space is pressed. Drift ends up as the sum of the draws made since the last reset.
    drift += Random::Range(0.0f, 1.0f);
    if (Input::GetKeyDown(KeyCode::Space)) drift = 0;
  }
};

// Builds one button that works and two that refuse a click for different reasons: Hidden is
// inactive, Locked is active but not interactable. The click listener and the summary section both
// hold a reference to the counter, so its object must outlive every click and every summary built.
void BuildTestScene() {
  auto& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  auto& button = GameObject::Create("Press");
  button.transform().SetParent(&canvas.transform());
  UI::Rect(button, {0, 0}, {200, 80});
  button.AddComponent<Image>();
  auto& counter = button.AddComponent<Counter>();
  button.AddComponent<Button>().onClick.AddListener([&counter] { ++counter.clicks; });
  auto& hidden = GameObject::Create("Hidden");
  hidden.transform().SetParent(&canvas.transform());
  hidden.AddComponent<Button>();
  hidden.SetActive(false);
  auto& locked = GameObject::Create("Locked");
  locked.transform().SetParent(&canvas.transform());
  locked.AddComponent<Button>().interactable = false;
  Engine::Current().GetService<RunSummary>().AddSection("counter", [&counter] {
    return Json{{"clicks", counter.clicks}, {"drift", counter.drift}};
  });
}

Json RunScripted(const std::string& script, uint64_t seed, std::string* error = nullptr) {
  // Declared before the engine so that it is destroyed after it: the directory stays in place for
  // as long as the engine lives.
  testing_support::TempDir dir;
  EngineOptions eo;
  eo.dataDirectory = dir.path();
  eo.seed = seed;
  // A fresh engine for each call, so two runs have only their script and seed in common.
  Engine e(eo);
  e.catalogue().Add("Test", BuildTestScene);
  e.StartScene("Test");
  auto parsed = ParseInputScript(script);
  InputScriptPlayer player(e, parsed.events);
  RunOptions o;
  o.seconds = 2.0;
  HeadlessDriver driver;
  RunOutcome out = RunFrames(e, o, driver, &player);
  if (error) *error = out.error;
  Json j = e.GetService<RunSummary>().Build(out.wallSeconds);
  // Real elapsed time differs from run to run and would spoil the comparison of two summaries.
  j.erase("wallSeconds");
  return j;
}

TEST(HeadlessRunTest, SameSeedAndScriptGiveTheSameSummary) {
  // The clicks fall at 0.2 and 0.5 s. Space at 1 s resets the drift, so the final value comes from
  // the draws of roughly the second half of the run.
  const std::string script = "0.2 click Press\n+0.3 click Press\n1 down Space\n1.5 up Space\n";
  Json a = RunScripted(script, 42);
  Json b = RunScripted(script, 42);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a["counter"]["clicks"], 2);
  // The 2 s are game time in steps of 1/60 s, which makes 120 frames however fast the machine is.
  EXPECT_EQ(a["frames"], 120);
  EXPECT_NE(RunScripted(script, 43)["counter"]["drift"], a["counter"]["drift"]);
}

TEST(HeadlessRunTest, ClickOnAHiddenMissingOrLockedButtonEndsTheRunWithAnError) {
  std::string error;
  RunScripted("0.1 click Hidden\n", 1, &error);
  EXPECT_EQ(error, "input script: line 1: click Hidden: the button is hidden (scene Test)");
  RunScripted("0.1 click Ghost\n", 1, &error);
  EXPECT_EQ(error,
            "input script: line 1: click Ghost: no button object has that name (scene Test)");
  RunScripted("0.1 click Locked\n", 1, &error);
  EXPECT_EQ(error, "input script: line 1: click Locked: the button is not interactable");
  // A scene line waits for that scene to become active. The run ends after its 2 s with the wait
  // still open, and that counts as an error, not as a script that finished.
  RunScripted("0.1 scene Elsewhere\n", 1, &error);
  EXPECT_EQ(error, "input script: line 1: the run ended before scene Elsewhere became active");
}

TEST(HeadlessRunTest, PointerClickReachesTheTopmostButtonUnderIt) {
  testing_support::TempDir dir;
  Engine e;
  e.catalogue().Add("Test", BuildTestScene);
  e.StartScene("Test");
  auto* counter = FindObjectOfType<Counter>();
  // A blocking panel on top of the right half of the button.
  auto& cover = GameObject::Create("Cover");
  cover.transform().SetParent(&GameObject::Find("Canvas")->transform());
  // Taking positions as centres, the button spans 540 to 740 across the screen and the panel 670
  // to 770. The click at x = 590 meets the button alone, while the one at 730 lies on both and
  // must stop at the panel, which has an image but no button of its own. One click is counted.
  UI::Rect(cover, {80, 0}, {100, 200});
  cover.AddComponent<Image>();
  e.input().QueueClickAt({640 - 50, 360});  // the button's visible left part
  e.input().QueueClickAt({640 + 90, 360});  // under the panel
  e.input().QueueClickAt({10, 10});         // nothing there
  e.Frame();
  EXPECT_EQ(counter->clicks, 1);
}

}  // namespace
