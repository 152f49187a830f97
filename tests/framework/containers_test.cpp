/*
 * Exercises the small shared building blocks: assertions, a list whose links live in its nodes,
 * the per-type manager lookup, data paths, a read-only dictionary view and the search through
 * parents. Nodes and managers are components on real objects in a test world, so the tests can
 * also cover what happens when an owner is destroyed or switched off. After destroying something
 * they let a frame pass before looking again.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/asserts.h"
#include "core/core_utils.h"
#include "core/intrusive_list.h"
#include "core/manager.h"
#include "core/read_only_dictionary.h"
#include "support/world.h"

namespace {

using Orn::Core::Asserts;
using Orn::Core::CoreUtils;

class Node : public IntrusiveListNode<Node> {};
class Solo : public Manager<Solo> {};

class ContainersTest : public testing_support::WorldTest {
 protected:
  Node& MakeNode(const std::string& name) {
    return engine::GameObject::Create(name).AddComponent<Node>();
  }
  // Walks the forward links alone; the tests check the backward links on the nodes themselves.
  std::vector<std::string> Names(const Orn::Core::IntrusiveList<Node>& list) {
    std::vector<std::string> out;
    for (Node& n : list) out.push_back(n.name());
    return out;
  }
};

TEST_F(ContainersTest, AssertReportsCallerFileAndLineOnlyInDebugBuilds) {
  Asserts::Assert(true);
  Asserts::Assert(false);
  // Takes the line of the failing call directly above. The call with a message comes two lines
  // after that one, hence line + 2 below, so these statements have to stay next to each other in
  // this order.
  int line = __LINE__ - 1;
  Asserts::Assert(false, "boom");
  std::string file = __FILE__;
  if constexpr (engine::Debug::isDebugBuild) {
    EXPECT_TRUE(log_.Contains("assertion failed @ " + file + " (" + std::to_string(line) + ")",
                              engine::LogLevel::Error));
    EXPECT_TRUE(log_.Contains("assertion failed @ " + file + " (" + std::to_string(line + 2) +
                              ")\nmessage: boom"));
    // Two errors from three calls: the assertion that holds logs nothing. Outside debug builds the
    // failing ones are silent as well.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2);
  } else {
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
  }
}

TEST_F(ContainersTest, ListAddRemoveKeepsBothDirectionsLinked) {
  Orn::Core::IntrusiveList<Node> list;
  Node& a = MakeNode("a");
  Node& b = MakeNode("b");
  Node& c = MakeNode("c");
  list.Add(a);
  list.Add(b);
  list.Add(c);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));

  // Taking out the middle node has to join a and c in both directions and also clear b's own
  // links, so that b no longer leads into the list.
  EXPECT_TRUE(list.Remove(b));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(a.next.get(), &c);
  EXPECT_EQ(c.previous.get(), &a);
  EXPECT_FALSE(b.next || b.previous);
  EXPECT_FALSE(list.Contains(b));

  Node& stranger = MakeNode("stranger");
  // Removing a node that was never added returns false and leaves the list alone.
  EXPECT_FALSE(list.Remove(stranger));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));

  EXPECT_TRUE(list.Remove(a));  // head
  EXPECT_EQ(list.Head(), &c);
  EXPECT_FALSE(c.previous);
  EXPECT_TRUE(list.Remove(c));  // only node
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Tail(), nullptr);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(ContainersTest, ListTailRemovalClearAndCopy) {
  Orn::Core::IntrusiveList<Node> list;
  Node& a = MakeNode("a");
  Node& b = MakeNode("b");
  list.Add(a);
  list.Add(b);
  // CopyTo fills from the given index into a vector that already has room: two nodes from index 1
  // need size 3, and slot 0 keeps its null.
  std::vector<Node*> out(3, nullptr);
  list.CopyTo(out, 1);
  EXPECT_EQ(out, (std::vector<Node*>{nullptr, &a, &b}));
  EXPECT_TRUE(list.Remove(b));
  EXPECT_EQ(list.Tail(), &a);
  EXPECT_FALSE(a.next);
  list.Add(b);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear must unlink the nodes too. If b kept its link to a, adding it again below would not give
  // a list of b alone.
  EXPECT_FALSE(a.next || b.previous);
  list.Add(b);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b"}));
}

// A node whose neighbour was destroyed can still be removed: the living neighbour's link is
// written, the gone one reads as none, and the list carries on.
TEST_F(ContainersTest, ListRemovalNextToADestroyedNode) {
  struct Case {
    const char* name;
    std::vector<std::string> nodes;
    std::string destroyed, removed;
    const char* head;  // "" for none
    const char* tail;
  };
  // With a, b and c where b is gone, removing a leaves the head empty, because a's next now reads
  // as none, while the tail is still c.
  const Case cases[] = {
      {"HeadWhoseNextIsGone", {"a", "b", "c"}, "b", "a", "", "c"},
      {"TailWhosePreviousIsGone", {"a", "b", "c"}, "b", "c", "a", ""},
      {"MiddleWhosePreviousIsGone", {"a", "b", "c"}, "a", "b", "", "c"},
      {"LastAfterTheHeadIsGone", {"a", "b"}, "a", "b", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Orn::Core::IntrusiveList<Node> list;
    std::map<std::string, Node*> byName;
    for (const std::string& n : c.nodes) {
      byName[n] = &MakeNode(n);
      list.Add(*byName[n]);
    }
    engine::Destroy(&byName[c.destroyed]->gameObject());
    Frames(1);
    Node& removed = *byName[c.removed];
    EXPECT_TRUE(list.Remove(removed));
    // Destroying a node does not lower the count; Remove alone does. In the two-node case the
    // count stays at 1 although neither end has a node left.
    EXPECT_EQ(list.Count(), static_cast<int>(c.nodes.size()) - 1);
    EXPECT_FALSE(removed.next || removed.previous);
    EXPECT_EQ(list.Head(), *c.head ? byName[c.head] : nullptr);
    EXPECT_EQ(list.Tail(), *c.tail ? byName[c.tail] : nullptr);
    // Whatever node is left at an end must not keep a link pointing past it.
    if (Node* head = list.Head()) {
      EXPECT_FALSE(head->previous);
    }
    if (Node* tail = list.Tail()) {
      EXPECT_FALSE(tail->next);
    }
  }
}

TEST_F(ContainersTest, ManagerGetFallsBackToASearchEveryTime) {
  EXPECT_EQ(Manager<Solo>::Get(), nullptr);
  Solo& registered = engine::GameObject::Create("solo").AddComponent<Solo>();
  EXPECT_EQ(Solo::Get(), &registered);
  // Destroys the component and not its object. The registration goes with it, and the search then
  // finds no other Solo.
  engine::Destroy(&registered);
  Frames(1);
  EXPECT_EQ(Solo::Get(), nullptr);

  // On an inactive object it is not woken, so it has not registered, and searches skip it.
  engine::GameObject& holder = engine::GameObject::Create("holder");
  holder.SetActive(false);
  Solo& later = holder.AddComponent<Solo>();
  EXPECT_EQ(Solo::Get(), nullptr);
  holder.SetActive(true);  // woken: now it registers
  EXPECT_EQ(Solo::Registered(), &later);
}

TEST_F(ContainersTest, ManagerSearchIsRepeatedWhileNothingIsRegistered) {
  Solo& s1 = engine::GameObject::Create("first").AddComponent<Solo>();
  engine::GameObject& first = s1.gameObject();
  // A second instance takes the registration, and dying clears it for both.
  engine::GameObject& twin = engine::GameObject::Create("twin");
  Solo& s2 = twin.AddComponent<Solo>();
  EXPECT_EQ(Solo::Get(), &s2);
  engine::Destroy(&s2);
  Frames(1);
  // The twin's death empties the registration instead of handing it back to the first instance.
  EXPECT_EQ(Solo::Registered(), nullptr);
  EXPECT_EQ(Solo::Get(), &s1);  // found by search, not registered
  EXPECT_EQ(Solo::Registered(), nullptr);
  first.SetActive(false);
  EXPECT_EQ(Solo::Get(), nullptr);  // searched again: inactive objects are not found
}

TEST_F(ContainersTest, FullPathUsesTheForcedDataPath) {
  CoreUtils::forcedDataPath = "x";
  EXPECT_EQ(CoreUtils::GetFullPath("a.xml"), "x/a.xml");
  // Checks just the start of the string, because what follows "nocache=" is not fixed here.
  EXPECT_EQ(CoreUtils::GetFullPath("a.xml", true).rfind("x/a.xml?nocache=", 0), 0u);
  CoreUtils::forcedDataPath.reset();
  std::string data = dataDir().string();
  EXPECT_EQ(CoreUtils::GetFullPath("a.xml"),
            "file://" + data.substr(0, data.rfind('/')) + "/a.xml");
}

TEST_F(ContainersTest, ReadOnlyDictionaryViewsTheLiveDictionaryAndRefusesWrites) {
  std::map<std::string, int> owner{{"a", 1}};
  ReadOnlyDictionary<std::map<std::string, int>> view(owner);
  // Written to the owner after the view was made, so a view holding a copy would miss it.
  owner["b"] = 2;
  EXPECT_TRUE(view.ContainsKey("b"));
  EXPECT_EQ(view["b"], 2);
  EXPECT_EQ(view.Count(), 2);
  int v = 0;
  EXPECT_FALSE(view.TryGetValue("c", v));
  // The pair form compares key and value together: the key "a" with the wrong value 2 is not
  // contained.
  EXPECT_TRUE(view.Contains({"a", 1}));
  EXPECT_FALSE(view.Contains({"a", 2}));
  try {
    view.Add("c", 3);
    // Reached only if Add fails to throw.
    FAIL();
  } catch (const Orn::Core::NotSupportedError& e) {
    EXPECT_STREQ(e.what(), "This dictionary is read-only");
  }
  EXPECT_THROW(view.Remove("a"), Orn::Core::NotSupportedError);
  EXPECT_THROW(view.Clear(), Orn::Core::NotSupportedError);
  EXPECT_EQ(owner.size(), 2u);
}

TEST_F(ContainersTest, ComponentInParentsClimbsToTheNearestOwner) {
  engine::GameObject& top = engine::GameObject::Create("top");
  engine::GameObject& mid = engine::GameObject::Create("mid");
  engine::GameObject& leaf = engine::GameObject::Create("leaf");
  mid.transform().SetParent(&top.transform());
  leaf.transform().SetParent(&mid.transform());
  EXPECT_EQ(Orn::Core::GetComponentInParents<Node>(leaf), nullptr);
  // The owner is put on the far ancestor first and then on the nearer one, so the second lookup
  // shows that the closest wins, whatever the order of creation.
  Node& onTop = top.AddComponent<Node>();
  EXPECT_EQ(Orn::Core::GetComponentInParents<Node>(leaf), &onTop);
  Node& onMid = mid.AddComponent<Node>();
  EXPECT_EQ(Orn::Core::GetComponentInParents<Node>(leaf), &onMid);
}

}  // namespace
