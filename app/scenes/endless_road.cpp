// The endless road: treadmill patches with their pickups, end triggers and environment zones,
// and the checkpoint gate.
#include <array>
#include <string>

#include "app/scenes/endless_scene.h"
#include "endless/checkpoint.h"
#include "endless/environment_regenerator.h"
#include "endless/pickups.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"

using namespace engine;

namespace content::endless {

namespace {

struct EnvLook {
  Color ground;
  Color scenery;
  float sceneryHeight;
};

// Jungle, City, Bridge, NewDesert, Beach.
constexpr std::array<EnvLook, 5> kEnvironments{{
    {{0.16f, 0.42f, 0.14f, 1}, {0.1f, 0.32f, 0.08f, 1}, 9},
    {{0.35f, 0.35f, 0.37f, 1}, {0.55f, 0.58f, 0.62f, 1}, 26},
    {{0.12f, 0.3f, 0.55f, 1}, {0.7f, 0.2f, 0.15f, 1}, 5},
    {{0.82f, 0.68f, 0.42f, 1}, {0.7f, 0.5f, 0.3f, 1}, 4},
    {{0.93f, 0.86f, 0.6f, 1}, {0.2f, 0.55f, 0.25f, 1}, 7},
}};

// A small fixed sequence so every patch looks and plays differently, the same on every run.
struct Lcg {
  unsigned state;
  int Next(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
  }
};

void TriggerBox(GameObject& go, Vector3 size, Vector3 center = Vector3::zero()) {
  go.layer = kPlayerTriggerLayer;
  auto& box = go.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = size;
  box.center = center;
}

struct PickupKind {
  PickupType type;
  float value;
  bool respawn;
  float respawnAfter;
  bool magnet;
};

GameObject& Pickup(GameObject& patch, const std::string& name, Vector3 at, const PickupKind& kind) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&patch.transform(), false);
  go.transform().SetLocalPosition(at);
  TriggerBox(go, {1.6f, 2.0f, 1.6f}, {0, 0.4f, 0});
  switch (kind.type) {
    case PickupType::Coin: {
      GameObject& coin =
          Shape(go, "Coin", {0, 0.4f, 0}, {0.8f, 0.08f, 0.8f}, {1, 0.8f, 0.1f, 1}, 1);
      coin.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
      break;
    }
    case PickupType::BOLT:
      Shape(go, "Bolt", {0, 0.4f, 0}, {0.35f, 0.9f, 0.35f}, {0.55f, 0.6f, 0.7f, 1}, 1);
      break;
    case PickupType::MAGNET:
      Shape(go, "MagnetL", {-0.25f, 0.4f, 0}, {0.2f, 0.8f, 0.2f}, {0.85f, 0.1f, 0.1f, 1});
      Shape(go, "MagnetR", {0.25f, 0.4f, 0}, {0.2f, 0.8f, 0.2f}, {0.85f, 0.1f, 0.1f, 1});
      Shape(go, "MagnetBase", {0, 0.05f, 0}, {0.7f, 0.2f, 0.2f}, {0.85f, 0.1f, 0.1f, 1});
      break;
    case PickupType::Health:
      Shape(go, "CrossV", {0, 0.45f, 0}, {0.3f, 0.9f, 0.2f}, {0.1f, 0.85f, 0.3f, 1});
      Shape(go, "CrossH", {0, 0.45f, 0}, {0.9f, 0.3f, 0.2f}, {0.1f, 0.85f, 0.3f, 1});
      break;
  }
  auto& pickup = go.AddComponent<Pickups>();
  pickup.pickupType = kind.type;
  pickup.pickupValue = kind.value;
  pickup.respawn = kind.respawn;
  pickup.respawnAfter = kind.respawnAfter;
  pickup.attractableWithMagnet = kind.magnet;
  pickup.pickupEffect = PickupEffect();
  pickup.effectSpawnOffset = {0, 0.5f, 0};
  // One clip per kind, so a player hears what was taken.
  static const std::array<AudioClipRef, 4> clips{MakeClip("coin", "sounds/coin.wav", 0.18f),
                                                 MakeClip("bolt", "sounds/bolt.wav", 0.25f),
                                                 MakeClip("magnet", "sounds/magnet.wav", 0.5f),
                                                 MakeClip("health", "sounds/health.wav", 0.42f)};
  pickup.clip = clips[static_cast<size_t>(kind.type)];
  pickup.pitch = kind.type == PickupType::Coin ? 1.2f : 1.0f;
  pickup.sfx = "SFX";
  return go;
}

