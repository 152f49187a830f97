// Track files for the tests: the shipped circuits, and a small loop that each broken case
// changes in one place.
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine.h"
#include "platform/scene.h"
#include "race/track_builder.h"
#include "support/world.h"
#include "track/track_file.h"

namespace race_test {

inline std::filesystem::path ShippedTrack(int number) {
  return std::filesystem::path(RACER_SOURCE_DIR) / "assets" / "tracks" /
         ("track" + std::to_string(number) + ".json");
}

// A rounded square, clockwise: four 100 m straights joined by right-hand quarter circles of
// radius 30 m, 10 m wide. Its loop is 400 + 60 pi metres long.
inline std::string SquareLoop(const std::string& firstCurve =
                                  R"({"type": "curve", "radius": 30, "angle": 90, "turn": "right"})",
                              const std::string& extra = "") {
  const std::string curve = R"({"type": "curve", "radius": 30, "angle": 90, "turn": "right"})";
  const std::string straight = R"({"type": "straight", "length": 100})";
  return R"({"name": "Square", "environment": "city", "width": 10, "runoff": 3,
    "startLine": 60, "speedTraps": [90],)" +
         extra + R"( "pieces": [)" + straight + "," + firstCurve + "," + straight + "," + curve +
         "," + straight + "," + curve + "," + straight + "," + curve + "]}";
}

inline Orn::Level::TrackLayout LayOrDie(const std::string& text) {
  Orn::Level::TrackLayoutResult r = Orn::Level::LayTrack(text, "test");
  if (!r.layout) {
    ADD_FAILURE() << r.error;
    std::abort();
  }
  return std::move(*r.layout);
}

// A scene holding one built track.
class TrackSceneTest : public testing_support::WorldTest {
 protected:
  engine::GameObject& BuildTrack(const Orn::Level::TrackLayout& layout) {
    engine().BeginBuild();
    engine::GameObject& root = engine::GameObject::Create("Track");
    track_builder::Build(root, layout);
    engine().EndBuild();
    return root;
  }
};

}  // namespace race_test
