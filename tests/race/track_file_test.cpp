// Track files that cannot make a track are refused with an error naming the file and saying
// why; each broken case below is the good square loop changed in one place.
#include <gtest/gtest.h>

#include "platform/storage.h"
#include "track_fixture.h"

namespace race_test {
namespace {

// Loads track files and checks what comes back: a layout for the good loop, none for a broken or
// missing file, with the reason in the log. BrokenFiles makes its cases from SquareLoop's text,
// largely through Edit, which replaces the first match only and fails the test if there is none,
// so a case cannot quietly stay unbroken. Write puts a text on disk, LoadTrack reads it back, and
// the tests then look at the shared log.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no '" << from << "' to change";
    return text;
  }
  return text.replace(at, from.size(), to);
}

// The same text as SquareLoop's default first curve, so passing it unchanged keeps the good loop
// while a case sets the extra text. It becomes the loop's second piece, hence "piece 2" in the
// errors.
const std::string kCurve = R"({"type": "curve", "radius": 30, "angle": 90, "turn": "right"})";

struct Broken {
  const char* name;
  std::string text;
  const char* reason;  // part of the logged error after "refused: "
};

// Two cases leave the loop open in different ways: an angle of 80 makes the bends add up to 350
// degrees, while a radius of 40 still turns through 360 but ends 10 m out in both x and z. The
// hint at lateral 9 misses a road that reaches 5 m to each side. A reason may stop early, as "(at
// 48." does, because only the start of the logged line is compared.
std::vector<Broken> BrokenFiles() {
  const std::string good = SquareLoop();
  return {
      {"not_json", good.substr(0, good.size() / 2), "not JSON"},
      {"not_an_object", "[1, 2, 3]", "not a track"},
      {"no_pieces", Edit(good, R"("pieces": [)", R"("parts": [)"), "'pieces' is missing"},
      {"no_environment", Edit(good, R"("environment": "city",)", ""), "'environment' is missing"},
      {"unknown_environment", Edit(good, R"("city")", R"("moon")"),
       "'environment' must be city, desert, snow or coast"},
      {"curve_without_radius", SquareLoop(R"({"type": "curve", "angle": 90, "turn": "right"})"),
       "piece 2: 'radius' is missing"},
      {"unknown_piece", SquareLoop(R"({"type": "spiral", "radius": 30})"),
       "piece 2: 'type' must be \"straight\" or \"curve\""},
      {"turn_neither_way", SquareLoop(Edit(kCurve, "right", "up")),
       "piece 2: 'turn' must be \"left\" or \"right\""},
      {"negative_length", Edit(good, R"("length": 100)", R"("length": -100)"),
       "piece 1: 'length' must lie between"},
      {"curve_too_tight", SquareLoop(Edit(kCurve, "30", "8")), "piece 2: a curve of radius 8"},
      {"heading_does_not_close", SquareLoop(Edit(kCurve, "90,", "80,")),
       "the loop does not close"},
      {"position_does_not_close", SquareLoop(Edit(kCurve, "30", "40")),
       "the loop does not close"},
      {"runs_into_itself",
       R"({"name": "Twice", "environment": "snow", "width": 10, "pieces": [
           {"type": "curve", "radius": 60, "angle": 360, "turn": "left"},
           {"type": "curve", "radius": 60, "angle": 360, "turn": "left"}]})",
       "the road runs into itself"},
      {"start_line_beyond_the_loop", Edit(good, R"("startLine": 60)", R"("startLine": 5000)"),
       "the start line at 5000.0 m lies beyond"},
      {"racing_line_off_the_road",
       SquareLoop(kCurve, R"( "racingLine": {"hints": [[50, 9]]},)"),
       "racing line node 8 (at 48."},
      {"landmark_on_the_road",
       SquareLoop(kCurve,
                  R"( "scenery": {"landmarks": [{"kind": "hut", "distance": 40, "lateral": 2}]},)"),
       "landmark 1 (hut) stands on the road or its barriers"},
      {"landmark_reaching_the_road",
       SquareLoop(kCurve, R"( "scenery": {"landmarks": [
           {"kind": "grandstand", "distance": 40, "lateral": -10, "size": 10}]},)"),
       "landmark 1 (grandstand) reaches onto the road or its barriers"},
      {"unknown_scenery",
       SquareLoop(kCurve, R"( "scenery": {"rules": [{"kind": "volcano", "spacing": 50}]},)"),
       "scenery rule 1: no scenery of kind \"volcano\""},
      {"colour_by_name", SquareLoop(kCurve, R"( "colors": {"road": "grey"},)"),
       "colors 'road' must be a colour"},
      {"fog_ends_before_it_starts",
       SquareLoop(kCurve, R"( "fog": {"start": 300, "end": 100},)"),
       "fog: 'end' must lie beyond 'start'"},
  };
}