// Coins respawn so the treadmill keeps paying; the rarer items come back less often.
constexpr PickupKind kCoin{PickupType::Coin, 1, true, 10, true};
constexpr PickupKind kBolt{PickupType::BOLT, 6, true, 20, false};
constexpr PickupKind kMagnet{PickupType::MAGNET, 10, true, 45, false};
constexpr PickupKind kHealth{PickupType::Health, 1, false, 0, false};

}  // namespace

Prefab RoadPatch(int index, int envType) {
  return Prefab{
      "Patch" + std::to_string(index), [index, envType](GameObject& root) {
        const EnvLook env = kEnvironments[envType];
        const float half = kPatchLength / 2;
        float roadWidth = kLaneCount * kLaneWidth + 2;
        Shape(root, "Road", {0, -0.1f, half}, {roadWidth, 0.2f, kPatchLength},
              {0.18f, 0.18f, 0.2f, 1});
        for (int lane = 1; lane < kLaneCount; ++lane)
          for (int dash = 0; dash < 4; ++dash)
            Shape(root, "Marking", {LaneX(lane) - kLaneWidth / 2, 0.01f, dash * 25.0f + 6},
                  {0.15f, 0.02f, 8}, {0.92f, 0.92f, 0.92f, 1});
        for (float side : {-1.0f, 1.0f}) {
          Shape(root, "Shoulder", {side * (roadWidth / 2 + 0.3f), 0.1f, half},
                {0.6f, 0.4f, kPatchLength}, {0.8f, 0.8f, 0.8f, 1});
          Shape(root, "Ground", {side * (roadWidth / 2 + 40.6f), -0.15f, half},
                {80, 0.1f, kPatchLength}, env.ground);
        }
        Lcg rng{static_cast<unsigned>(index * 7919 + 17)};
        for (int i = 0; i < 6; ++i) {
          float side = (i % 2) ? 1.0f : -1.0f;
          float h = env.sceneryHeight * (0.6f + rng.Next(80) / 100.0f);
          float x = side * (roadWidth / 2 + 6 + rng.Next(25));
          Shape(root, "Scenery", {x, h / 2, 8 + i * 16.0f + rng.Next(5)}, {4, h, 4}, env.scenery);
        }

        // The car leaving this box moves the rearmost patch to the front.
        GameObject& end = GameObject::Create("PatchEnd");
        end.transform().SetParent(&root.transform(), false);
        end.transform().SetLocalPosition({0, 1, kPatchLength});
        TriggerBox(end, {roadWidth + 4, 6, 1});
        end.AddComponent<PatchEndTrigger>();

        // Two rows of coins, and one special item on most patches, in lanes drawn per
        // patch. Every pickup is a trigger the physics tests each step: rows that respawn
        // rather than many more.
        for (int r = 0; r < 2; ++r) {
          int lane = rng.Next(kLaneCount);
          float z0 = 10 + r * 40.0f + rng.Next(15);
          for (int c = 0; c < 6; ++c)
            Pickup(root, "Coin", {LaneX(lane), 0.2f, z0 + c * 3.0f}, kCoin);
        }
        int special = index % 5;
        int lane = rng.Next(kLaneCount);
        Vector3 at{LaneX(lane), 0.2f, 88};
        if (special == 1 || special == 3)
          Pickup(root, "Bolt", at, kBolt);
        else if (special == 2)
          Pickup(root, "Magnet", at, kMagnet);
        else if (special == 4)
          Pickup(root, "Health", at, kHealth);
      }};
}

Prefab CheckpointGate() {
  return Prefab{"Checkpoint", [](GameObject& root) {
                  float span = kLaneCount * kLaneWidth + 3;
                  TriggerBox(root, {span, 6, 2}, {0, 3, 0});
                  Color gate{0.1f, 0.9f, 0.4f, 1};
                  Shape(root, "PostL", {-span / 2, 3, 0}, {0.5f, 6, 0.5f}, gate);
                  Shape(root, "PostR", {span / 2, 3, 0}, {0.5f, 6, 0.5f}, gate);
                  Shape(root, "Banner", {0, 6, 0}, {span + 0.5f, 1.2f, 0.4f}, gate);
                  auto& sound = root.AddComponent<AudioSource>();
                  sound.clip = MakeClip("checkpoint", "sounds/checkpoint.wav", 0.6f);
                  auto& checkpoint = root.AddComponent<Checkpoint>();
                  checkpoint.timeToAddInSeconds = 15;
                  checkpoint.sfxPlayer = &sound;
                }};
}

}  // namespace content::endless
