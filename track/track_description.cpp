/*
 * Parses a track file in JSON into a TrackDescription, or into one error message.
 * ParseTrackDescription sets the order: name and environment first, then the environment's look as
 * defaults, then the fields that may replace them, with ReadPiece, ReadLook and ReadScenery taking
 * the larger blocks. They share one Reader, which checks type and range and remembers the first
 * problem; once it holds an error, its reads change nothing. The code can therefore run on after a
 * failure and test for it at the end, where a half-filled description is dropped.
 */
#include "track/track_description.h"

#include <cmath>
#include <cstdlib>

#include "platform/json.h"

namespace Orn::Level {

using engine::Color;
using engine::Json;

namespace {

// Default colours of one environment, under the name that files use for it.
struct EnvironmentLook {
  const char* name;
  TrackDescription::Colors colors;
  Color sky, fog, ambient;
};

Color Hex(const char* h) { return Color::FromHex(h); }

// What a file leaves out takes its environment's look.
const EnvironmentLook& Look(TrackEnvironment e) {
  // Built on the first call and kept, so the references handed out stay valid. The rows must stand
  // in the order of the enum's values.
  static const EnvironmentLook looks[4] = {
      {"city",
       {Hex("#38383c"), Hex("#e8e8e8"), Hex("#c02020"), Hex("#eeeeee"), Hex("#9c9ca0"),
        Hex("#5c6066"), Hex("#50545a")},
       Hex("#9db7d6"), Hex("#a9b8c8"), Hex("#6a6a72")},
      {"desert",
       {Hex("#4a4440"), Hex("#f0e8d0"), Hex("#c03018"), Hex("#f0f0f0"), Hex("#b8a890"),
        Hex("#d2b078"), Hex("#c8a46c")},
       Hex("#8fc0ea"), Hex("#e6d2ae"), Hex("#7a6a5a")},
      {"snow",
       {Hex("#3c4048"), Hex("#f0f0f0"), Hex("#2050c0"), Hex("#f4f4f4"), Hex("#c8ccd4"),
        Hex("#eef2f6"), Hex("#e4eaf0")},
       Hex("#c4d2e2"), Hex("#dfe6ee"), Hex("#8a94a4")},
      {"coast",
       {Hex("#404044"), Hex("#f4f4f4"), Hex("#d02828"), Hex("#f4f4f4"), Hex("#d8d8d0"),
        Hex("#e2d4a4"), Hex("#2a7aa8")},
       Hex("#78b4e8"), Hex("#b8d4e8"), Hex("#6e7480")},
  };
  // Values count from 1, so 1 picks row 0; callers must pass 1 to 4.
  return looks[static_cast<int>(e) - 1];
}

// Reads one object's fields; the first problem found is kept and later reads are skipped.
class Reader {
 public:
  // Empty means no error so far, so a message must not be empty.
  std::string error;

  bool ok() const { return error.empty(); }
  void Fail(const std::string& where, const std::string& what) {
    if (ok()) error = where.empty() ? what : where + ": " + what;
  }

