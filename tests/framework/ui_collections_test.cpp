/*
 * Exercises the overlay UI from screen fractions up to whole pages. Fractions are turned into
 * pixels with the overlay manager's screen size, so tests that place elements create that manager
 * first. A collection passes position, clipping, visibility and destruction on to the elements and
 * buttons it holds, and a collection node drives one from a game object. Pages register with the
 * UI manager, which has to exist before them, and switching pages signals the old one's exit
 * before the new one's enter.
 */
#include <gtest/gtest.h>

#include "support/world.h"
#include "ui/ui_collection.h"
#include "ui/ui_collection_node.h"
#include "ui/ui_manager.h"
#include "ui/ui_overlay.h"
#include "ui/ui_page.h"
#include "ui/ui_vector2.h"

namespace {

using namespace Orn::UI;
using Orn::Math::OrnVector3;

class UiTest : public testing_support::WorldTest {
 protected:
  UIOverlayManager& Overlay(float w, float h) {
    auto& m = engine::GameObject::Create("Overlay").AddComponent<UIOverlayManager>();
    m.screenWidth = w;
    m.screenHeight = h;
    return m;
  }
};

TEST_F(UiTest, ScreenFractionConversions) {
  UIScreen s{1000, 500, 100, 0};
  // The offset is added after scaling: 100 + 0.5 * 1000 = 600. AsVector2Offset below leaves it out
  // and gives 500.
  engine::Vector2 px = UIVector2(0.5f, 0.5f).ToPixels(s);
  EXPECT_EQ(px, engine::Vector2(600, 250));
  UIVector2 back = UIVector2::FromPixels({600, 250}, s);
  EXPECT_FLOAT_EQ(back.x, 0.5f);
  EXPECT_FLOAT_EQ(back.y, 0.5f);
  EXPECT_EQ(UIVector2(0.5f, 0.5f).AsVector2Offset(s), engine::Vector2(500, 250));
  // Halves go to the even neighbour.
  UIScreen odd{5, 3, 0, 0};
  EXPECT_EQ(UIVector2(0.5f, 0.5f).AsVector2Offset(odd), engine::Vector2(2, 2));  // 2.5, 1.5
  EXPECT_EQ(UIVector2(0.7f, 0.5f).ToPixels(odd), engine::Vector2(4, 2));         // 3.5, 1.5

  auto& m = Overlay(1000, 500);
  m.customScreenRect = engine::Rect{100, 0, 800, 500};
  // The custom rectangle shifts the result by its x, but the overlay's width still scales it: 100
  // + 0.5 * 1000 = 600, where a width of 800 would give 500.
  EXPECT_EQ(UIVector2(0.5f, 0.5f).ToPixels(), engine::Vector2(600, 250));
}

TEST_F(UiTest, CollectionMovesClipsShowsAndDestroysItsParts) {
  auto& overlay = Overlay(1280, 720);
  UICollection c;
  auto label = std::make_shared<UIOverlayElement>();
  auto ok = overlay.CreateButton(2);
  EXPECT_TRUE(c.AddElement("label", label));
  // A name already taken is refused, and the first element stays under it.
  EXPECT_FALSE(c.AddElement("label", std::make_shared<UIOverlayElement>()));
  EXPECT_EQ(c.GetElement("label"), label.get());
  EXPECT_TRUE(c.AddButton("ok", ok));

  c.SetPosition({0.5f, 0.25f, 0});
  // 0.5 * 1280 = 640 and 0.25 * 720 = 180; z is passed on unscaled.
  EXPECT_EQ(label->transform.GetPosition(), OrnVector3(640, 180, 0));
  EXPECT_EQ(ok->elements[1]->transform.GetPosition(), OrnVector3(640, 180, 0));
  c.SetScissorRect("list", {0, 0, 100, 50});
  EXPECT_EQ(ok->elements[0]->scissorRects.count("list"), 1u);
  c.SetVisibility(false);
  EXPECT_FALSE(label->visible);
  EXPECT_FALSE(ok->elements[0]->visible);

  EXPECT_FALSE(c.RemoveElement("nope"));
  EXPECT_FALSE(c.RemoveButton("nope"));
  EXPECT_FALSE(label->destroyed);
  // Removing a button also destroys it and takes it off the overlay's own list.
  EXPECT_TRUE(c.RemoveButton("ok"));
  EXPECT_TRUE(ok->destroyed);
  EXPECT_TRUE(overlay.Buttons().empty());
  EXPECT_EQ(c.GetButton("ok"), nullptr);
  c.Destroy();
  EXPECT_TRUE(label->destroyed);
}

TEST_F(UiTest, CollectionNodeFollowsItsTransformAndActivity) {
  Overlay(1280, 720);
  auto& go = engine::GameObject::Create("node");
  auto& node = go.AddComponent<UICollectionNode>();
  auto e = std::make_shared<UIOverlayElement>();
  node.collection->AddElement("e", e);
  go.transform().SetPosition({0.25f, 0.5f, 3});
  // The node hands its position on during a frame, read as screen fractions: 0.25 * 1280 = 320.
  // Visibility below follows SetActive at once, without a frame.
  Frames(1);
  EXPECT_EQ(e->transform.GetPosition(), OrnVector3(320, 360, 3));
  go.SetActive(false);
  EXPECT_FALSE(e->visible);
  go.SetActive(true);
  EXPECT_TRUE(e->visible);
  engine::Destroy(&go);
  Frames(1);
  EXPECT_TRUE(e->destroyed);
}

class PageTest : public UiTest {
 protected:
  PageTest() { manager = &engine::GameObject::Create("UI").AddComponent<UIManager>(); }
  UIPage& Page(const std::string& name, bool showOnAwake = false) {
    // The page must not awake before EndBuild: showOnAwake and the event targets are set only
    // after the component is added.
    engine().BeginBuild();
    auto& go = engine::GameObject::Create(name);
    auto& page = go.AddComponent<UIPage>();
    page.showOnAwake = showOnAwake;
    auto& listener = go.AddComponent<engine::Behaviour>();
    // name is captured by copy, as the handlers run long after this call has returned.
    listener.OnMessage("Enter", [this, name] { events.push_back("enter " + name); });
    listener.OnMessage("Exit", [this, name](const std::any& sender) {
      // any_cast throws unless the sender was stored as exactly a UIPage*.
      EXPECT_EQ(std::any_cast<UIPage*>(sender)->name(), name);
      events.push_back("exit " + name);
    });
    page.onEnter.AddTarget(&go, "Enter");
    page.onExit.AddTarget(&go, "Exit");
    engine().EndBuild();
    return page;
  }
  UIManager* manager;
  std::vector<std::string> events;
};

TEST_F(PageTest, PagesRegisterHiddenAndSignalEnterAndExit) {
  UIPage& menu = Page("menu");
  UIPage& options = Page("options");
  EXPECT_FALSE(menu.gameObject().activeSelf());
  EXPECT_EQ(manager->Pages().Count(), 2);
  manager->GoToPage(&menu);
  manager->GoToPage(&options);
  // The first switch has no current page to leave, so no exit comes before "enter menu".
  EXPECT_EQ(events, (std::vector<std::string>{"enter menu", "exit menu", "enter options"}));
  EXPECT_FALSE(menu.gameObject().activeSelf());
  EXPECT_TRUE(options.gameObject().activeSelf());
  EXPECT_EQ(manager->CurrentPage(), &options);
}

TEST_F(PageTest, ShowOnAwakeSkipsTheFirstEnterOnly) {
  UIPage& splash = Page("splash", true);
  EXPECT_EQ(manager->CurrentPage(), &splash);
  EXPECT_TRUE(splash.gameObject().activeSelf());
  // The page shown on awake becomes current without an enter signal; leaving it and coming back
  // signal as usual.
  EXPECT_TRUE(events.empty());
  UIPage& other = Page("other");
  manager->GoToPage(&other);
  manager->GoToPage(&splash);
  EXPECT_EQ(events,
            (std::vector<std::string>{"exit splash", "enter other", "exit other", "enter splash"}));
}

TEST_F(PageTest, UnregisteredPagesHideTheCurrentOneAndShowNone) {
  UIPage& menu = Page("menu");
  UIPage& gone = Page("gone");
  // The page's object lives on, but the manager no longer knows it.
  manager->RemovePage(gone);
  manager->GoToPage(&menu);
  manager->GoToPage(&gone);
  // Going to an unregistered page still exits the current one, then leaves no page current and
  // sends no enter.
  EXPECT_EQ(manager->CurrentPage(), nullptr);
  EXPECT_FALSE(menu.gameObject().activeSelf());
  EXPECT_FALSE(gone.gameObject().activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"enter menu", "exit menu"}));

  manager->GoToPage(&menu);
  // menu is current again when it is destroyed, so the manager must drop it both from its list and
  // as the current page, or it would keep a dangling pointer.
  engine::Destroy(&menu.gameObject());
  Frames(1);
  EXPECT_EQ(manager->Pages().Count(), 0);
  EXPECT_EQ(manager->CurrentPage(), nullptr);
}

}  // namespace
