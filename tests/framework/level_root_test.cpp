#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "platform/physics.h"
#include "platform/render.h"
#include "support/world.h"
#include "track/level_cell.h"
#include "track/level_object.h"
#include "track/level_root.h"

namespace {

using Orn::Level::LevelCell;
using Orn::Level::LevelObject;
using Orn::Level::LevelRoot;
using Orn::Level::MovableLevelObject;
using Orn::Math::OrnBounds;
using Orn::Math::OrnVector3;

// A 1024 x 1024 level: leaves (level 4) are 64 m squares.
class LevelRootTest : public testing_support::WorldTest {
 protected:
  LevelRootTest() {
    rootObject = &engine::GameObject::Create("Level");
    root = &rootObject->AddComponent<LevelRoot>();
    root->worldBoundsMin = {0, -10, 0};
    root->worldBoundsMax = {1024, 10, 1024};
  }
  template <class T = LevelObject>
  T& Add(const std::string& name, const std::string& category, int mask,
         engine::Vector3 position = {}) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetParent(&rootObject->transform());
    go.transform().SetPosition(position);
    T& obj = go.AddComponent<T>();
    obj.category = category;
    obj.layersMask = mask;
    return obj;
  }
  static int Depth(const LevelCell* c) {
    int d = 0;
    for (; c->Parent(); c = c->Parent()) ++d;
    return d;
  }
  std::vector<std::string> Names(const std::vector<LevelObject*>& objs) {
    std::vector<std::string> out;
    for (auto* o : objs) out.push_back(o->name());
    return out;
  }

  // The quadrants (0: low x low z, 1: high x low z, 2: high x high z, 3: low x high z) leading
  // from the root of the 1024 x 1024 level down to the cell that holds `b`: the deepest of
  // the four levels below the root whose box holds it (strictly above the minimum).
  static std::vector<int> CellPath(const OrnBounds& b) {
    std::vector<int> path;
    float x0 = 0, z0 = 0, size = 1024;
    for (int level = 0; level < 4; ++level) {
      size /= 2;
      bool found = false;
      for (int q = 0; q < 4 && !found; ++q) {
        float cx = x0 + (q == 1 || q == 2 ? size : 0), cz = z0 + (q >= 2 ? size : 0);
        if (cx < b.min.x && cz < b.min.z && -10 < b.min.y && cx + size >= b.max.x &&
            cz + size >= b.max.z && 10 >= b.max.y) {
          path.push_back(q);
          x0 = cx;
          z0 = cz;
          found = true;
        }
      }
      if (!found) break;
    }
    return path;
  }

  engine::GameObject* rootObject;
  LevelRoot* root;
};

TEST_F(LevelRootTest, TreeHasFiveLevelsInQuadrantOrder) {
  EXPECT_TRUE(root->Query(OrnBounds({0, 0, 0}, {1024, 0, 1024})).empty());  // before Initialize
  root->Initialize();
  const LevelCell* c = root->RootCell();
  ASSERT_EQ(c->Children().size(), 4u);
  EXPECT_EQ(c->Children()[0]->Bounds().Center(), OrnVector3(256, 0, 256));
  EXPECT_EQ(c->Children()[1]->Bounds().Center(), OrnVector3(768, 0, 256));
  EXPECT_EQ(c->Children()[2]->Bounds().Center(), OrnVector3(768, 0, 768));
  EXPECT_EQ(c->Children()[3]->Bounds().Center(), OrnVector3(256, 0, 768));
  EXPECT_EQ(c->Children()[0]->Bounds().Size(), OrnVector3(512, 20, 512));
  int depth = 0;
  for (; !c->Children().empty(); c = c->Children()[0].get()) ++depth;
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(c->Bounds().Size(), OrnVector3(64, 20, 64));
}

