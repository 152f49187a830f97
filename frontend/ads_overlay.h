// The ad networks' ads as the player sees them: banners at their positions, and the
// full-screen interstitial or rewarded ad over everything; each can be closed.
#pragma once

#include "frontend/ui_renderer.h"
#include "platform/ads.h"
#include "platform/engine.h"

namespace frontend {

// Where the full-screen ad's close button sits in the reference canvas.
inline constexpr engine::Rect kAdCloseRect{1280 - 110, 720 - 110, 90, 90};
// A banner's size in the reference canvas.
inline constexpr float kBannerWidth = 640, kBannerHeight = 100;

// The house ad a full-screen ad shows: a car for an interstitial, a circuit for a rewarded
// one. The poster is a picture under assets/, stretched over `rect`.
struct HousePoster {
  const char* picture;
  engine::Rect rect;
};
HousePoster HousePosterOf(engine::ads::AdFormat format);

void DrawAds(engine::Engine& engine, UiRenderer& ui);
// True while a full-screen ad covers the game: the pointer belongs to it.
bool AdCoversScreen(engine::Engine& engine);
// A click released at this canvas point while an ad covers the screen.
void ClickAd(engine::Engine& engine, engine::Vector2 canvasPoint);
// Whether a visible banner's close box is at this canvas point, and closing that banner.
bool OnBannerClose(engine::Engine& engine, engine::Vector2 canvasPoint);
bool ClickBannerClose(engine::Engine& engine, engine::Vector2 canvasPoint);

}  // namespace frontend
