/*
 * Runs the star dialog, which static calls reach through Instance. A pick empties every star and
 * then fills them one by one, each finished fill starting the next, with `index` as the chain's
 * position. The first step also chooses between the review and the thank-you panel.
 */
#include "shell/rate_us.h"

#include "platform/log.h"
#include "platform/settings.h"

using namespace engine;

Ref<RateUs> RateUs::Instance;

void RateUs::Start() {
  Instance = Ref<RateUs>(this);
  // The object must be active at first for Start to run and register it; it then hides until asked
  // for.
  gameObject().SetActive(false);
}

void RateUs::ShowRateUs(bool val) {
  if (PlayerPrefs::GetInt(kRatedKey) != 0) {
    Debug::Log("Already Rated");
    return;
  }
  gameObject().SetActive(val);
  Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  if (first) first->gameObject().SetActive(true);
  if (!TweenPanel) return;
  if (val) {
    Ref<GameObject> panel = TweenPanel;
    Ease ease = _ease;
    // Shrinking to nothing first gives the growth a fixed starting point. The panel may be gone
    // when the first tween completes, so the callback checks its reference.
    Tween::Scale(*TweenPanel, Vector3::zero(), 0.01f).OnComplete([panel, ease] {
      if (panel) Tween::Scale(*panel, Vector3::one(), 0.25f).SetEase(ease);
    });
  } else {
    Tween::Scale(*TweenPanel, Vector3::zero(), 0.01f);
  }
}

void RateUs::ShowRateUs() {
  // Closing must come before the flag is set: with the flag set, ShowRateUs(false) returns early
  // and the dialog would stay open.
  if (Instance) Instance->ShowRateUs(false);
  PlayerPrefs::SetInt(kRatedKey, 1);
  PlayerPrefs::Save();
}

void RateUs::ThankYou() {
  if (Instance) Instance->ShowRateUs(false);
}

void RateUs::SetStarTouchable(Image& star, bool on) {
  star.raycastTarget = on;
  if (auto* button = star.gameObject().GetComponent<Button>()) button->interactable = on;
}

void RateUs::OnclickStars(int x) {
  for (auto& star : Stars) {
    if (!star) continue;
    // Stops a fill left from an earlier pick before the star is emptied.
    Tween::Cancel(star->gameObject());
    star->fillAmount = 0;
    SetStarTouchable(*star, false);
  }
  index = 0;
  FillStars(x);
}

void RateUs::FillStars(int totalStarsToFill) {
  if (index < 0 || index >= static_cast<int>(Stars.size()) || !Stars[index]) return;
  Ref<Image> star = Stars[index];
  Ref<RateUs> self(this);
  Tween::Fill(*star, 1.0f, 0.1f).OnComplete([self, star, totalStarsToFill] {
    if (!self) return;
    if (star) SetStarTouchable(*star, true);
    self->index++;
    // A pick of 3 fills positions 0, 1 and 2; then index is 3 and the chain ends. A pick above the
    // number of stars ends at the last one.
    if (self->index < totalStarsToFill && self->index < static_cast<int>(self->Stars.size())) {
      self->FillStars(totalStarsToFill);
      return;
    }
    // The stars left empty must take a new choice too, or a rating could never be raised.
    for (auto& s : self->Stars)
      if (s) SetStarTouchable(*s, true);
  });
  if (index == 0) {
    // With RatingStar at 3, a pick of 4 invites a review and a pick of 3 gets the thanks.
    bool review = totalStarsToFill > RatingStar;
    if (_RateUs) _RateUs->SetActive(review);
    if (_ThankYou) _ThankYou->SetActive(!review);
  }
}
