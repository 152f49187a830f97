/*
 * Draws banners and the full-screen ad over the game's interface and answers clicks on their close
 * boxes. AdService holds the state: the functions here ask it what is showing and pass closing on
 * to it. Drawing and hit testing take their rectangles from the same helpers and constants, so a
 * close box is hit exactly where it is drawn. While a full-screen ad is up, banners cannot be
 * closed. A game without an AdService draws nothing, and its clicks hit nothing.
 */
#include "frontend/ads_overlay.h"

#include <cmath>

namespace frontend {

using namespace engine;
using namespace engine::ads;

namespace {

Rect BannerRect(AdPosition p) {
  float left = 0, centre = (kReferenceWidth - kBannerWidth) / 2,
        right = kReferenceWidth - kBannerWidth;
  // The y axis points up, so the top row starts at the full height less the banner's and the
  // bottom row at 0.
  float top = kReferenceHeight - kBannerHeight, bottom = 0,
        middle = (kReferenceHeight - kBannerHeight) / 2;
  switch (p) {
    case AdPosition::Top:
      return {centre, top, kBannerWidth, kBannerHeight};
    case AdPosition::Bottom:
      return {centre, bottom, kBannerWidth, kBannerHeight};
    case AdPosition::TopLeft:
      return {left, top, kBannerWidth, kBannerHeight};
    case AdPosition::TopRight:
      return {right, top, kBannerWidth, kBannerHeight};
    case AdPosition::BottomLeft:
      return {left, bottom, kBannerWidth, kBannerHeight};
    case AdPosition::BottomRight:
      return {right, bottom, kBannerWidth, kBannerHeight};
    case AdPosition::Center:
      return {centre, middle, kBannerWidth, kBannerHeight};
  }
  // Reached only by a value outside the enum, which is treated as Top.
  return {centre, top, kBannerWidth, kBannerHeight};
}

// The small close box at a banner's right end.
Rect BannerCloseRect(const Rect& banner) {
  constexpr float kSide = 40;
  return {banner.x + banner.width - kSide - 10, banner.y + (banner.height - kSide) / 2, kSide,
          kSide};
}

// Gives the first visible banner whose close box contains the point, or null. A full-screen ad
// hides the banners, so none can be hit under it. The returned shared_ptr keeps the unit alive
// while the caller closes it.
std::shared_ptr<AdUnit> BannerClosedAt(Engine& engine, Vector2 p) {
  auto* ads = engine.FindService<AdService>();
  if (!ads || ads->fullscreen()) return nullptr;
  for (const auto& banner : ads->VisibleBanners())
    if (BannerCloseRect(BannerRect(banner->position())).Contains(p)) return banner;
  return nullptr;
}

}  // namespace

// The house ads show the game's own pictures (assets/pictures/, drawn by its generator).
HousePoster HousePosterOf(AdFormat format) {
  // The rectangles are for the full-screen card, both centred on x = 640 like the card itself;
  // DrawBanner takes just the picture and places it on its own.
  if (format == AdFormat::Rewarded) return {"pictures/track_coast.png", {230, 330, 820, 242}};
  return {"pictures/poster_car.png", {370, 290, 540, 300}};
}

// Tests the point without closing anything, unlike ClickBannerClose.
bool OnBannerClose(Engine& engine, Vector2 p) {
  return BannerClosedAt(engine, p) != nullptr;
}

bool ClickBannerClose(Engine& engine, Vector2 p) {
  auto banner = BannerClosedAt(engine, p);
  if (banner) banner->CloseBanner();
  // True tells the caller that the click landed on a close box and was used up here.
  return banner != nullptr;
}

bool AdCoversScreen(Engine& engine) {
  auto* ads = engine.FindService<AdService>();
  return ads && ads->fullscreen().has_value();
}

void ClickAd(Engine& engine, Vector2 p) {
  auto* ads = engine.FindService<AdService>();
  // Clicks beside the close box do nothing.
  if (ads && ads->fullscreen() && kAdCloseRect.Contains(p)) ads->CloseFullscreen();
}

namespace {

constexpr Color kAdInk{0.1f, 0.1f, 0.13f, 1};
constexpr Color kAdAccent{0.96f, 0.55f, 0.12f, 1};
constexpr Color kAdGold{1, 0.8f, 0.2f, 1};

void DrawBanner(UiRenderer& ui, const Rect& r) {
  ui.FillRect(r, {0.96f, 0.95f, 0.91f, 1});
  ui.FillRect({r.x, r.y, 8, r.height}, kAdAccent);
  // A small poster of the car at the left, the game's pitch beside it.
  float h = r.height - 16, w = h * 1.8f;
  Rect poster{r.x + 18, r.y + 8, w, h};
  ui.DrawPicture(HousePosterOf(AdFormat::Banner).picture, poster, {0.2f, 0.2f, 0.25f, 1});
  ui.Outline(poster, 2, kAdInk);
  // Of the 70 units held back at the right, the close box and its margin take 50, leaving 20
  // clear. On a banner 90 high the poster is 133.2 wide, so the text starts 18 + 133.2 + 18 =
  // 169.2 in from the left.
  float textX = poster.x + w + 18, textW = r.width - (textX - r.x) - 70;
  ui.DrawText("RACER", {textX, r.y + r.height - 34, textW, 26}, 18, kAdAccent,
              TextAnchor::MiddleLeft, true);
  ui.DrawText("Six cars. Sixteen tracks.", {textX, r.y + 28, textW, 36}, 26, kAdInk,
              TextAnchor::MiddleLeft, true);
  ui.DrawText("Race for free", {textX, r.y + 6, textW, 26}, 18, {0.35f, 0.35f, 0.4f, 1},
              TextAnchor::MiddleLeft, false);
  Rect close = BannerCloseRect(r);
  ui.FillRoundedRect(close, 8, {0.3f, 0.3f, 0.35f, 1});
  ui.DrawText("x", close, 28, Color::white(), TextAnchor::MiddleCenter, true);
}

// The full-screen ad: a poster of a car (interstitial) or of a track (rewarded) on a dark
// card, with the call to play under it. The captions name what the poster shows.
void DrawFullscreen(UiRenderer& ui, AdService& ads, const FullscreenAd& full) {
  // Opaque: nothing of the game shows while the ad has the screen.
  ui.FillRect({0, 0, kReferenceWidth, kReferenceHeight}, {0.04f, 0.04f, 0.08f, 1});
  bool rewarded = full.format == AdFormat::Rewarded;
  Rect card{190, 110, 900, 520};
  ui.FillRect(card, {0.1f, 0.11f, 0.17f, 1});
  ui.Outline(card, 4, kAdGold);
  HousePoster poster = HousePosterOf(full.format);
  ui.DrawPicture(poster.picture, poster.rect, {0.2f, 0.2f, 0.25f, 1});
  ui.Outline(poster.rect, 3, Color::white());
  ui.DrawText(rewarded ? "LIGHTHOUSE BAY IS OPEN" : "DRIVE THE FALCON",
              {card.x, 220, card.width, 60}, 44, Color::white(), TextAnchor::MiddleCenter, true);
  ui.DrawText(rewarded ? "Race the coast road on RACER" : "Free in the RACER garage",
              {card.x, 180, card.width, 40}, 26, {0.8f, 0.82f, 0.9f, 1}, TextAnchor::MiddleCenter,
              false);
  // The button is part of the picture: ClickAd acts on kAdCloseRect alone.
  ui.FillRoundedRect({540, 122, 200, 50}, 12, kAdAccent);
  ui.DrawText("PLAY NOW", {540, 122, 200, 50}, 26, Color::white(), TextAnchor::MiddleCenter, true);
  ui.DrawText(rewarded ? "REWARDED AD" : "AD", {card.x + 14, card.y + card.height - 34, 300, 28},
              18, kAdGold, TextAnchor::MiddleLeft, true);
  // Each network has its own showing time; a name other than UnitNetwork's is taken as the second
  // network.
  int limit = full.network == UnitNetwork::kName ? ads.networkA().tuning.showFrames
                                                 : ads.networkB().tuning.showFrames;
  if (rewarded && limit > full.framesShown) {
    // Counts 60 frames to the second and rounds up: with a limit of 300 and 250 shown, 50 / 60
    // gives 1. The test above ends the countdown at the limit, so it never reads 0.
    int seconds = static_cast<int>(std::ceil((limit - full.framesShown) / 60.0));
    ui.DrawText("Reward in " + std::to_string(seconds) + " s", {0, 60, kReferenceWidth, 40}, 28,
                Color::white(), TextAnchor::MiddleCenter, false);
  }
  ui.FillRoundedRect(kAdCloseRect, 12, {0.3f, 0.3f, 0.35f, 1});
  ui.DrawText("X", kAdCloseRect, 48, Color::white(), TextAnchor::MiddleCenter, true);
}

}  // namespace

void DrawAds(Engine& engine, UiRenderer& ui) {
  auto* ads = engine.FindService<AdService>();  // a game that never asked for ads has none
  if (!ads) return;
  ui.BeginCanvas();
  // Banners go first so that the opaque full-screen ad, drawn after them, covers them.
  for (const auto& banner : ads->VisibleBanners()) DrawBanner(ui, BannerRect(banner->position()));
  if (const auto& full = ads->fullscreen()) DrawFullscreen(ui, *ads, *full);
}

}  // namespace frontend
