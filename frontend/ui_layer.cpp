#include "frontend/ui_layer.h"

#include "frontend/gl_framebuffers.h"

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

void UiLayer::LayOn() const {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(engine::kReferenceWidth, 0);
  glTexCoord2f(1, 1);
  glVertex2f(engine::kReferenceWidth, engine::kReferenceHeight);
  glTexCoord2f(0, 1);
  glVertex2f(0, engine::kReferenceHeight);
  glEnd();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
}

void UiLayer::Draw(UiBatch& batch, int width, int height) {
  reused_ = false;
  if (!batch.SameAs(last_) || width != lastWidth_ || height != lastHeight_) {
    // Changed this frame: drawn as it is, and kept to compare with the next.
    batch.Draw();
    last_.Swap(batch);
    batch.Clear();
    lastWidth_ = width;
    lastHeight_ = height;
    stored_ = false;
    return;
  }
  batch.Clear();
  if (last_.empty()) return;
  // Still the same a frame later: worth a picture.
  if (!stored_) stored_ = Store(last_, width, height);
  if (!stored_) {
    last_.Draw();
    return;
  }
  LayOn();
  reused_ = true;
}

}  // namespace frontend
