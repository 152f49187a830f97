// The game itself, headless, from the consent screen through the car menu to a free race of
// each type with two opponents and the autopilot (the scripts in scripts/races): each race
// ends in Complete or KnockedOut with places 1 to 3 each given once and its type's rule in
// the summary; the same seed gives the same race; without the autopilot the player ends last.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/json.h"
#include "platform/storage.h"
#include "support/world.h"

namespace {

using engine::Json;

Json RunScript(const std::string& type, bool autopilot, const std::filesystem::path& dir,
               const std::string& tag) {
  std::filesystem::path data = dir / ("D" + tag);
  std::filesystem::path out = dir / ("summary" + tag + ".json");
  std::filesystem::path log = dir / ("out" + tag + ".txt");
  std::string cmd = std::string(RACER_BINARY) + " --headless" + (autopilot ? " --autopilot" : "") +
                    " --input " + RACER_SOURCE_DIR + "/scripts/races/free_" + type +
                    ".txt --seconds 500 --seed 7 --data-dir " + data.string() + " --summary " +
                    out.string() + " > " + log.string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0)
      << type << ": " << engine::Storage::ReadFile(log.string()).value_or("");
  Json j = Json::parse(engine::Storage::ReadFile(out.string()).value_or("{}"), nullptr, false);
  EXPECT_EQ(j["errors"], 0) << type;
  EXPECT_EQ(j["scene"], "Track01") << type;
  return j["race"];
}

// Racers by place.
std::vector<Json> ByPlace(const Json& race) {
  std::vector<Json> racers(race["racers"].begin(), race["racers"].end());
  std::sort(racers.begin(), racers.end(), [](const Json& a, const Json& b) {
    return a["position"].get<int>() < b["position"].get<int>();
  });
  return racers;
}

TEST(RaceTypesRunTest, EachTypeFromTheCarMenuEndsByItsRule) {
  testing_support::TempDir dir;
  const char* types[] = {"Circuit",     "LapKnockout", "TimeTrial", "SpeedTrap",
                         "Checkpoints", "Elimination", "Drift"};
  for (const char* type : types) {
    Json race = RunScript(type, true, dir.path(), type);
    SCOPED_TRACE(std::string(type) + ": " + race.dump());
    EXPECT_EQ(race["type"], type);
    EXPECT_EQ(race["opponents"], 2);
    EXPECT_TRUE(race["state"] == "Complete" || race["state"] == "KnockedOut");
    std::vector<Json> placed = ByPlace(race);
    ASSERT_EQ(placed.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(placed[k]["position"], k + 1);
    const Json& rule = race["rule"];
    const std::string t = type;
    if (t == "Circuit" || t == "Checkpoints" || t == "Elimination") {
      // The finishing order.
      for (int k = 0; k + 1 < 3; ++k) {
        if (!placed[k + 1]["finishTime"].is_null()) {
          EXPECT_LT(placed[k]["finishTime"].get<double>(),
                    placed[k + 1]["finishTime"].get<double>());
        }
      }
    }
    if (t == "LapKnockout") {
      EXPECT_EQ(rule["knockouts"].size(), 2u);
      EXPECT_EQ(race["laps"], 2) << "a lap per opponent";
      EXPECT_TRUE(placed[1]["knockedOut"] && placed[2]["knockedOut"]);
    }
    if (t == "Elimination") {
      EXPECT_EQ(rule["eliminations"].size(), 2u);
      EXPECT_TRUE(placed[1]["knockedOut"] && placed[2]["knockedOut"]);
    }
    if (t == "TimeTrial") {
      EXPECT_TRUE(rule["targetTime"].is_number());
      EXPECT_EQ(rule["beaten"], race["result"] == "ended");
      if (rule["beaten"] == true) {
        EXPECT_EQ(race["rank"], 1);
      }
    }
    if (t == "Checkpoints") {
      EXPECT_GT(rule["extensions"].get<int>(), 0);
    }
    if (t == "SpeedTrap" || t == "Drift") {
      for (int k = 0; k + 1 < 3; ++k)
        EXPECT_GE(placed[k]["score"].get<double>(), placed[k + 1]["score"].get<double>());
      EXPECT_GT(placed[0]["score"].get<double>(), 0);
    }
    // The player's result and its place agree.
    for (const Json& r : placed) {
      if (r["player"] == true && race["result"] == "ended" && t != "TimeTrial") {
        EXPECT_EQ(race["rank"], r["position"]);
      }
    }
  }
  // The same seed, the same race.
  EXPECT_EQ(RunScript("Elimination", true, dir.path(), "again"),
            RunScript("Elimination", true, dir.path(), "again2"));
}

TEST(RaceTypesRunTest, WithoutTheAutopilotThePlayerEndsLast) {
  testing_support::TempDir dir;
  Json race = RunScript("Circuit", false, dir.path(), "idle");
  EXPECT_EQ(race["state"], "Complete") << race.dump();
  EXPECT_EQ(race["rank"], 3) << race.dump();
  EXPECT_EQ(race["result"], "ended");
}

}  // namespace
