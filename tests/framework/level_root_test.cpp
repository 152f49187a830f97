#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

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
  // Preorder index of every cell, for the expected order.
  std::map<const LevelCell*, int> preorder;
  std::vector<const LevelCell*> stack{root->RootCell()};
  while (!stack.empty()) {
    const LevelCell* c = stack.back();
    stack.pop_back();
    preorder[c] = int(preorder.size());
    for (auto it = c->Children().rbegin(); it != c->Children().rend(); ++it)
      stack.push_back(it->get());
  }
  auto orderKey = [&](LevelObject* o) {
    const auto& list = o->Cell()->Objects();
    return std::pair(preorder[o->Cell()],
                     int(std::find(list.begin(), list.end(), o) - list.begin()));
  };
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
