/*
 * Drives the rating panel through opening, picking stars and closing, on an object tree built by
 * hand. ShowRateUs(true) opens the panel unless the stored "RateUs" preference is 1, and
 * OnclickStars then fills the stars over time and chooses which closing object to show. ThankYou
 * and the static ShowRateUs() both close the panel, but only the latter sets the preference.
 * Because the fills and the scaling are animated, the tests let frames or seconds pass before they
 * look at the result.
 */
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "platform/tween.h"
#include "shell/rate_us.h"
#include "shell_fixture.h"

using engine::GameObject;
using engine::Image;

namespace {

class RateUsTest : public shell_testing::ShellTest {
 protected:
  // Builds root, Body and Panel, each under the one before, with the stars and both closing
  // objects under Panel. The frame runs last, once every reference is set, and leaves the panel
  // hidden as the tests expect it.
  RateUsTest() {
    GameObject& root = GameObject::Create("RateUs");
    rate = &root.AddComponent<RateUs>();
    body = &GameObject::Create("Body");
    body->transform().SetParent(&root.transform());
    panel = &GameObject::Create("Panel");
    panel->transform().SetParent(&body->transform());
    for (int i = 0; i < 5; ++i) {
      GameObject& star = GameObject::Create("Star" + std::to_string(i));
      star.transform().SetParent(&panel->transform());
      auto& image = star.AddComponent<Image>();
      image.fillAmount = 0;
      rate->Stars.push_back(engine::Ref<Image>(image));
    }
    review = &GameObject::Create("Review");
    thanks = &GameObject::Create("Thanks");
    review->transform().SetParent(&panel->transform());
    thanks->transform().SetParent(&panel->transform());
    rate->TweenPanel = engine::Ref<GameObject>(panel);
    rate->_RateUs = engine::Ref<GameObject>(review);
    rate->_ThankYou = engine::Ref<GameObject>(thanks);
    Frames(1);
  }
  // Counts full stars only; one still filling, at 0.5 say, does not count.
  int Filled() const {
    int n = 0;
    for (auto& s : rate->Stars) n += s->fillAmount == 1.0f ? 1 : 0;
    return n;
  }
  RateUs* rate;
  GameObject *body, *panel, *review, *thanks;
};

TEST_F(RateUsTest, StartsHiddenAndOpensWithAScaleIn) {
  EXPECT_EQ(RateUs::Instance.get(), rate);
  EXPECT_FALSE(rate->gameObject().activeSelf());
  rate->ShowRateUs(true);
  EXPECT_TRUE(rate->gameObject().activeSelf());
  EXPECT_TRUE(body->activeSelf());
  Frames(3);
  EXPECT_LT(panel->transform().localScale().x, 0.5f) << "scaled down first";
  Seconds(0.4);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
  RateUs::ThankYou();
  EXPECT_FALSE(rate->gameObject().activeSelf());
}

// The line runs between 3 and 4 stars. The ratings follow each other on one open panel, so each
// pick must also switch off the object it does not want.
TEST_F(RateUsTest, HighRatingsInviteAReviewLowOnesAreThanked) {
  rate->ShowRateUs(true);
  for (int stars = 1; stars <= 5; ++stars) {
    rate->OnclickStars(stars);
    EXPECT_EQ(review->activeSelf(), stars > 3) << stars;
    EXPECT_EQ(thanks->activeSelf(), stars <= 3) << stars;
    EXPECT_FALSE(rate->Stars[0]->raycastTarget) << "stars ignore touches while filling";
    Seconds(1);
    EXPECT_EQ(Filled(), stars);
    EXPECT_EQ(rate->index, stars);
    for (auto& s : rate->Stars) EXPECT_TRUE(s->raycastTarget);
  }
  // Picking fewer stars empties the others first.
  rate->OnclickStars(2);
  Seconds(1);
  EXPECT_EQ(Filled(), 2);
}

// Filled all at once, the count would already be 4 after 0.1 seconds.
TEST_F(RateUsTest, StarsFillOneAfterAnother) {
  rate->ShowRateUs(true);
  rate->OnclickStars(4);
  Seconds(0.1);
  EXPECT_LE(Filled(), 2);
  Seconds(1);
  EXPECT_EQ(Filled(), 4);
}

TEST_F(RateUsTest, FinishingRemembersForeverThankingDoesNot) {
  rate->ShowRateUs(true);
  RateUs::ThankYou();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RateUs"), 0);
  rate->ShowRateUs(true);
  EXPECT_TRUE(rate->gameObject().activeSelf()) << "a thank-you lets it open again";

  // Without an argument the call does the opposite of ShowRateUs(true): it closes the panel and
  // records the rating.
  RateUs::ShowRateUs();
  EXPECT_FALSE(rate->gameObject().activeSelf());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RateUs"), 1);
  log_.Clear();
  rate->ShowRateUs(true);
  EXPECT_FALSE(rate->gameObject().activeSelf());
  EXPECT_TRUE(log_.Contains("Already Rated"));

  Restart();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RateUs"), 1) << "stored on disk";
}

}  // namespace
