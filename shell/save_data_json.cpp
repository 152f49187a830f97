/*
 * Turns a progress record into JSON text and back. Write builds one object key by key and leaves
 * the formatting to the engine's writer. Read parses the text, then sends each known key to a
 * Reader method that checks the type, and stops at the first failure. It works on a copy that
 * replaces the caller's record only at the end, so a rejected text leaves nothing half read. Both
 * functions spell out the same keys by hand: a new field needs a line in each, or it is lost
 * between saving and loading.
 */
#include "shell/save_data_json.h"

#include <cstdint>
#include <limits>

#include "platform/json.h"

namespace save_json {

namespace {

using engine::Json;

Json Flags(const std::vector<bool>& flags) {
  Json a = Json::array();
  // The loop variable is a plain bool because std::vector<bool> yields proxy objects, and the JSON
  // array needs real booleans.
  for (bool f : flags) a.push_back(f);
  return a;
}

// Each reader checks the JSON type and converts, or names the key that is wrong.
struct Reader {
  // Refers to the caller's string, so a message set deep in a nested reader arrives there without
  // being passed up.
  std::string& error;

  // Always returns false, so a reader can report and leave in one statement. A bad "Coins" gives:
  // "Coins" is not an integer.
  bool Fail(const std::string& key, const char* expected) {
    error = "\"" + key + "\" is not " + expected;
    return false;
  }
  bool Bool(const Json& v, const std::string& key, bool& out) {
    if (!v.is_boolean()) return Fail(key, "a boolean");
    out = v.get<bool>();
    return true;
  }
  bool Int(const Json& v, const std::string& key, int& out) {
    // A number written with a fraction part, even 5.0, is a float to the parser and is refused.
    if (!v.is_number_integer()) return Fail(key, "an integer");
    // The range is checked in the number's own signedness before narrowing. 3000000000 is refused
    // here, where a plain cast would not keep its value; a huge unsigned number is never first
    // read as a signed one.
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                               : (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<int64_t>() > std::numeric_limits<int>::max()))
      return Fail(key, "a 32-bit integer");
    out = static_cast<int>(v.get<int64_t>());
    return true;
  }
  // A null string is written as "", so null reads back as "".
  bool String(const Json& v, const std::string& key, std::string& out) {
    if (v.is_null()) {
      out.clear();
      return true;
    }
    if (!v.is_string()) return Fail(key, "a string");
    out = v.get<std::string>();
    return true;
  }
  bool Flags(const Json& v, const std::string& key, std::vector<bool>& out) {
    if (!v.is_array()) return Fail(key, "an array of booleans");
    // Elements are gathered aside, so a bad one leaves `out` untouched. The length is not checked:
    // an empty array gives an empty list, and code that indexes the result must test its size.
    std::vector<bool> flags;
    for (const Json& e : v) {
      if (!e.is_boolean()) return Fail(key, "an array of booleans");
      flags.push_back(e.get<bool>());
    }
    out = std::move(flags);
    return true;
  }
  bool Players(const Json& v, const std::string& key, std::vector<PlayerStats>& out) {
    if (!v.is_array()) return Fail(key, "an array of cars");
    std::vector<PlayerStats> players;
    for (const Json& e : v) {
      if (!e.is_object()) return Fail(key, "an array of cars");
      // Missing keys keep the struct's defaults, so {"Name": "A"} reads as a locked car and {} as
      // a locked car without a name. Other keys in the entry are ignored.
      PlayerStats p;
      if (auto it = e.find("Name"); it != e.end() && !String(*it, key + ".Name", p.Name))
        return false;
      // The longer key makes the message point into the list, as in "Players.Lock" is not a
      // boolean.
      if (auto it = e.find("Lock"); it != e.end() && !Bool(*it, key + ".Lock", p.Lock))
        return false;
      players.push_back(std::move(p));
    }
    out = std::move(players);
    return true;
  }
};

}  // namespace

std::string Write(const SaveData& r, bool* replaced) {
  Json j;
  j["avatarPanelShown"] = r.avatarPanelShown;
  j["avatarIndex"] = r.avatarIndex;
  j["userName"] = r.userName;
  j["RemoveAds"] = r.RemoveAds;
  j["UnlockEverything"] = r.UnlockEverything;
  j["UnlockCars"] = r.UnlockCars;
  j["UnlockTracks"] = r.UnlockTracks;
  j["Level"] = r.Level;
  j["Coins"] = r.Coins;
  j["CarControlIndex"] = r.CarControlIndex;
  Json players = Json::array();
  for (const PlayerStats& p : r.Players)
    players.push_back(Json{{"Name", p.Name}, {"Lock", p.Lock}});
  j["Players"] = players;
  j["hashOfSaveData"] = r.hashOfSaveData;
  j["UseAudio"] = r.UseAudio;
  j["VideoAdCount"] = r.VideoAdCount;
  j["Player_Locked"] = Flags(r.Player_Locked);
  j["unlockedLevel"] = Flags(r.unlockedLevel);
  return engine::WriteJson(j, 4, replaced);
}

bool Read(const std::string& text, SaveData& record, std::string& error) {
  // The last argument turns exceptions off; malformed text comes back as a discarded value, tested
  // next.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  SaveData r = record;
  Reader read{error};
  for (auto& [key, v] : j.items()) {
    // Stays true when no branch matches, which is how unknown keys are skipped.
    bool ok = true;
    if (key == "avatarPanelShown")
      ok = read.Bool(v, key, r.avatarPanelShown);
    else if (key == "avatarIndex")
      ok = read.Int(v, key, r.avatarIndex);
    else if (key == "userName")
      ok = read.String(v, key, r.userName);
    else if (key == "RemoveAds")
      ok = read.Bool(v, key, r.RemoveAds);
    else if (key == "UnlockEverything")
      ok = read.Bool(v, key, r.UnlockEverything);
    else if (key == "UnlockCars")
      ok = read.Bool(v, key, r.UnlockCars);
    else if (key == "UnlockTracks")
      ok = read.Bool(v, key, r.UnlockTracks);
    else if (key == "Level")
      ok = read.Int(v, key, r.Level);
    else if (key == "Coins")
      ok = read.Int(v, key, r.Coins);
    else if (key == "CarControlIndex")
      ok = read.Int(v, key, r.CarControlIndex);
    else if (key == "Players")
      ok = read.Players(v, key, r.Players);
    else if (key == "hashOfSaveData")
      ok = read.String(v, key, r.hashOfSaveData);
    else if (key == "UseAudio")
      ok = read.Bool(v, key, r.UseAudio);
    else if (key == "VideoAdCount")
      ok = read.Int(v, key, r.VideoAdCount);
    else if (key == "Player_Locked")
      ok = read.Flags(v, key, r.Player_Locked);
    else if (key == "unlockedLevel")
      ok = read.Flags(v, key, r.unlockedLevel);
    // A good "Level" followed by a "Coins" holding text ends here, and the caller's record keeps
    // its old values for both.
    if (!ok) return false;
  }
  record = std::move(r);
  return true;
}

}  // namespace save_json
