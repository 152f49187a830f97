// What the game mixes, as heard: the window runs with SDL's disk audio driver, which writes
// the mix (32-bit float stereo at the mixer's rate) into a file, and the file is analysed.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/scenes/catalogue.h"
#include "endless/gameplay_controller.h"
#include "endless/pickups.h"
#include "endless/player_control.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "shell/display_settings.h"
#include "shell/game_manager.h"
#include "shell/my_ads_manager.h"
#include "shell/save_data.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;
constexpr int kRate = frontend::AudioMixer::kRate;

// The loudest sample of a stretch.
float Peak(const std::vector<float>& s, size_t from, size_t n) {
  float peak = 0;
  for (size_t i = from; i < std::min(s.size(), from + n); ++i)
    peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// The fundamental of a stretch by normalised autocorrelation: the shortest lag (30 to
// 250 Hz) that correlates nearly as well (80 %) as the best one, so a period's multiples lose.
// Two low passes at 300 Hz first, so the chimes of coins taken on the way do not count.
double PitchHz(const std::vector<float>& heard, size_t from, size_t n) {
  const double k = 1 - std::exp(-2 * 3.14159265358979 * 300 / kRate);
  std::vector<float> s(heard.begin() + static_cast<long>(from),
                       heard.begin() + static_cast<long>(from + n));
  for (int pass = 0; pass < 2; ++pass) {
    double y = s[0];
    for (float& x : s) x = static_cast<float>(y += k * (x - y));
  }
  from = 0;
  const int minLag = kRate / 250, maxLag = kRate / 30;
  const size_t span = n - static_cast<size_t>(maxLag) - 2;  // room for the last lag
  std::vector<double> r(static_cast<size_t>(maxLag) + 2, 0);
  for (int lag = minLag; lag <= maxLag + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = from; i < from + span; ++i) {
      double x = s[i], y = s[i + static_cast<size_t>(lag)];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    r[static_cast<size_t>(lag)] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
  }
  double best = *std::max_element(r.begin(), r.end());
  for (int lag = minLag + 1; lag <= maxLag; ++lag) {
    double here = r[static_cast<size_t>(lag)];
    if (here >= 0.8 * best && here >= r[static_cast<size_t>(lag) - 1] &&
        here >= r[static_cast<size_t>(lag) + 1])
      return static_cast<double>(kRate) / lag;
  }
  return 0;
}

// The power of one frequency in a stretch (Goertzel), per sample.
double PowerAt(const std::vector<float>& s, size_t from, size_t n, double hz) {
  double w = 2 * std::cos(2 * 3.14159265358979 * hz / kRate), a = 0, b = 0;
  for (size_t i = from; i < std::min(s.size(), from + n); ++i) {
    double c = s[i] + w * a - b;
    b = a;
    a = c;
  }
  return (a * a + b * b - w * a * b) / static_cast<double>(n * n);
}

class DiskAudioTest : public WindowTest {
 protected:
  DiskAudioTest() { ResetProcess(); }
  ~DiskAudioTest() override {
    ResetProcess();
    // The other window tests play to the silent driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  static void ResetProcess() {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    MyAdsManager::instance.reset();
  }

  // A paced window (so the game runs in step with the sound device) on the game's scenes,
  // its mix written to a file of the test's own.
  void OpenGame(const std::string& scene) {
    mixFile_ = dataDir() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", mixFile_.c_str(), 1);
    SceneCatalogue catalogue;
    content::RegisterScenes(catalogue);
    ASSERT_GE(catalogue.IndexOf(scene), 0) << scene;
    for (const auto& e : catalogue.entries()) engine().catalogue().Add(e.name, e.build);
    window_ = std::make_unique<frontend::GameWindow>(engine());
    frontend::WindowOptions o;
    o.paceFrames = true;
    ASSERT_TRUE(window_->Open(o)) << window_->error();
    engine().StartScene(scene);
  }
  // Mono samples written so far (the stereo channels are the same).
  size_t Written() {
    std::error_code ec;
    return static_cast<size_t>(std::filesystem::file_size(mixFile_, ec) / (2 * sizeof(float)));
  }
  // Closes the device, so the file holds all that was mixed, and reads its left channel.
  std::vector<float> Heard() {
    window_.reset();
    std::ifstream in(mixFile_, std::ios::binary);
    std::vector<float> stereo;
    float f;
    while (in.read(reinterpret_cast<char*>(&f), sizeof f)) stereo.push_back(f);
    std::vector<float> left;
    for (size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }
  PlayerControl* Car() {
    GameObject* car = GameObject::FindWithTag("Player");
    return car ? car->GetComponent<PlayerControl>() : nullptr;
  }

  std::filesystem::path mixFile_;
};

// The run's engine, alone (the music turned down to nothing), from the standstill up to
// its top speed: it sounds all the way and its pitch climbs with the speed.
TEST_F(DiskAudioTest, TheEngineSoundsAndRisesInPitchWithSpeed) {
  Restart();
  PlayerPrefs::SetFloat(display_settings::kMusicVolumeKey, 0);
  OpenGame("Endless");
  struct Mark {
    size_t sample;
    float speed;
  };
  std::vector<Mark> marks;
  for (int i = 0; i < 300; ++i) {
    Step();
    if (PlayerControl* car = Car()) marks.push_back({Written(), car->currentSpeed});
  }
  std::vector<float> heard = Heard();
  ASSERT_FALSE(marks.empty());
  ASSERT_GT(heard.size(), static_cast<size_t>(kRate * 3)) << "the disk driver wrote too little";

  // Windows a tenth of a second long, every half second of the run.
  const size_t n = 4410;
  std::vector<std::pair<float, double>> speedAndHz;
  int unclear = 0;
  for (size_t m = 10; m < marks.size(); m += 30) {
    size_t at = marks[m].sample;
    if (at + n > heard.size()) break;
    EXPECT_GT(Peak(heard, at, n), 0.05f) << "no engine heard at " << marks[m].speed << " km/h";
    double hz = PitchHz(heard, at, n);
    std::printf("engine at %6.1f km/h: %6.1f Hz\n", marks[m].speed, hz);
    // A window with no clear period (another sound on top, a late mix on a slow build)
    // says nothing about the engine's pitch; too many of them fail below.
    if (hz > 0)
      speedAndHz.push_back({marks[m].speed, hz});
    else
      ++unclear;
  }
  EXPECT_LE(unclear, 2) << "the engine's period could not be heard in most windows";
  ASSERT_GE(speedAndHz.size(), 6u);
  EXPECT_GT(speedAndHz.back().first, speedAndHz.front().first + 100) << "the car did not speed up";
  // Higher and higher: each reading at least that of the one before it (within 3 %), and
  // the fastest well above the slowest.
  for (size_t i = 1; i < speedAndHz.size(); ++i)
    EXPECT_GE(speedAndHz[i].second, speedAndHz[i - 1].second * 0.97)
        << speedAndHz[i].first << " km/h against " << speedAndHz[i - 1].first;
  EXPECT_GT(speedAndHz.back().second, speedAndHz.front().second * 1.5);
}

// A coin taken adds its chime: its two tones (1319 and 988 Hz, at the coin's pitch 1.2)
// where none was a moment before.
TEST_F(DiskAudioTest, ACoinPickupAddsItsClip) {
  Restart();
  PlayerPrefs::SetFloat(display_settings::kMusicVolumeKey, 0);
  OpenGame("Endless");
  for (int i = 0; i < 90; ++i) Step();
  PlayerControl* car = Car();
  ASSERT_TRUE(car);
  // A coin not yet taken, put in the car's path.
  Pickups* coin = nullptr;
  for (Pickups* p : FindObjectsOfType<Pickups>())
    if (p->pickupType == PickupType::Coin && !p->consumed && p->gameObject().activeInHierarchy() &&
        p->transform().position().z > car->transform().position().z + 5 &&
        (!coin || p->transform().position().z < coin->transform().position().z))
      coin = p;
  ASSERT_TRUE(coin);
  // Every pickup out of the way a moment, so that nothing chimes but this coin, later.
  for (Pickups* p : FindObjectsOfType<Pickups>())
    p->transform().SetPosition(p->transform().position() + Vector3(500, 0, 0));
  for (int i = 0; i < 20; ++i) Step();
  ASSERT_FALSE(coin->consumed);
  Vector3 at = car->transform().position() + Vector3(0, 0, 12);
  coin->transform().SetPosition({at.x, coin->transform().position().y, at.z});
  size_t before = Written(), takenAt = 0;
  for (int i = 0; i < 60 && !takenAt; ++i) {
    Step();
    if (coin->consumed) takenAt = Written();
  }
  for (int i = 0; i < 40; ++i) Step();
  std::vector<float> heard = Heard();
  ASSERT_GT(takenAt, 0u) << "the car did not take the coin";
  const size_t n = 4410;
  ASSERT_GT(heard.size(), takenAt + n);
  for (double hz : {1319 * 1.2, 988 * 1.2}) {
    double quiet = PowerAt(heard, before - n, n, hz);
    // Within half a second of the pickup: a loaded machine mixes the clip a few device
    // buffers after the frame that took the coin.
    double chime = 0;
    for (size_t at = takenAt; at + n <= heard.size() && at < takenAt + 5 * n; at += n / 2)
      chime = std::max(chime, PowerAt(heard, at, n, hz));
    std::printf("%.0f Hz: %.3g before the coin, %.3g after\n", hz, quiet, chime);
    EXPECT_GT(chime, 20 * quiet + 1e-6) << hz << " Hz";
  }
}

// The main menu's audio switch off, then a run: the engine, the music, everything silent,
// also after a pause and resume.
TEST_F(DiskAudioTest, TheAudioSwitchSilencesEverything) {
  Restart();
  OpenGame("MainMenu");
  for (int i = 0; i < 30; ++i) Step();
  for (const char* name : {"OpenSettings", "MusicOff", "CloseSettings"}) {
    GameObject* button = GameObject::Find(name);
    ASSERT_TRUE(button) << name;
    button->GetComponent<Button>()->onClick.Invoke();
    Step();
  }
  Step();
  SceneManager::LoadScene("Endless");
  for (int i = 0; i < 30; ++i) Step();
  ASSERT_TRUE(Car()) << "the run did not start";
  size_t from = Written();
  GameplayController* run = GameplayController::Instance();
  ASSERT_TRUE(run);
  for (int i = 0; i < 60; ++i) Step();
  run->PauseGame();
  Step(10);
  run->ResumeGame();
  for (int i = 0; i < 60; ++i) Step();
  size_t to = Written();
  // Switched on again, a pause and resume brings the sound back: the file does hear it.
  SaveData::Instance->UseAudio = true;
  run->PauseGame();
  Step(10);
  run->ResumeGame();
  for (int i = 0; i < 60; ++i) Step();
  size_t back = Written();
  std::vector<float> heard = Heard();
  ASSERT_GT(to, from + kRate);
  EXPECT_EQ(Peak(heard, from, to - from), 0.0f);
  EXPECT_GT(Peak(heard, back - kRate / 2, kRate / 2), 0.05f);
}

}  // namespace
}  // namespace frontend_test
