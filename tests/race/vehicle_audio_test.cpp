// A car's engine, skid and impact sounds follow what the car does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kits/vehicle/vehicle_audio.h"
#include "race/vehicle_fixture.h"

namespace {

using namespace engine;
using namespace vehicle_test;
using VehicleSounds = VehicleWorld;

// Drives a car and checks its sounds: engine pitch and volume against the revs, the skid against
// sliding, and impact knocks against the speed of contact. Looping sounds are read straight from
// their sources while the car is stepped. Knocks are brief, so OneShots counts them afterwards in
// the listener's record of plays, matching the source by name.
int OneShots(const std::string& source) {
  int n = 0;
  for (const AudioPlay& p : AudioListener::plays()) n += p.oneShot && p.source == source;
  return n;
}

TEST_F(VehicleSounds, TheEngineRisesWithTheRevsAndTheSkidPlaysWhileSliding) {
  Ground();
  auto& car = GarageCar(0, {0, 0, -800});
  auto* audio = car.GetComponent<vehicle::VehicleAudio>();
  Settle();
  AudioSource* engineSound = audio->engineSource();
  ASSERT_TRUE(engineSound->isPlaying());
  EXPECT_EQ(engineSound->clip->name, "engine");
  float idle = engineSound->pitch;
  EXPECT_NEAR(idle, audio->idlePitch, 0.01f);
  car.input.throttle = 1;
  float highest = 0;
  while (car.speedKmh() < 80) {
    Steps(1);
    // The pitch can drop again when the gearbox changes up, so the peak is kept, not the value at
    // 80 km/h.
    highest = std::max(highest, engineSound->pitch);
  }
  EXPECT_GT(highest, idle + 0.8f);
  EXPECT_GT(engineSound->volume, audio->idleVolume);
  EXPECT_FALSE(audio->skidSource()->isPlaying());
  // A pull of the handbrake in a turn: the tyres slide and the skid is heard, then stops.
  car.input = {0, 0, 0.7f, 1};
  Steps(20);
  EXPECT_TRUE(audio->skidSource()->isPlaying());
  EXPECT_GT(audio->skidSource()->volume, 0.3f);
  car.input = {0, 1, 0, 0};
  Steps(300);
  EXPECT_FALSE(audio->skidSource()->isPlaying());
}

TEST_F(VehicleSounds, HardContactsKnockSoftOnesDoNot) {
  struct Case {
    float speedKmh;
    float startZ;  // the wall's face is at 39.5, the car's nose 1.9 ahead of it
    int knocks;
  };
  const Case cases[] = {{60, 0, 1}, {3, 36.6f, 0}};
  for (const Case& c : cases) {
    Restart();
    Ground();
    auto& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({0, 1, 40});
    wall.AddComponent<BoxCollider>().size = {20, 2, 1};
    auto& car = GarageCar(2, {0, 0, c.startZ});
    auto& body = *car.GetComponent<Rigidbody>();
    Settle();
    body.SetVelocity({0, 0, c.speedKmh / 3.6f});
    car.input.throttle = 0.4f;
    Cruise cruise{c.speedKmh / 3.6f};
    int s = 0;
    // Contact comes at 39.5 - 1.9 = 37.6, so the loop lets go 5 cm before it and the steps that
    // follow carry the car into the wall. Even at 3 km/h, about 0.83 m/s, that gap takes well
    // under a tenth of a second.
    for (; s < 800 && car.transform().position().z < 37.55f; ++s) {
      cruise.Apply(car);
      Steps(1);
    }
    ASSERT_LT(s, 800) << "never reached the wall";
    Steps(50);
    EXPECT_EQ(OneShots(car.gameObject().name + "ImpactSound"), c.knocks) << c.speedKmh << " km/h";
  }
}

}  // namespace
