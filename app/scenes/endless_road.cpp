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
#include "race/scenery_models.h"

using namespace engine;

namespace content::endless {

namespace {

// What stands beside the road: a kind the track scenery builds, how many a side on a patch,
// how far beyond the shoulder (metres), how big, in which colours.
struct SceneryRule {
  // A null kind marks an empty slot. Scenery tests it before reading the other fields, so the rest
  // of such a rule can stay zero.
  const char* kind;
  int perSide;
  // This gap is added on top of the shoulder and the object's own footprint, so a wide object is
  // pushed further out instead of leaning over the road. Equal values give a fixed distance, as
  // the fence's 0.5 and 0.5 do.
  float nearest, farthest;
  float smallest, largest;
  std::array<Color, 3> colours;
};

// The rows of the table below are picked by number. The scene casts its EnvPatchType to int and
// RoadPatch uses that as the index, so the row order has to follow the enum's values.
struct EnvLook {
  Color ground;
  Color far;  // the distant hills or skyline
  float farHeight;
  bool skyline;  // towers rather than hills
  std::array<SceneryRule, 3> rules;
};

// Jungle, City, Bridge, NewDesert, Beach. A rule with no kind places nothing.
const std::array<EnvLook, 5> kEnvironments{{
    {{0.16f, 0.42f, 0.14f, 1},
     {0.2f, 0.36f, 0.22f, 1},
     30,
     false,
     {{{"tree",
        3,
        2,
        30,
        7,
        13,
        {{{0.13f, 0.4f, 0.12f, 1}, {0.2f, 0.48f, 0.15f, 1}, {0.1f, 0.33f, 0.1f, 1}}}},
       {"rock",
        1,
        3,
        35,
        1.5f,
        3.5f,
        {{{0.45f, 0.43f, 0.4f, 1}, {0.5f, 0.48f, 0.44f, 1}, {0.4f, 0.4f, 0.38f, 1}}}},
       {"fence",
        1,
        0.5f,
        0.5f,
        1.2f,
        1.2f,
        {{{0.45f, 0.3f, 0.18f, 1}, {0.45f, 0.3f, 0.18f, 1}, {0.45f, 0.3f, 0.18f, 1}}}}}}},
    {{0.35f, 0.35f, 0.37f, 1},
     {0.42f, 0.46f, 0.55f, 1},
     70,
     true,
     {{{"building",
        3,
        2,
        14,
        16,
        48,
        {{{0.55f, 0.58f, 0.62f, 1}, {0.62f, 0.5f, 0.42f, 1}, {0.4f, 0.42f, 0.48f, 1}}}},
       {"lamp",
        2,
        0.2f,
        0.4f,
        7,
        7,
        {{{0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}}}},
       {"tree",
        1,
        1,
        3,
        5,
        7,
        {{{0.2f, 0.45f, 0.2f, 1}, {0.18f, 0.4f, 0.16f, 1}, {0.22f, 0.5f, 0.2f, 1}}}}}}},
    {{0.12f, 0.3f, 0.55f, 1},
     {0.3f, 0.4f, 0.45f, 1},
     25,
     false,
     {{{"lamp",
        2,
        0.2f,
        0.4f,
        7,
        7,
        {{{0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 0.3f, 1}}}},
       {nullptr, 0, 0, 0, 0, 0, {}},
       {nullptr, 0, 0, 0, 0, 0, {}}}}},
    {{0.82f, 0.68f, 0.42f, 1},
     {0.72f, 0.45f, 0.3f, 1},
     35,
     false,
     {{{"cactus",
        3,
        2,
        30,
        2.5f,
        5,
        {{{0.25f, 0.5f, 0.25f, 1}, {0.3f, 0.55f, 0.28f, 1}, {0.22f, 0.45f, 0.22f, 1}}}},
       {"rock",
        2,
        3,
        35,
        1.5f,
        4,
        {{{0.7f, 0.5f, 0.32f, 1}, {0.62f, 0.44f, 0.3f, 1}, {0.75f, 0.56f, 0.38f, 1}}}},
       {"mesa",
        1,
        40,
        55,
        10,
        18,
        {{{0.72f, 0.45f, 0.3f, 1}, {0.66f, 0.4f, 0.26f, 1}, {0.7f, 0.48f, 0.32f, 1}}}}}}},
    {{0.93f, 0.86f, 0.6f, 1},
     {0.35f, 0.5f, 0.35f, 1},
     22,
     false,
     {{{"palm",
        3,
        1,
        20,
        7,
        11,
        {{{0.2f, 0.55f, 0.25f, 1}, {0.25f, 0.6f, 0.2f, 1}, {0.18f, 0.5f, 0.22f, 1}}}},
       {"hut",
        1,
        8,
        25,
        3.5f,
        4.5f,
        {{{0.85f, 0.75f, 0.55f, 1}, {0.8f, 0.5f, 0.4f, 1}, {0.6f, 0.75f, 0.8f, 1}}}},
       {"rock",
        1,
        2,
        30,
        1,
        2.5f,
        {{{0.6f, 0.58f, 0.52f, 1}, {0.55f, 0.53f, 0.5f, 1}, {0.62f, 0.6f, 0.55f, 1}}}}}}},
}};

// A small fixed sequence so every patch looks and plays differently, the same on every run.
struct Lcg {
  unsigned state;
  // Gives 0 to n - 1, so Next(15) yields 0 to 14. The result comes from the upper bits because the
  // low bits of this kind of generator repeat after short cycles. The unsigned state wraps on
  // overflow by design, and n must be above zero or the remainder divides by zero.
  int Next(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
  }
};

// The layer is set on the whole object, not just the box, and it decides what the trigger can meet
// through the collision rules set when the scene is built. The centre is an offset local to the
// object.
void TriggerBox(GameObject& go, Vector3 size, Vector3 center = Vector3::zero()) {
  go.layer = kPlayerTriggerLayer;
  auto& box = go.AddComponent<BoxCollider>();
  box.isTrigger = true;
  box.size = size;
  box.center = center;
}

// respawnAfter belongs with respawn: kHealth turns respawning off and leaves the delay at 0. The
// whole struct is copied field by field onto the Pickups component.
struct PickupKind {
  PickupType type;
  float value;
  bool respawn;
  float respawnAfter;
  bool magnet;
};

// The position is local to the patch, so the item travels along when the patch is moved. For an
// item placed at height 0.2, the trigger's centre is at 0.6 and its height is 2, so it reaches
// from -0.4 to 1.6.
GameObject& Pickup(GameObject& patch, const std::string& name, Vector3 at, const PickupKind& kind) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&patch.transform(), false);
  go.transform().SetLocalPosition(at);
  TriggerBox(go, {1.6f, 2.0f, 1.6f}, {0, 0.4f, 0});
  switch (kind.type) {
    case PickupType::Coin: {
      GameObject& coin =
          Shape(go, "Coin", {0, 0.4f, 0}, {0.8f, 0.08f, 0.8f}, {1, 0.8f, 0.1f, 1}, 1);
      // The shape is thin along its y axis. A quarter turn about x lays that axis along the road,
      // so an approaching car sees the coin's wide face.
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
  // The enum value is used directly as the index, so the clip table must keep the order of
  // PickupType. A new pickup type needs a clip there as well as a case in the switch above.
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

// The scenery of one patch: the environment's rules on both sides, then the hills (or the
// skyline) far off. Every patch of a kind shares its materials.
void Scenery(GameObject& patch, const EnvLook& env, float edge, unsigned seed) {
  // Being a function static, the cache is kept from one patch to the next and also when the scene
  // is built again.
  static track_scenery::MaterialCache materials;
  // All choices below draw from this one sequence in a fixed order. An added or removed draw
  // changes everything placed after it on the patch.
  track_scenery::SceneryRandom random(seed);
  for (const SceneryRule& rule : env.rules) {
    if (!rule.kind) continue;
    for (float side : {-1.0f, 1.0f})
      for (int i = 0; i < rule.perSide; ++i) {
        track_scenery::SceneryPlacement at;
        // The size has to be drawn first, since the footprint that keeps the object clear of the
        // road depends on it.
        at.size = random.Range(rule.smallest, rule.largest);
        float reach = track_scenery::SceneryFootprint(rule.kind, at.size);
        bool fence = std::string(rule.kind) == "fence";
        // The patch is cut into perSide equal slots with one object in each, which stops objects
        // from bunching up. With perSide 3 and i 1, z falls between 1.1/3 and 1.9/3 of the patch
        // length. A fence takes the middle of its slot, so a single one is centred on the patch.
        float z = fence ? kPatchLength * (i + 0.5f) / rule.perSide
                        : kPatchLength * (i + random.Range(0.1f, 0.9f)) / rule.perSide;
        at.position = {side * (edge + reach + random.Range(rule.nearest, rule.farthest)), 0, z};
        bool aligned = fence || std::string(rule.kind) == "lamp" ||
                       std::string(rule.kind) == "building" || std::string(rule.kind) == "hut";
        // Aligned kinds are turned to mirror each other across the road, 180 degrees on the
        // negative side and 0 on the positive. The others take a random turn, which uses one more
        // draw from the sequence.
        at.yaw = aligned ? (side < 0 ? 180.0f : 0.0f) : random.Range(0, 360);
        at.color = rule.colours[static_cast<size_t>(random.Below(3))];
        // The reach above was worked out from the drawn size, so this matches it only while the
        // fence's smallest and largest sizes are equal, as 1.2 and 1.2 are.
        if (fence) at.size = rule.smallest;
        track_scenery::BuildSceneryObject(patch, rule.kind, at, materials, random);
      }
  }
  engine::MaterialRef far = materials.Get(env.skyline ? "skyline" : "hills", env.far);
  for (float side : {-1.0f, 1.0f}) {
    // The height varies between 0.6 and 1 times farHeight, so the city's 70 gives towers of 42 to
    // 70.
    float h = env.farHeight * random.Range(0.6f, 1.0f);
    // A tower's centre is raised by half its height so that it stands on the ground. A hill's
    // centre sits at a tenth of its height, which buries the lower part of the sphere and leaves a
    // dome.
    Vector3 at{side * random.Range(95, 120), h * (env.skyline ? 0.5f : 0.1f), random.Range(20, 80)};
    GameObject& hill = GameObject::Create(env.skyline ? "Skyline" : "Hill");
    hill.transform().SetParent(&patch.transform(), false);
    hill.transform().SetLocalPosition(at);
    hill.transform().SetLocalScale(env.skyline ? Vector3{22, h, 30} : Vector3{90, h, 110});
    auto& r = hill.AddComponent<MeshRenderer>();
    r.mesh = env.skyline ? PrimitiveType::Box : PrimitiveType::Sphere;
    r.material = far;
    r.castShadows = false;
  }
}

}  // namespace

// The patch's origin is its near edge, and its contents run from z 0 to kPatchLength. The builder
// captures both numbers by value, so it can run after this call has returned. The same index and
// envType give the same patch, and envType must be 0 to 4 because the table lookup is unchecked.
Prefab RoadPatch(int index, int envType) {
  return Prefab{
      "Patch" + std::to_string(index), [index, envType](GameObject& root) {
        const EnvLook env = kEnvironments[envType];
        // Shapes are placed by their centre, so those as long as the patch are put at half its
        // length.
        const float half = kPatchLength / 2;
        float roadWidth = kLaneCount * kLaneWidth + 2;
        Shape(root, "Road", {0, -0.1f, half}, {roadWidth, 0.2f, kPatchLength},
              {0.18f, 0.18f, 0.2f, 1});
        // The count starts at 1 because each line lies on the border between a lane and the one
        // before it: five lanes need four lines. The dashes are 8 long and centred at 6, 31, 56
        // and 81, so the first covers 2 to 10.
        for (int lane = 1; lane < kLaneCount; ++lane)
          for (int dash = 0; dash < 4; ++dash)
            Shape(root, "Marking", {LaneX(lane) - kLaneWidth / 2, 0.01f, dash * 25.0f + 6},
                  {0.15f, 0.02f, 8}, {0.92f, 0.92f, 0.92f, 1});
        for (float side : {-1.0f, 1.0f}) {
          Shape(root, "Shoulder", {side * (roadWidth / 2 + 0.3f), 0.1f, half},
                {0.6f, 0.4f, kPatchLength}, {0.8f, 0.8f, 0.8f, 1});
          // The strip is 80 wide and centred 40.6 beyond the road edge, so it starts at 0.6, where
          // the shoulder ends. Its top lies at -0.1, just below the road surface at 0.
          Shape(root, "Ground", {side * (roadWidth / 2 + 40.6f), -0.15f, half},
                {80, 0.1f, kPatchLength}, env.ground);
        }
        // Solid edge lines inside the shoulders.
        for (float side : {-1.0f, 1.0f})
          Shape(root, "EdgeLine", {side * (roadWidth / 2 - 0.5f), 0.01f, half},
                {0.2f, 0.02f, kPatchLength}, {0.92f, 0.92f, 0.92f, 1});
        // Pickups have their own sequence, separate from the scenery's, so changing what stands
        // beside the road does not move the coins.
        Lcg rng{static_cast<unsigned>(index * 7919 + 17)};
        Scenery(root, env, roadWidth / 2 + 0.6f, static_cast<unsigned>(index * 131 + envType));
        if (envType == 2)  // the bridge's railings
          for (float side : {-1.0f, 1.0f})
            for (float y : {0.6f, 1.1f})
              Shape(root, "Railing", {side * (roadWidth / 2 + 0.8f), y, half},
                    {0.12f, 0.12f, kPatchLength}, {0.75f, 0.2f, 0.15f, 1});

        // The car leaving this box moves the rearmost patch to the front.
        GameObject& end = GameObject::Create("PatchEnd");
        // The box is centred on the patch's far edge and reaches half a metre to either side of
        // it. It is 4 wider than the road, so a car in an outer lane still passes through.
        end.transform().SetParent(&root.transform(), false);
        end.transform().SetLocalPosition({0, 1, kPatchLength});
        TriggerBox(end, {roadWidth + 4, 6, 1});
        end.AddComponent<PatchEndTrigger>();

        // Two rows of coins, and one special item on most patches, in lanes drawn per
        // patch. Every pickup is a trigger the physics tests each step: rows that respawn
        // rather than many more.
        for (int r = 0; r < 2; ++r) {
          int lane = rng.Next(kLaneCount);
          // Row 0 starts at 10 to 24 and row 1 at 50 to 64. Six coins 3 apart add 15, so the rows
          // end by 39 and 79: they cannot overlap, and both stop short of the special item at 88.
          float z0 = 10 + r * 40.0f + rng.Next(15);
          for (int c = 0; c < 6; ++c)
            Pickup(root, "Coin", {LaneX(lane), 0.2f, z0 + c * 3.0f}, kCoin);
        }
        // A remainder of 0 places nothing. For patches 0 to 7 this gives bolts on 1, 3 and 6,
        // magnets on 2 and 7, health on 4, and none on 0 and 5.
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
                  // The gate's origin is at road level, so the box is raised by 3 to cover heights
                  // 0 to 6, the same as the posts.
                  TriggerBox(root, {span, 6, 2}, {0, 3, 0});
                  Color gate{0.1f, 0.9f, 0.4f, 1};
                  Shape(root, "PostL", {-span / 2, 3, 0}, {0.5f, 6, 0.5f}, gate);
                  Shape(root, "PostR", {span / 2, 3, 0}, {0.5f, 6, 0.5f}, gate);
                  Shape(root, "Banner", {0, 6, 0}, {span + 0.5f, 1.2f, 0.4f}, gate);
                  // The audio source is added before the checkpoint because the checkpoint is
                  // handed its address below.
                  auto& sound = root.AddComponent<AudioSource>();
                  sound.clip = MakeClip("checkpoint", "sounds/checkpoint.wav", 0.6f);
                  auto& checkpoint = root.AddComponent<Checkpoint>();
                  checkpoint.timeToAddInSeconds = 15;
                  checkpoint.sfxPlayer = &sound;
                }};
}

}  // namespace content::endless
