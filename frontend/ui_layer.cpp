#include "frontend/ui_layer.h"

#include "frontend/gl_framebuffers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace frontend {

UiLayer::~UiLayer() {
  Release();
}

void UiLayer::Release() {
  if (framebuffer_) GlFramebuffers().remove(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  framebuffer_ = texture_ = 0;
  stored_ = false;
}

bool UiLayer::Store(const UiBatch& batch, int width, int height) {
  const GlFramebufferCalls& gl = GlFramebuffers();
  if (!gl.ok() || !gl.blendSeparate) return false;
  if (texture_ && (width != textureWidth_ || height != textureHeight_)) Release();
  if (!framebuffer_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Laid on pixel for pixel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl.gen(1, &framebuffer_);
    gl.bind(GL_FRAMEBUFFER, framebuffer_);
    gl.texture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    bool complete = gl.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.bind(GL_FRAMEBUFFER, 0);
    textureWidth_ = width;
    textureHeight_ = height;
    if (!complete) {
      Release();
      return false;
    }
  }
  gl.bind(GL_FRAMEBUFFER, framebuffer_);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Colours blend as on the frame; coverage builds up in alpha, so that laying the picture
  // on with (1, 1 - alpha) gives what drawing the triangles there would have.
  gl.blendSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch.Draw();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.bind(GL_FRAMEBUFFER, 0);
  return true;
}

namespace {

// Past this many changed triangles, sorting still from moving costs more than it saves.
constexpr size_t kMostMoving = 96;

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // A pixel's margin: triangles that only touch may still share the pixels on their edge.
  constexpr float kMargin = 1.5f;
  return a.x < b.x + b.width + kMargin && b.x < a.x + a.width + kMargin &&
         a.y < b.y + b.height + kMargin && b.y < a.y + a.height + kMargin;
}

engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

bool UiLayer::Split(const UiBatch& batch) {
  still_.Clear();
  moving_.Clear();
  std::vector<engine::Rect> moved;
  bool any = false;
  for (size_t i = 0; i < batch.triangles(); ++i) {
    engine::Rect box = batch.Bounds(i);
    // A still triangle drawn over a changed one must be drawn after it, so it moves too.
    bool moves = !batch.SameTriangle(i, last_) ||
                 std::any_of(moved.begin(), moved.end(),
                             [&](const engine::Rect& m) { return Overlap(box, m); });
    if (moves) {
      if (moved.size() >= kMostMoving) return false;
      moved.push_back(box);
      moving_.Append(batch, i);
    } else {
      stillBox_ = any ? Union(stillBox_, box) : box;
      any = true;
      still_.Append(batch, i);
    }
  }
  return true;
}

void UiLayer::LayOn() const {
  // Only over what the UI covers: the rest of the picture is clear.
  float sx = static_cast<float>(textureWidth_) / engine::kReferenceWidth;
  float sy = static_cast<float>(textureHeight_) / engine::kReferenceHeight;
  float x0 = std::max(0.0f, std::floor(keptBox_.x * sx) - 1) / sx;
  float y0 = std::max(0.0f, std::floor(keptBox_.y * sy) - 1) / sy;
  float x1 = std::min(static_cast<float>(textureWidth_),
                      std::ceil((keptBox_.x + keptBox_.width) * sx) + 1) /
             sx;
  float y1 = std::min(static_cast<float>(textureHeight_),
                      std::ceil((keptBox_.y + keptBox_.height) * sy) + 1) /
             sy;
  float u0 = x0 / engine::kReferenceWidth, u1 = x1 / engine::kReferenceWidth;
  float v0 = y0 / engine::kReferenceHeight, v1 = y1 / engine::kReferenceHeight;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0);
  glVertex2f(x0, y0);
  glTexCoord2f(u1, v0);
  glVertex2f(x1, y0);
  glTexCoord2f(u1, v1);
  glVertex2f(x1, y1);
  glTexCoord2f(u0, v1);
  glVertex2f(x0, y1);
  glEnd();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
}

void UiLayer::Draw(UiBatch& batch, int width, int height) {
  reused_ = false;
  drawnLive_ = batch.triangles();
  bool sized = width == lastWidth_ && height == lastHeight_;
  bool split = sized && batch.triangles() == last_.triangles() && !batch.empty() && Split(batch);
  last_.Swap(batch);
  batch.Clear();
  lastWidth_ = width;
  lastHeight_ = height;
  if (!split || still_.empty()) {
    // Changed this frame: drawn as it is, and kept to compare with the next.
    last_.Draw();
    lastStill_.Clear();
    return;
  }
  bool kept = stored_ && still_.SameAs(kept_);
  if (!kept && !still_.SameAs(lastStill_)) {
    // Still only since the last frame: drawn as it is until it stands still a frame longer.
    last_.Draw();
    lastStill_.Swap(still_);
    return;
  }
  if (!kept) {
    // Still the same a frame later: worth a picture.
    stored_ = Store(still_, width, height);
    if (!stored_) {
      last_.Draw();
      return;
    }
    kept_.Swap(still_);
    keptBox_ = stillBox_;
  }
  LayOn();
  moving_.Draw();
  reused_ = true;
  drawnLive_ = moving_.triangles();
}

}  // namespace frontend