// Objects in cells at every depth and in every quadrant, filed out of order: a query returns
// each cell's own objects in the order they were filed, then its children's, quadrant by
// quadrant.
TEST_F(LevelRootTest, QueryReturnsCellsDepthFirstInQuadrantOrder) {
  struct Placed {
    const char* name;
    OrnBounds bounds;
  };
  const Placed placed[] = {
      // in the order they are filed
      {"q2leaf", OrnBounds({900, 0, 900}, {910, 0, 910})},
      {"q0c3", OrnBounds({10, 0, 300}, {20, 0, 310})},
      {"q0leafFiledFirst", OrnBounds({30, 0, 30}, {40, 0, 40})},
      {"q3leaf", OrnBounds({100, 0, 900}, {110, 0, 910})},
      {"q0c2", OrnBounds({300, 0, 300}, {310, 0, 310})},
      {"root", OrnBounds({500, 0, 500}, {520, 0, 520})},  // across the centre
      {"q0", OrnBounds({250, 0, 250}, {260, 0, 260})},    // across the centre of quadrant 0
      {"q1leaf", OrnBounds({600, 0, 100}, {610, 0, 110})},
      {"q0c1", OrnBounds({300, 0, 10}, {310, 0, 20})},
      {"q0leafFiledLast", OrnBounds({10, 0, 10}, {20, 0, 20})},
  };
  std::vector<LevelObject*> objs;
  for (const Placed& p : placed) objs.push_back(&Add(p.name, "c", 1));
  root->Initialize();
  for (size_t i = 0; i < objs.size(); ++i) objs[i]->SetBounds(placed[i].bounds);

  const std::vector<std::string> expected{
      "root", "q0",   "q0leafFiledFirst", "q0leafFiledLast", "q0c1",
      "q0c2", "q0c3", "q1leaf",           "q2leaf",          "q3leaf"};
  EXPECT_EQ(Names(root->Query(OrnBounds({0, -10, 0}, {1024, 10, 1024}))), expected);
  EXPECT_EQ(Names(root->Query(std::string("c"))), expected);
  // A box over part of the level keeps the same order among what it finds.
  EXPECT_EQ(Names(root->Query(OrnBounds({0, -1, 0}, {590, 1, 590}))),
            (std::vector<std::string>{"root", "q0", "q0leafFiledFirst", "q0leafFiledLast", "q0c1",
                                      "q0c2", "q0c3"}));
}

TEST_F(LevelRootTest, ContainmentIsStrictOnTheMinimumFaceOnly) {
  auto& onMin = Add("onMin", "c", 1);
  auto& onMax = Add("onMax", "c", 1);
  root->Initialize();
  // Leaf [64,128] x [64,128]: a box starting on its minimum face stays in the parent.
  onMin.SetBounds(OrnBounds({64, -1, 70}, {70, 1, 80}));
  onMax.SetBounds(OrnBounds({100, -1, 100}, {128, 1, 128}));
  EXPECT_EQ(Depth(onMin.Cell()), 3);
  EXPECT_EQ(Depth(onMax.Cell()), 4);
  EXPECT_EQ(onMax.Cell()->Bounds().min, OrnVector3(64, -10, 64));
}