class TrackFileTest : public testing_support::WorldTest {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::path path = dataDir() / (name + ".json");
    // EXPECT, because gtest's ASSERT cannot be used in a function that returns a value; the path
    // is returned even if the write failed.
    EXPECT_TRUE(engine::Storage::ReplaceFile(path, text));
    return path;
  }
};

TEST_F(TrackFileTest, TheGoodLoopLoads) {
  std::optional<Orn::Level::TrackLayout> layout =
      track_builder::LoadTrack(Write("square", SquareLoop()));
  ASSERT_TRUE(layout);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
  EXPECT_NEAR(layout->length(), 400 + 60 * engine::Mathf::PI, 0.01f);
  EXPECT_EQ(layout->description().name, "Square");
}

TEST_F(TrackFileTest, BrokenFilesAreRefusedByName) {
  for (const Broken& b : BrokenFiles()) {
    // The cases share one log, so without this the count below would include errors from earlier
    // cases.
    log_.Clear();
    std::filesystem::path path = Write(b.name, b.text);
    EXPECT_FALSE(track_builder::LoadTrack(path)) << b.name;
    const std::string expected = "Track file " + path.string() + " refused: " + b.reason;
    // This must stop the test on a mismatch: with no lines logged, back() below would be
    // undefined.
    ASSERT_EQ(log_.Count(engine::LogLevel::Error), 1) << b.name;
    const engine::LogLine& line = log_.lines().back();
    EXPECT_EQ(line.level, engine::LogLevel::Error) << b.name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(line.text.rfind(expected, 0), 0u) << b.name << ": " << line.text;
  }
}

TEST_F(TrackFileTest, AMissingFileIsNamed) {
  std::filesystem::path path = dataDir() / "nowhere.json";
  EXPECT_FALSE(track_builder::LoadTrack(path));
  EXPECT_TRUE(log_.Contains("Track file " + path.string() + " cannot be read",
                            engine::LogLevel::Error));
}

// A number out of range, or a file the builder refuses, still gives the race a track.
TEST_F(TrackFileTest, TrackTemplateFallsBackToTrackOne) {
  engine::GameObject& root = engine::Instantiate(track_builder::TrackPrefab(7));
  EXPECT_TRUE(log_.Contains("Track number 7 is not one of 1 to 4: building track 1",
                            engine::LogLevel::Error));
  auto* data = root.GetComponent<TrackData>();
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->SpawnPointContainer);
  // Track 1's grid, not an empty one.
  auto one = track_builder::LoadTrack(ShippedTrack(1));
  ASSERT_TRUE(one);
  float lateral = 0;
  // GridSlot hands the sideways offset back separately, so the slot's real place is the pose's
  // position plus right() times lateral.
  auto pole = one->GridSlot(0, &lateral);
  EXPECT_LT(engine::Vector3::Distance(data->SpawnPointContainer->GetChild(0)->position(),
                                      pole.position + pole.right() * lateral),
            1e-3f);
}

}  // namespace
}  // namespace race_test
