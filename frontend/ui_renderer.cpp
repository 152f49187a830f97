#include "frontend/ui_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace frontend {

using namespace engine;

Vector2 WindowToCanvas(float x, float y, int width, int height) {
  return {x / static_cast<float>(width) * kReferenceWidth,
          (1.0f - y / static_cast<float>(height)) * kReferenceHeight};
}

Vector2 CanvasToWindow(Vector2 p, int width, int height) {
  return {p.x / kReferenceWidth * static_cast<float>(width),
          (1.0f - p.y / kReferenceHeight) * static_cast<float>(height)};
}

namespace {

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A button tints the graphic on its object by its state, as players expect.
Color StateTint(const Graphic& g) {
  auto* s = g.GetComponent<Selectable>();
  if (!s) return Color::white();
  if (!s->IsInteractable()) return s->disabledColor;
  if (s->pressed) return s->pressedColor;
  if (s->hovered) return s->highlightedColor;
  return s->normalColor;
}

}  // namespace

void UiRenderer::BeginCanvas(int width, int height) {
  width_ = width;
  height_ = height;
  sx_ = static_cast<float>(width) / kReferenceWidth;
  sy_ = static_cast<float>(height) / kReferenceHeight;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kReferenceWidth, 0, kReferenceHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::Quad(const Rect& r, float u0, float v0, float u1, float v1) {
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0);
  glVertex2f(r.x, r.y);
  glTexCoord2f(u1, v0);
  glVertex2f(r.x + r.width, r.y);
  glTexCoord2f(u1, v1);
  glVertex2f(r.x + r.width, r.y + r.height);
  glTexCoord2f(u0, v1);
  glVertex2f(r.x, r.y + r.height);
  glEnd();
}

void UiRenderer::FillRect(const Rect& r, Color c) {
  glDisable(GL_TEXTURE_2D);
  glColor4f(c.r, c.g, c.b, c.a);
  Quad(r, 0, 0, 1, 1);
}

void UiRenderer::DrawImage(const Image& image, Color c) {
  auto* rt = image.GetComponent<RectTransform>();
  Rect r = rt ? rt->CanvasRect() : Rect{0, 0, kReferenceWidth, kReferenceHeight};
  const Texture* tex = nullptr;
  if (image.sprite && image.sprite->picture)
    tex = &textures_.Get(image.sprite->picture);
  else if (image.sprite && !image.sprite->texture.empty())
    tex = &textures_.Get(image.sprite->texture);
  if (tex && tex->id) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex->id);
  } else {
    glDisable(GL_TEXTURE_2D);
    tex = nullptr;
  }
  if (image.preserveAspect && tex && tex->height > 0 && r.height > 0) {
    float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
    float w = std::min(r.width, r.height * aspect), h = w / aspect;
    r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
  }
  glColor4f(c.r, c.g, c.b, c.a);
  if (image.type != Image::Type::Filled) {
    Quad(r, 0, 0, 1, 1);
    return;
  }
  float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      Quad({r.x, r.y, r.width * fill, r.height}, 0, 0, fill, 1);
      break;
    case Image::FillMethod::Vertical:
      Quad({r.x, r.y, r.width, r.height * fill}, 0, 0, 1, fill);
      break;
    case Image::FillMethod::Radial360: {
      // Clockwise from the top, the rect's edge cut by rays from its centre.
      Vector2 c0 = r.center();
      float hw = r.width / 2, hh = r.height / 2;
      glBegin(GL_TRIANGLE_FAN);
      glTexCoord2f(0.5f, 0.5f);
      glVertex2f(c0.x, c0.y);
      int steps = std::max(2, static_cast<int>(fill * 72));
      for (int i = 0; i <= steps; ++i) {
        float a = float(M_PI) / 2 - fill * 2 * float(M_PI) * i / steps;
        float dx = std::cos(a), dy = std::sin(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        float x = dx * t, y = dy * t;
        glTexCoord2f(0.5f + x / r.width, 0.5f + y / r.height);
        glVertex2f(c0.x + x, c0.y + y);
      }
      glEnd();
      break;
    }
  }
}

void UiRenderer::DrawText(const std::string& text, const Rect& r, float fontSize, Color c,
                          TextAnchor alignment, bool bold) {
  if (text.empty() || c.a <= 0) return;
  int px = std::max(1, static_cast<int>(std::lround(fontSize * sy_)));
  auto lines = fonts_.Wrap(text, px, bold, r.width * sx_);
  float lineHeight = static_cast<float>(fonts_.LineHeight(px, bold)) / sy_;
  float block = lineHeight * static_cast<float>(lines.size());
  int a = static_cast<int>(alignment);
  int column = a % 3, row = a / 3;  // 0: left/upper, 1: centre/middle, 2: right/lower
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + block) / 2 : r.y + block;
  glEnable(GL_TEXTURE_2D);
  glColor4f(c.r, c.g, c.b, c.a);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Texture& t = fonts_.Line(lines[i], px, bold);
    if (!t.id) continue;
    float w = static_cast<float>(t.width) / sx_, h = static_cast<float>(t.height) / sy_;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    float y = top - lineHeight * static_cast<float>(i + 1);
    // Whole pixels keep the glyphs sharp.
    x = std::round(x * sx_) / sx_;
    y = std::round(y * sy_) / sy_;
    glBindTexture(GL_TEXTURE_2D, t.id);
    Quad({x, y + (lineHeight - h), w, h}, 0, 1, 1, 0);
  }
}

void UiRenderer::DrawInputField(const InputField& field, const Rect& r, float alpha,
                                double realTime) {
  // The field shows its own text when no label of the scene's shows it.
  std::string shown = field.text;
  bool caretOn = field.focused && std::fmod(realTime, 1.0) < 0.5;
  if (caretOn) shown += "|";
  Rect inner{r.x + 10, r.y, std::max(0.0f, r.width - 20), r.height};
  DrawText(shown, inner, std::max(12.0f, r.height * 0.5f), {0.1f, 0.1f, 0.1f, alpha},
           TextAnchor::MiddleLeft, false);
}

int UiRenderer::Draw(int width, int height, double realTime) {
  BeginCanvas(width, height);
  int drawn = 0;
  for (Graphic* g : UI::DrawOrder()) {
    Color c = Multiply(g->color, StateTint(*g));
    c.a = g->EffectiveAlpha() * StateTint(*g).a;
    auto* rt = g->GetComponent<RectTransform>();
    Rect r = rt ? rt->CanvasRect() : Rect{0, 0, kReferenceWidth, kReferenceHeight};
    if (auto* img = dynamic_cast<Image*>(g))
      DrawImage(*img, c);
    else if (auto* text = dynamic_cast<Text*>(g))
      DrawText(text->text, r, static_cast<float>(text->fontSize), c, text->alignment, text->bold);
    ++drawn;
    if (auto* field = g->GetComponent<InputField>();
        field && field->isActiveAndEnabled() && !g->GetComponentInChildren<Text>())
      DrawInputField(*field, r, c.a, realTime);
  }
  glDisable(GL_TEXTURE_2D);
  return drawn;
}

}  // namespace frontend
