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
  // over the frame and empties it. The same triangles as the last frame's are laid on from
  // the kept picture; new ones are drawn as they are and remembered. `width` and `height`
  // are the window's pixels.
  void Draw(UiBatch& batch, int width, int height);
  // Whether the last Draw laid on the kept picture.
  bool reused() const { return reused_; }

 private:
  // Draws `batch` into the kept picture; false where the GL has no framebuffer objects.
  bool Store(const UiBatch& batch, int width, int height);
  void LayOn() const;
  void Release();

  UiBatch last_;
  int lastWidth_ = 0, lastHeight_ = 0;
  bool stored_ = false;  // the picture holds last_
  bool reused_ = false;
  unsigned framebuffer_ = 0, texture_ = 0;
  int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace frontend
