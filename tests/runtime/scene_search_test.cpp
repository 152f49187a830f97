// Scene searches answer with the first object, in creation order, that qualifies: ones turned
// off or already destroyed are passed over, and a later match never wins over an earlier one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lifecycle_recorder.h"
#include "platform/engine.h"
#include "support/world.h"

namespace {

using namespace engine;

using runtime_test::Recorder;

class SceneSearchTest : public testing_support::WorldTest {
 protected:
  // Four look-alike objects, each a root "car" with a child "body" tagged "Player" holding a
  // Recorder: the first turned off, the second destroyed this frame, the last two live.
  std::vector<GameObject*> MakeCars() {
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 4; ++i) {
      auto& car = GameObject::Create("car");
      auto& body = GameObject::Create("body");
      body.transform().SetParent(&car.transform());
      body.tag = "Player";
      body.AddComponent<Recorder>();
      bodies.push_back(&body);
    }
    bodies[0]->SetActive(false);
    // Both marked at once: a child is marked only when its root's destruction is swept.
    engine().Destroy(&bodies[1]->transform().parent()->gameObject(), 0);
    engine().Destroy(bodies[1], 0);
    return bodies;
  }
};

TEST_F(SceneSearchTest, TheFirstLiveMatchInCreationOrderIsFound) {
  std::vector<GameObject*> bodies = MakeCars();
  struct Search {
    const char* name;
    std::function<GameObject*()> find;
  };
  const Search searches[] = {
      {"by tag", [] { return GameObject::FindWithTag("Player"); }},
      {"by name", [] { return GameObject::Find("body"); }},
      {"by path", [] { return GameObject::Find("car/body"); }},
      {"by type",
       [] {
         Recorder* r = FindObjectOfType<Recorder>();
         return r ? &r->gameObject() : nullptr;
       }},
  };
  for (const Search& s : searches) EXPECT_EQ(s.find(), bodies[2]) << s.name;
  // Counting the ones turned off, the first is found again.
  Recorder* any = FindObjectOfType<Recorder>(true);
  EXPECT_EQ(any ? &any->gameObject() : nullptr, bodies[0]);
  for (GameObject* body : {bodies[2], bodies[3]}) body->SetActive(false);
  for (const Search& s : searches) EXPECT_EQ(s.find(), nullptr) << s.name << ", none left on";
}

}  // namespace
