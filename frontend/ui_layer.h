// The UI's picture kept from one frame to the next. A menu's buttons, dimmed backdrop and
// dialog are thousands of blended triangles a software renderer shades again every frame;
// while they stay the same, one picture of them laid over the 3-D view costs a fraction.
#pragma once

#include "frontend/ui_batch.h"
#include "platform/ui_widgets.h"

namespace frontend {

class UiLayer {
 public:
  UiLayer() = default;
  ~UiLayer();
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;

  // Draws `batch` (the UI of this frame, under the canvas set up by UiRenderer::BeginCanvas)
  // over the frame and empties it. The triangles that stood still since the last frame are
  // laid on from the kept picture, the rest drawn over it as they are. A head-up display
  // changes a few numbers every frame: its panels and captions still come from the picture.
  // `width` and `height` are the window's pixels.
  void Draw(UiBatch& batch, int width, int height);
  // Whether the last Draw laid on the kept picture.
  bool reused() const { return reused_; }
  // Triangles the last Draw was given, and how many of them it drew as they are.
  size_t triangles() const { return last_.triangles(); }
  size_t drawnLive() const { return drawnLive_; }

 private:
  // Splits `batch` into still_ and moving_; false when too much of it changed to be worth it.
  bool Split(const UiBatch& batch);
  // Draws `batch` into the kept picture; false where the GL has no framebuffer objects.
  bool Store(const UiBatch& batch, int width, int height);
  void LayOn() const;
  void Release();

  UiBatch last_;
  UiBatch kept_;       // what the picture holds
  UiBatch lastStill_;  // the still part of the last frame
  UiBatch still_, moving_;
  engine::Rect stillBox_{}, keptBox_{};
  int lastWidth_ = 0, lastHeight_ = 0;
  bool stored_ = false;  // the picture holds kept_
  bool reused_ = false;
  size_t drawnLive_ = 0;
  unsigned framebuffer_ = 0, texture_ = 0;
  int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace frontend
