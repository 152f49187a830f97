// A race track as its file describes it: the pieces of road in driving order, where the
// grid, checkpoints and speed traps sit along the loop, and the look of its environment.
// Distances are metres along the centre line from the start of the first piece; lateral
// offsets are metres to the right of the centre line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace Orn::Level {

// Numbered as the car menu numbers its environments (and so the track numbers 1 to 4).
enum class TrackEnvironment { City = 1, Desert = 2, Snow = 3, Coast = 4 };

enum class PieceKind { Straight, Curve };

struct TrackPiece {
  PieceKind kind = PieceKind::Straight;
  float length = 0;  // a straight's
  float radius = 0;  // a curve's, of the centre line
  float angle = 0;   // a curve's, degrees, 0 < angle <= 360
  float turn = 0;    // a curve's: +1 to the right, -1 to the left
  float width = 0;   // of the road surface

  float Length() const;  // of the centre line
};

// Objects set along the road on both sides (or one), every `spacing` metres give or take a
// third, `distance` metres beyond the barrier, `size` metres tall.
struct SceneryRule {
  std::string kind;
  float spacing = 40;
  float distanceMin = 4, distanceMax = 30;
  float sizeMin = 4, sizeMax = 10;
  int sides = 0;  // -1 left only, +1 right only, 0 both
  std::vector<engine::Color> colors;
};

// One object placed by hand, beside the road: `lateral` metres right of the centre line
// (negative: left) at `distance` along it.
struct Landmark {
  std::string kind;
  float distance = 0;
  float lateral = 0;
  float size = 10;
  float heading = 0;  // degrees, relative to the road there
  engine::Color color{0.75f, 0.15f, 0.12f, 1};
};

// A racing line hint: the line passes `lateral` metres right of the centre at `distance`.
struct LineHint {
  float distance = 0;
  float lateral = 0;
};

struct TrackDescription {
  std::string name;
  std::string source;  // the file it came from, for messages
  TrackEnvironment environment = TrackEnvironment::City;
  engine::Vector3 startPosition;  // where the first piece starts
  float startHeading = 0;         // degrees; 0 runs along +z, 90 along +x
  float runoff = 4;               // from the road edge to the barrier
  std::vector<TrackPiece> pieces;

  float startLine = 0;           // the start/finish line
  int sectors = 3;               // checklines: the start line and sectors - 1 more
  int checkpoints = 6;           // evenly spaced; the last on the start line
  std::vector<float> speedTraps;
  // The race on it: the time trial's target lap (s; 0 for none given) and the pace of its
  // own opponents, 0 the easiest to 1 the hardest.
  float targetLap = 0;
  float aiPace = 0.5f;

  float pathSpacing = 6;  // between racing-line nodes
  float lineMargin = 2;   // the line keeps this far inside the road edges
  int lineSmoothing = 150;
  std::vector<LineHint> lineHints;

  struct Colors {
    engine::Color road, line, kerb, kerbAlt, barrier, ground, far;
  } colors;
  bool sea = false;  // beyond the ground lies water (far colour), not more land

  std::string skyMaterial;
  engine::Color skyColor;
  bool fog = true;
  engine::Color fogColor;
  float fogStart = 100, fogEnd = 700;
  engine::Color sunColor = engine::Color::white();
  float sunIntensity = 1;
  float sunPitch = 50, sunYaw = -30;  // degrees
  engine::Color ambient;

  unsigned scenerySeed = 1;
  std::vector<SceneryRule> scenery;
  std::vector<Landmark> landmarks;
};

struct ParsedTrack {
  std::optional<TrackDescription> track;
  std::string error;  // why it was refused, when it was
};

// Reads a track file's text; `source` names it in the description. Only the form is checked
// here (fields, types, ranges): whether the pieces make a loop is the layout's business.
ParsedTrack ParseTrackDescription(std::string_view text, const std::string& source);

// "city", "desert", "snow", "coast".
const char* EnvironmentName(TrackEnvironment environment);

}  // namespace Orn::Level
