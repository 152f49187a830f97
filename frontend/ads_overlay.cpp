#include "frontend/ads_overlay.h"

#include <cmath>

#include "platform/ads.h"

namespace frontend {

using namespace engine;
using namespace engine::ads;

namespace {

Rect BannerRect(AdPosition p) {
  float left = 0, centre = (kReferenceWidth - kBannerWidth) / 2,
        right = kReferenceWidth - kBannerWidth;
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
  return {centre, top, kBannerWidth, kBannerHeight};
}

// The small close box at a banner's right end.
Rect BannerCloseRect(const Rect& banner) {
  constexpr float kSide = 40;
  return {banner.x + banner.width - kSide - 10, banner.y + (banner.height - kSide) / 2, kSide,
          kSide};
}

std::shared_ptr<AdUnit> BannerClosedAt(Engine& engine, Vector2 p) {
  auto* ads = engine.FindService<AdService>();
  if (!ads || ads->fullscreen()) return nullptr;
  for (const auto& banner : ads->VisibleBanners())
    if (BannerCloseRect(BannerRect(banner->position())).Contains(p)) return banner;
  return nullptr;
}

}  // namespace

bool OnBannerClose(Engine& engine, Vector2 p) {
  return BannerClosedAt(engine, p) != nullptr;
}

bool ClickBannerClose(Engine& engine, Vector2 p) {
  auto banner = BannerClosedAt(engine, p);
  if (banner) banner->CloseBanner();
  return banner != nullptr;
}

bool AdCoversScreen(Engine& engine) {
  auto* ads = engine.FindService<AdService>();
  return ads && ads->fullscreen().has_value();
}

void ClickAd(Engine& engine, Vector2 p) {
  auto* ads = engine.FindService<AdService>();
  if (ads && ads->fullscreen() && kAdCloseRect.Contains(p)) ads->CloseFullscreen();
}

void DrawAds(Engine& engine, UiRenderer& ui) {
  auto* ads = engine.FindService<AdService>();  // a game that never asked for ads has none
  if (!ads) return;
  ui.BeginCanvas();
  for (const auto& banner : ads->VisibleBanners()) {
    Rect r = BannerRect(banner->position());
    ui.FillRect(r, {0.95f, 0.95f, 0.9f, 1});
    ui.FillRect({r.x, r.y, 8, r.height}, {0.95f, 0.6f, 0.1f, 1});
    ui.DrawText("AD  " + banner->unitId(), {r.x + 20, r.y, r.width - 80, r.height}, 26,
                {0.15f, 0.15f, 0.15f, 1}, TextAnchor::MiddleLeft, true);
    Rect close = BannerCloseRect(r);
    ui.FillRect(close, {0.3f, 0.3f, 0.35f, 1});
    ui.DrawText("x", close, 28, Color::white(), TextAnchor::MiddleCenter, true);
  }
  const auto& full = ads->fullscreen();
  if (!full) return;
  Rect screen{0, 0, kReferenceWidth, kReferenceHeight};
  ui.FillRect(screen, {0.05f, 0.05f, 0.1f, 0.97f});
  bool rewarded = full->format == AdFormat::Rewarded;
  ui.DrawText(rewarded ? "REWARDED AD" : "ADVERTISEMENT", {0, 400, kReferenceWidth, 120}, 64,
              {1, 0.8f, 0.2f, 1}, TextAnchor::MiddleCenter, true);
  ui.DrawText(full->network + "  ·  " + full->unit, {0, 320, kReferenceWidth, 60}, 28,
              {0.85f, 0.85f, 0.9f, 1}, TextAnchor::MiddleCenter, false);
  int limit = full->network == UnitNetwork::kName ? ads->networkA().tuning.showFrames
                                                  : ads->networkB().tuning.showFrames;
  if (rewarded && limit > full->framesShown) {
    int seconds = static_cast<int>(std::ceil((limit - full->framesShown) / 60.0));
    ui.DrawText("Reward in " + std::to_string(seconds) + " s", {0, 240, kReferenceWidth, 60}, 30,
                Color::white(), TextAnchor::MiddleCenter, false);
  }
  ui.FillRect(kAdCloseRect, {0.3f, 0.3f, 0.35f, 1});
  ui.DrawText("X", kAdCloseRect, 48, Color::white(), TextAnchor::MiddleCenter, true);
}

}  // namespace frontend