  // A number in [lo, hi]; `required` ones must be there, others keep `out`.
  void Number(const Json& obj, const char* key, float& out, float lo, float hi, bool required,
              const std::string& where) {
    if (!ok()) return;
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(where, std::string("'") + key + "' is missing");
      return;
    }
    if (!it->is_number()) return Fail(where, std::string("'") + key + "' must be a number");
    // Compared as a double before narrowing, so a value such as 1e300 fails here rather than
    // overflow the float. On failure `out` keeps its old value.
    double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
      return Fail(where, std::string("'") + key + "' must lie between " + Short(lo) + " and " +
                             Short(hi));
    out = static_cast<float>(v);
  }
  void Integer(const Json& obj, const char* key, int& out, int lo, int hi,
               const std::string& where) {
    // Starts from the present value, so a missing key gives it back unchanged. Number checks the
    // range, then 2.5 is turned down because its floor is 2.
    float v = static_cast<float>(out);
    Number(obj, key, v, static_cast<float>(lo), static_cast<float>(hi), false, where);
    if (ok() && obj.contains(key) && v != std::floor(v))
      Fail(where, std::string("'") + key + "' must be a whole number");
    out = static_cast<int>(v);
  }
  void String(const Json& obj, const char* key, std::string& out, bool required,
              const std::string& where) {
    if (!ok()) return;
    auto it = obj.find(key);
    if (it == obj.end()) {
      if (required) Fail(where, std::string("'") + key + "' is missing");
      return;
    }
    // An empty text counts as wrong, so a required string is not empty once it has been read.
    if (!it->is_string() || it->get<std::string>().empty())
      return Fail(where, std::string("'") + key + "' must be a text");
    out = it->get<std::string>();
  }
  void ColorField(const Json& obj, const char* key, Color& out, const std::string& where) {
    // A missing key leaves the default; it must be ruled out here, as a lookup in a const object
    // cannot add it.
    if (!ok() || !obj.contains(key)) return;
    ParseColor(obj[key], out, where + (where.empty() ? "" : " ") + "'" + key + "'");
  }
  void ParseColor(const Json& v, Color& out, const std::string& what) {
    if (!ok()) return;
    if (!v.is_string() || !IsHexColor(v.get<std::string>()))
      return Fail("", what + " must be a colour such as \"#a0b0c0\"");
    out = Color::FromHex(v.get<std::string>());
  }
  // A [min, max] pair, or one number for both.
  void Range(const Json& obj, const char* key, float& lo, float& hi, float limit,
             const std::string& where) {
    if (!ok() || !obj.contains(key)) return;
    const Json& v = obj[key];
    if (v.is_number()) {
      // A single 5 sets both ends to 5. The key is known to exist, so `required` changes nothing
      // here.
      Number(obj, key, lo, 0, limit, true, where);
      hi = lo;
      return;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      return Fail(where, std::string("'") + key + "' must be a number or a [min, max] pair");
    lo = v[0].get<float>();
    hi = v[1].get<float>();
    // [3, 5] passes and [5, 3] fails. In this negated form a NaN would fail too, as its
    // comparisons are false.
    if (!(lo >= 0 && lo <= hi && hi <= limit))
      Fail(where, std::string("'") + key + "' must rise from 0 or more to at most " + Short(limit));
  }
  // Null stands for an absent key, a wrong type or an earlier error, so callers just skip the
  // block. The pointer leads into `obj` and lasts only as long as the document does.
  const Json* Object(const Json& obj, const char* key, const std::string& where) {
    if (!ok() || !obj.contains(key)) return nullptr;
    if (!obj[key].is_object()) {
      Fail(where, std::string("'") + key + "' must be an object");
      return nullptr;
    }
    return &obj[key];
  }

 private:
  static bool IsHexColor(const std::string& s) {
    // A hash with six or eight hex digits.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    for (size_t i = 1; i < s.size(); ++i)
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
  }
  static std::string Short(float v) {
    std::string s = std::to_string(v);
    // to_string writes six decimals, so 0.500000 becomes 0.5. For 40.000000 the trimming stops at
    // the point, which keeps the zero of 40, and the next line removes the point.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
};

void ReadPiece(Reader& r, const Json& p, float defaultWidth, TrackPiece& piece, int index) {
  const std::string where = "piece " + std::to_string(index + 1);
  if (!p.is_object()) return r.Fail(where, "must be an object");
  std::string type;
  r.String(p, "type", type, true, where);
  if (!r.ok()) return;
  piece.width = defaultWidth;
  // Without a track-wide width, passed as 0, a piece must state its own.
  r.Number(p, "width", piece.width, 4, 40, defaultWidth <= 0, where);
  if (type == "straight") {
    piece.kind = PieceKind::Straight;
    r.Number(p, "length", piece.length, 1, 5000, true, where);
  } else if (type == "curve") {
    piece.kind = PieceKind::Curve;
    r.Number(p, "radius", piece.radius, 1, 5000, true, where);
    // The angle is positive here; the direction is kept apart in `turn`.
    r.Number(p, "angle", piece.angle, 1, 360, true, where);
    std::string turn;
    r.String(p, "turn", turn, true, where);
    if (!r.ok()) return;
    if (turn != "left" && turn != "right")
      return r.Fail(where, "'turn' must be \"left\" or \"right\"");
    // Right is +1 here, the opposite sign to Token::curveDir, where +1 turns left.
    piece.turn = turn == "right" ? 1.0f : -1.0f;
  } else {
    r.Fail(where, "'type' must be \"straight\" or \"curve\", not \"" + type + "\"");
  }
}

void ReadScenery(Reader& r, const Json& s, TrackDescription& t) {
  int seed = static_cast<int>(t.scenerySeed);
  r.Integer(s, "seed", seed, 0, 1 << 30, "scenery");
  // The range starts at 0, so a seed from the file cannot wrap in this cast.
  t.scenerySeed = static_cast<unsigned>(seed);
  if (s.contains("rules")) {
    if (!s["rules"].is_array()) return r.Fail("scenery", "'rules' must be a list");
    for (size_t i = 0; i < s["rules"].size() && r.ok(); ++i) {
      const Json& j = s["rules"][i];
      const std::string where = "scenery rule " + std::to_string(i + 1);
      if (!j.is_object()) return r.Fail(where, "must be an object");
      SceneryRule rule;
      r.String(j, "kind", rule.kind, true, where);
      r.Number(j, "spacing", rule.spacing, 2, 2000, false, where);
      r.Range(j, "distance", rule.distanceMin, rule.distanceMax, 2000, where);
      r.Range(j, "size", rule.sizeMin, rule.sizeMax, 500, where);
      std::string side = "both";
      r.String(j, "side", side, false, where);
      if (r.ok() && side != "both" && side != "left" && side != "right")
        r.Fail(where, "'side' must be \"left\", \"right\" or \"both\"");
      // An absent side keeps "both", which becomes 0; left is -1 and right is 1.
      rule.sides = side == "left" ? -1 : side == "right" ? 1 : 0;
      if (j.contains("colors")) {
        if (!j["colors"].is_array()) return r.Fail(where, "'colors' must be a list");
        for (const Json& c : j["colors"]) {
          Color color;
          r.ParseColor(c, color, where + " colour");
          rule.colors.push_back(color);
        }
      }
      // A rule with an error is still added, but the loop then ends and the caller drops the whole
      // description.
      t.scenery.push_back(std::move(rule));
    }
  }
  if (s.contains("landmarks")) {
    if (!s["landmarks"].is_array()) return r.Fail("scenery", "'landmarks' must be a list");
    for (size_t i = 0; i < s["landmarks"].size() && r.ok(); ++i) {
      const Json& j = s["landmarks"][i];
      const std::string where = "landmark " + std::to_string(i + 1);
      if (!j.is_object()) return r.Fail(where, "must be an object");
      Landmark m;
      r.String(j, "kind", m.kind, true, where);
      r.Number(j, "distance", m.distance, 0, 1e5f, true, where);
      r.Number(j, "lateral", m.lateral, -2000, 2000, true, where);
      r.Number(j, "size", m.size, 1, 500, false, where);
      r.Number(j, "heading", m.heading, -360, 360, false, where);
      r.ColorField(j, "color", m.color, where);
      t.landmarks.push_back(std::move(m));
    }
  }
}

// Must run after the environment's look has been copied in, because fields that the file omits
// keep what `t` holds.
void ReadLook(Reader& r, const Json& j, TrackDescription& t) {
  if (const Json* c = r.Object(j, "colors", "")) {
    auto& k = t.colors;
    // Naming the pair type on the first entry lets the braces of the rest convert to it. The field
    // pointers lead into t.colors, so ColorField writes in place.
    for (auto [key, field] : {std::pair{"road", &k.road}, {"line", &k.line}, {"kerb", &k.kerb},
                              {"kerbAlt", &k.kerbAlt}, {"barrier", &k.barrier},
                              {"ground", &k.ground}, {"far", &k.far}})
      r.ColorField(*c, key, *field, "colors");
  }
  if (j.contains("sea")) {
    if (!j["sea"].is_boolean()) return r.Fail("", "'sea' must be true or false");
    t.sea = j["sea"].get<bool>();
  }
  if (const Json* sky = r.Object(j, "sky", "")) {
    r.String(*sky, "material", t.skyMaterial, false, "sky");
    r.ColorField(*sky, "color", t.skyColor, "sky");
  }
  if (const Json* fog = r.Object(j, "fog", "")) {
    if (fog->contains("enabled")) {
      if (!(*fog)["enabled"].is_boolean()) return r.Fail("fog", "'enabled' must be true or false");
      t.fog = (*fog)["enabled"].get<bool>();
    }
    r.ColorField(*fog, "color", t.fogColor, "fog");
    r.Number(*fog, "start", t.fogStart, 0, 1e5f, false, "fog");
    r.Number(*fog, "end", t.fogEnd, 1, 1e5f, false, "fog");
    // Compared after both reads, so a file that gives only 'start' is held against the default
    // end.
    if (r.ok() && t.fogEnd <= t.fogStart) r.Fail("fog", "'end' must lie beyond 'start'");
  }
  if (const Json* lights = r.Object(j, "lights", "")) {
    if (const Json* sun = r.Object(*lights, "sun", "lights")) {
      r.ColorField(*sun, "color", t.sunColor, "sun");
      r.Number(*sun, "intensity", t.sunIntensity, 0, 8, false, "sun");
      r.Number(*sun, "pitch", t.sunPitch, 0, 90, false, "sun");
      r.Number(*sun, "yaw", t.sunYaw, -360, 360, false, "sun");
    }
    r.ColorField(*lights, "ambient", t.ambient, "lights");
  }
}

}  // namespace

float TrackPiece::Length() const {
  // A curve of radius 100 through 90 degrees measures about 157.1 m.
  return kind == PieceKind::Straight ? length : radius * angle * engine::Mathf::Deg2Rad;
}

const char* EnvironmentName(TrackEnvironment environment) {
  return Look(environment).name;
}

// The result holds either a track or an error, not both: `track` is set in the last step only.
// `source` is just stored.
ParsedTrack ParseTrackDescription(std::string_view text, const std::string& source) {
  ParsedTrack out;
  Json j;
  try {
    j = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    out.error = "not JSON (at byte " + std::to_string(e.byte) + ")";
    return out;
  }
  if (!j.is_object()) {
    out.error = "not a track: the file must hold one JSON object";
    return out;
  }
  Reader r;
  TrackDescription t;
  t.source = source;
  r.String(j, "name", t.name, true, "");
  std::string env;
  r.String(j, "environment", env, true, "");
  if (r.ok()) {
    bool known = false;
    // A new environment needs the look table, this bound and the message below changed together.
    for (int e = 1; e <= 4; ++e)
      if (env == Look(static_cast<TrackEnvironment>(e)).name) {
        t.environment = static_cast<TrackEnvironment>(e);
        known = true;
      }
    if (!known) r.Fail("", "'environment' must be city, desert, snow or coast, not \"" + env + "\"");
  }
  // The look has to be in place before the colour, sky and fog fields are read, or it would
  // overwrite what the file says.
  if (r.ok()) {
    const EnvironmentLook& look = Look(t.environment);
    t.colors = look.colors;
    t.skyColor = look.sky;
    t.fogColor = look.fog;
    t.ambient = look.ambient;
  }
  if (const Json* start = r.Object(j, "start", "")) {
    if (start->contains("position")) {
      const Json& p = (*start)["position"];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        r.Fail("start", "'position' must be an [x, z] pair");
      else
        t.startPosition = {p[0].get<float>(), 0, p[1].get<float>()};
    }
    r.Number(*start, "heading", t.startHeading, -360, 360, false, "start");
  }
  // 0 means not given: the allowed range starts at 4, so a real width cannot be mistaken for it.
  float width = 0;
  r.Number(j, "width", width, 4, 40, false, "");
  r.Number(j, "runoff", t.runoff, 0, 50, false, "");
  // The Reader has no helper for lists of objects, so this direct read tests ok() itself.
  if (r.ok()) {
    if (!j.contains("pieces")) r.Fail("", "'pieces' is missing");
    else if (!j["pieces"].is_array() || j["pieces"].empty())
      r.Fail("", "'pieces' must be a list of at least one piece");
  }
  if (r.ok())
    for (size_t i = 0; i < j["pieces"].size() && r.ok(); ++i) {
      TrackPiece piece;
      ReadPiece(r, j["pieces"][i], width, piece, static_cast<int>(i));
      t.pieces.push_back(piece);
    }

  r.Number(j, "startLine", t.startLine, 0, 1e5f, false, "");
  r.Integer(j, "sectors", t.sectors, 1, 16, "");
  r.Integer(j, "checkpoints", t.checkpoints, 1, 64, "");
  if (r.ok() && j.contains("speedTraps")) {
    if (!j["speedTraps"].is_array()) r.Fail("", "'speedTraps' must be a list of distances");
    else
      for (const Json& d : j["speedTraps"]) {
        if (!d.is_number() || d.get<double>() < 0) {
          r.Fail("", "'speedTraps' must be a list of distances");
          break;
        }
        // Distances keep the order of the file and are not compared with the length of the track.
        t.speedTraps.push_back(d.get<float>());
      }
  }
  if (const Json* line = r.Object(j, "racingLine", "")) {
    r.Number(*line, "spacing", t.pathSpacing, 2, 20, false, "racingLine");
    r.Number(*line, "margin", t.lineMargin, 0, 20, false, "racingLine");
    r.Integer(*line, "smoothing", t.lineSmoothing, 0, 2000, "racingLine");
    if (r.ok() && line->contains("hints")) {
      const Json& hints = (*line)["hints"];
      if (!hints.is_array()) r.Fail("racingLine", "'hints' must be a list of [distance, lateral]");
      else
        for (const Json& h : hints) {
          if (!h.is_array() || h.size() != 2 || !h[0].is_number() || !h[1].is_number()) {
            r.Fail("racingLine", "'hints' must be a list of [distance, lateral]");
            break;
          }
          t.lineHints.push_back({h[0].get<float>(), h[1].get<float>()});
        }
    }
  }
  if (const Json* race = r.Object(j, "race", "")) {
    r.Number(*race, "targetLap", t.targetLap, 1, 3600, false, "race");
    r.Number(*race, "aiPace", t.aiPace, 0, 1, false, "race");
  }
  // After an error ReadLook is skipped by this test, and ReadScenery because Object then gives
  // null.
  if (r.ok()) ReadLook(r, j, t);
  if (const Json* s = r.Object(j, "scenery", "")) ReadScenery(r, *s, t);

  // The one final check for the reads above; `t` is dropped with whatever it had gathered.
  if (!r.ok()) {
    out.error = r.error;
    return out;
  }
  out.track = std::move(t);
  return out;
}

}  // namespace Orn::Level