TEST_F(LevelRootTest, QueryEdgeCases) {
  auto& a = Add("a", "tokens", 1);
  auto& b = Add("b", "cars", 2);
  auto& outside = Add("outside", "tokens", 1);
  root->Initialize();
  a.SetBounds(OrnBounds({10, 0, 10}, {20, 0, 20}));
  b.SetBounds(OrnBounds({20, 0, 20}, {30, 0, 30}));
  outside.SetBounds(OrnBounds({1000, 0, 1000}, {1100, 0, 1100}));  // sticks out: root cell
  EXPECT_EQ(outside.Cell(), root->RootCell());

  // A point query finds boxes containing the point, faces included.
  OrnBounds point({20, 0, 20}, {20, 0, 20});
  EXPECT_EQ(Names(root->Query(point)), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Names(root->Query(point, "cars")), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Names(root->Query(point, 1)), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(root->Query(point, "nobody").empty());
  EXPECT_TRUE(root->Query(point, 4).empty());

  // A box holding the whole world tests no bounds: the object reaching beyond it is returned.
  OrnBounds world({-1, -11, -1}, {1050, 11, 1050});
  EXPECT_EQ(Names(root->Query(world, "tokens")), (std::vector<std::string>{"outside", "a"}));
  EXPECT_EQ(Names(root->Query(std::string("tokens"))), (std::vector<std::string>{"outside", "a"}));
  EXPECT_EQ(Names(root->Query(2)), (std::vector<std::string>{"b"}));
}

TEST_F(LevelRootTest, CategoryAndMaskChangesUpdateEveryAncestor) {
  auto& a = Add("a", "old", 1);
  root->Initialize();
  a.SetBounds(OrnBounds({10, 0, 10}, {20, 0, 20}));
  ASSERT_EQ(Depth(a.Cell()), 4);
  a.SetCategory("new");
  a.SetLayersMask(8);
  for (const LevelCell* c = a.Cell(); c; c = c->Parent()) {
    EXPECT_EQ(c->GetNumObjectsOfCategory("old"), 0);
    EXPECT_EQ(c->GetNumObjectsOfCategory("new"), 1);
    EXPECT_EQ(c->GetNumObjectsWithMask(1), 0);
    EXPECT_EQ(c->GetNumObjectsWithMask(8), 1);
  }
  EXPECT_EQ(Names(root->Query(std::string("new"))), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(root->Query(std::string("old")).empty());
  EXPECT_EQ(Names(root->Query(8)), (std::vector<std::string>{"a"}));
}

TEST_F(LevelRootTest, InitialisationMessagesAndDestroyedObjectsLeaveTheIndex) {
  std::vector<std::string> calls;
  for (std::string n : {"x", "y"}) {
    auto& obj = Add(n, "c", 1, {float(n == "x" ? 100 : 300), 0, 100});
    obj.OnMessage("OnInit", [&calls, n] { calls.push_back("init " + n); });
    obj.OnMessage("OnPostInit", [&calls, n] { calls.push_back("post " + n); });
  }
  auto& hidden = Add("hidden", "c", 1, {500, 0, 500});
  hidden.gameObject().SetActive(false);
  root->Initialize();
  EXPECT_EQ(calls, (std::vector<std::string>{"init x", "init y", "post x", "post y"}));
  EXPECT_EQ(Names(root->Query(std::string("c"))), (std::vector<std::string>{"x", "y", "hidden"}));

  engine::Destroy(&hidden.gameObject());
  Frames(1);
  EXPECT_EQ(Names(root->Query(std::string("c"))), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(root->RootCell()->GetNumObjectsOfCategory("c"), 2);
}

TEST_F(LevelRootTest, RendererBoundsAndMovableRefiling) {
  auto& car = Add<MovableLevelObject>("car", "cars", 1, {60, 0, 10});
  auto& r = car.gameObject().AddComponent<engine::MeshRenderer>();
  r.mesh = engine::PrimitiveType::Box;
  car.transform().SetLocalScale({2, 2, 2});
  root->Initialize();
  EXPECT_EQ(car.Bounds().min, OrnVector3(59, -1, 9));
  EXPECT_EQ(car.Bounds().max, OrnVector3(61, 1, 11));
  LevelCell* first = car.Cell();
  EXPECT_EQ(first->Bounds().min, OrnVector3(0, -10, 0));

  car.transform().SetPosition({70, 0, 10});  // into the neighbouring leaf
  Frames(1);
  EXPECT_NE(car.Cell(), first);
  EXPECT_EQ(car.Cell()->Bounds().min, OrnVector3(64, -10, 0));
  EXPECT_EQ(first->GetNumObjectsOfCategory("cars"), 0);
  EXPECT_EQ(root->RootCell()->GetNumObjectsOfCategory("cars"), 1);
  EXPECT_EQ(car.PrevLocalToWorld().GetPosition(), OrnVector3(60, 0, 10));
  EXPECT_EQ(car.LocalToWorld().GetPosition(), OrnVector3(70, 0, 10));
  Frames(1);
  EXPECT_EQ(car.PrevLocalToWorld().GetPosition(), OrnVector3(70, 0, 10));
}

TEST_F(LevelRootTest, ColliderBoundsServeWhenThereIsNoRenderer) {
  auto& gate = Add("gate", "gates", 1, {100, 0, 100});
  auto& box = gate.gameObject().AddComponent<engine::BoxCollider>();
  box.size = {4, 2, 6};
  auto& marker = Add("marker", "gates", 1, {200, 0, 200});
  root->Initialize();
  EXPECT_EQ(gate.Bounds().min, OrnVector3(98, -1, 97));
  EXPECT_EQ(gate.Bounds().max, OrnVector3(102, 1, 103));
  EXPECT_EQ(marker.Bounds().min, marker.Bounds().max);  // neither: a point
}

TEST_F(LevelRootTest, LayersGetSuccessiveBits) {
  Orn::Level::Layers layers;
  EXPECT_EQ(layers.Register("road"), 1);
  EXPECT_EQ(layers.Register("cars"), 2);
  EXPECT_EQ(layers.Register("props"), 4);
  EXPECT_TRUE(layers.Exist("cars"));
  EXPECT_FALSE(layers.Exist("sky"));
  EXPECT_EQ(layers.Count(), 3);
  EXPECT_EQ(layers[2], "props");
}

// Property: on random objects, queries return exactly the brute-force matches, in
// depth-first cell order.
TEST_F(LevelRootTest, QueryMatchesBruteForceOnRandomBoxes) {
  std::mt19937 rng(20261223);
  std::uniform_real_distribution<float> pos(0.01f, 1000.0f), size(0.0f, 40.0f), ext(0.0f, 300.0f);
  const std::vector<std::string> cats{"tokens", "cars", "props", ""};
  std::vector<LevelObject*> objs;
  for (int i = 0; i < 600; ++i)
    objs.push_back(&Add("o" + std::to_string(i), cats[rng() % cats.size()], int(rng() % 16)));
  root->Initialize();
  for (auto* o : objs) {
    OrnVector3 mn(pos(rng), -5 + float(rng() % 5), pos(rng));
    OrnVector3 mx = OrnVector3::Min(mn + OrnVector3(size(rng), 1, size(rng)), {1023, 9, 1023});
    o->SetBounds(OrnBounds(mn, mx));
  }
  // The expected order, worked out from the geometry alone: depth-first over the quadrants
  // is the lexicographic order of the quadrant paths down to each object's cell, and within
  // a cell objects keep the order they were filed in, which here is their index.
  std::map<LevelObject*, std::pair<std::vector<int>, size_t>> orderKeys;
  for (size_t i = 0; i < objs.size(); ++i) orderKeys[objs[i]] = {CellPath(objs[i]->Bounds()), i};
  auto orderKey = [&](LevelObject* o) { return orderKeys.at(o); };
  int nonEmpty = 0;
  for (int q = 0; q < 3000; ++q) {
    OrnVector3 mn(pos(rng) - 20, -10, pos(rng) - 20);
    OrnBounds box(mn, mn + OrnVector3(ext(rng), float(rng() % 20), ext(rng)));
    std::optional<std::string> cat;
    if (rng() % 2) cat = cats[rng() % cats.size()];
    int mask = rng() % 2 ? -1 : int(rng() % 16);
    std::vector<LevelObject*> expected;
    for (auto* o : objs)
      if ((mask == -1 || (o->LayersMask() & mask)) && (!cat || o->Category() == *cat) &&
          box.Intersects(o->Bounds()))
        expected.push_back(o);
    std::sort(expected.begin(), expected.end(),
              [&](LevelObject* a, LevelObject* b) { return orderKey(a) < orderKey(b); });
    ASSERT_EQ(root->Query(box, cat, mask), expected) << "query " << q;
    nonEmpty += !expected.empty();
  }
  EXPECT_GT(nonEmpty, 1000);  // the property was exercised, not vacuous
}

}  // namespace
