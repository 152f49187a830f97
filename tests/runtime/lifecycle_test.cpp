// The order of callbacks within and across frames, destruction and scene changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifecycle_recorder.h"
#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "support/world.h"

namespace {

using namespace engine;

using runtime_test::Recorder;

class LifecycleTest : public testing_support::WorldTest {
 protected:
  // The recorders write here through a pointer. Clearing it between steps leaves just the calls
  // made since.
  std::vector<std::string> calls;
};

TEST_F(LifecycleTest, CallbackOrderAcrossFramesDestructionAndSceneChange) {
  engine().catalogue().Add("First", [&] {
    auto& go = GameObject::Create("a");
    auto& r = go.AddComponent<Recorder>();
    // Fields set by the builder are in place before Awake.
    r.calls = &calls;
    r.id = "a";
  });
  engine().catalogue().Add("Second", [&] {
    auto& r = GameObject::Create("b").AddComponent<Recorder>();
    r.calls = &calls;
    r.id = "b";
  });
  ASSERT_TRUE(engine().StartScene("First"));
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  calls.clear();
  // One frame of 1/50 s holds exactly one fixed step of 0.02 s.
  engine().Frame(0.02);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

  calls.clear();
  engine().Frame(0.01);  // half a fixed step: no FixedUpdate this frame
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));

  calls.clear();
  GameObject* a = GameObject::Find("a");
  ASSERT_NE(a, nullptr);
  // Switching takes effect inside the calls, with no frame in between, and does not repeat Awake
  // or Start.
  a->SetActive(false);
  a->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));

  calls.clear();
  SceneManager::LoadScene("Second");
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "First");  // replaced at the end of the frame
  // The 0.01 s left from the earlier short frame plus this 0.01 s makes one fixed step of 0.02 s,
  // so FixedUpdate runs again.
  engine().Frame(0.01);
  // The old scene gets its whole frame before it is torn down, and the new one wakes within the
  // same Frame call. b.Start is left for the next frame.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                      "a.OnDestroy", "b.Awake", "b.OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Second");
  EXPECT_EQ(GameObject::Find("a"), nullptr);

  calls.clear();
  // 0.005 s is a quarter of a fixed step and nothing is carried over, so b starts and updates
  // without a FixedUpdate.
  engine().Frame(0.005);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationAndDisabledBehavioursDoNotStart) {
  auto& go = GameObject::Create("x");
  // Deactivated before the recorder is added, so Awake is held back and calls and id can be filled
  // in afterwards without losing a call.
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>();
  r.calls = &calls;
  r.id = "x";
  engine().Frame();
  EXPECT_TRUE(calls.empty());
  go.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));

  calls.clear();
  // Disabled before its first frame: OnDisable is recorded, but Start stays pending until the
  // behaviour is enabled again.
  r.SetEnabled(false);
  engine().Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"x.OnDisable"}));
  r.SetEnabled(true);
  // One millisecond is too short here to bring on a fixed step, so the expected list has no
  // FixedUpdate.
  engine().Frame(0.001);
  EXPECT_EQ(calls, (std::vector<std::string>{"x.OnDisable", "x.OnEnable", "x.Start", "x.Update",
                                             "x.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNullAfter) {
  auto& go = GameObject::Create("doomed");
  auto& child = GameObject::Create("child");
  // Only the parent is passed to Destroy, so childRef reading null shows that children and their
  // components go with it.
  child.transform().SetParent(&go.transform());
  auto& r = child.AddComponent<Recorder>();
  Ref<GameObject> ref(go);
  Ref<Recorder> childRef(r);

  Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  engine().Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);

  // A new object never reads as the old one, whatever memory it takes.
  auto& fresh = GameObject::Create("doomed");
  EXPECT_NE(ref.get(), &fresh);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  auto& go = GameObject::Create("later");
  Ref<GameObject> ref(go);
  // 20 frames of 1/60 s give 0.33 s, and the 60 frames at time scale 0 add nothing. The last 12
  // add 0.2 s, which makes 0.53 s and passes the 0.5 s delay.
  Destroy(go, 0.5f);
  engine().RunFrames(20);  // 0.33 s
  EXPECT_TRUE(ref);
  engine().time().timeScale = 0;
  engine().RunFrames(60);
  EXPECT_TRUE(ref);
  engine().time().timeScale = 1;
  engine().RunFrames(12);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DontDestroyOnLoadKeepsTheRootAcrossScenes) {
  engine().catalogue().Add("One", [] {
    auto& keep = GameObject::Create("keeper");
    // kid is not passed to DontDestroyOnLoad itself; it survives because its root does.
    GameObject::Create("kid").transform().SetParent(&keep.transform());
    DontDestroyOnLoad(keep);
    GameObject::Create("plain");
  });
  engine().catalogue().Add("Two", [] {});
  engine().StartScene("One");
  engine().LoadScene("Two");
  engine().Frame();
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_NE(GameObject::Find("kid"), nullptr);
  EXPECT_EQ(GameObject::Find("plain"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneLogsAnErrorAndKeepsTheCurrentOne) {
  engine().catalogue().Add("Only", [] { GameObject::Create("here"); });
  engine().StartScene("Only");
  SceneManager::LoadScene("Nowhere");
  engine().Frame();
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Only");
  EXPECT_NE(GameObject::Find("here"), nullptr);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

TEST_F(LifecycleTest, AsyncLoadRisesToNinetyPercentThenActivatesOnALaterFrame) {
  engine().catalogue().Add("From", [] {});
  engine().catalogue().Add("To", [] { GameObject::Create("arrived"); });
  engine().StartScene("From");
  auto op = SceneManager::LoadSceneAsync("To");
  ASSERT_TRUE(op);
  // Set before the first frame, so the load cannot finish by itself and has to stop at 0.9.
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    engine().Frame();
    progress.push_back(op->progress());
  }
  ASSERT_GE(progress.size(), 3u);
  EXPECT_LT(progress[0], progress[1]);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "From");

  op->allowSceneActivation = true;
  engine().Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "To");
  EXPECT_NE(GameObject::Find("arrived"), nullptr);
}

TEST_F(LifecycleTest, FindsByNameTagTypeAndComponentsOnChildrenAndParents) {
  auto& root = GameObject::Create("root");
  auto& mid = GameObject::Create("mid");
  auto& leaf = GameObject::Create("leaf");
  mid.transform().SetParent(&root.transform());
  leaf.transform().SetParent(&mid.transform());
  leaf.tag = "Player";
  auto& r = leaf.AddComponent<Recorder>();
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &r);
  // The search begins on the object itself, so leaf's own Transform is found before those of mid
  // and root.
  EXPECT_EQ(leaf.GetComponentInParent<Transform>(), &leaf.transform());
  EXPECT_EQ(GameObject::FindWithTag("Player"), &leaf);
  EXPECT_EQ(GameObject::Find("root/mid/leaf"), &leaf);
  // A path given to a transform starts below it, so root is left out here, unlike in the
  // GameObject::Find above.
  EXPECT_EQ(root.transform().Find("mid/leaf"), &leaf.transform());
  EXPECT_EQ(FindObjectOfType<Recorder>(), &r);
  // leaf's own flag is untouched, but an inactive parent makes it inactive too. The searches then
  // skip it unless true is passed to include inactive objects.
  mid.SetActive(false);
  EXPECT_EQ(GameObject::Find("leaf"), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &r);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), &r);
}

TEST_F(LifecycleTest, InstantiatePlacesTheTemplateAndWakesItAfterTheBuilder) {
  Prefab car{"Car", [&](GameObject& root) {
               // An Awake run inside AddComponent would find no list and go unrecorded, so the two
               // calls checked below show that waking waits for the builder.
               auto& r = root.AddComponent<Recorder>();
               r.calls = &calls;
               r.id = "car";
               auto& wheel = GameObject::Create("Wheel");
               wheel.transform().SetParent(&root.transform(), false);
               wheel.transform().SetLocalPosition({1, 0, 0});
             }};
  GameObject& made = Instantiate(car, {0, 0, 10}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(made.name, "Car(Clone)");
  EXPECT_EQ(calls, (std::vector<std::string>{"car.Awake", "car.OnEnable"}));
  Transform* wheel = made.transform().Find("Wheel");
  ASSERT_NE(wheel, nullptr);
  // Turned a quarter right, the wheel's local +x points along world -z.
  EXPECT_NEAR(wheel->position().x, 0.0f, 1e-4f);
  // The root's z of 10 plus the turned offset of -1 gives 9.
  EXPECT_NEAR(wheel->position().z, 9.0f, 1e-4f);
}

}  // namespace
