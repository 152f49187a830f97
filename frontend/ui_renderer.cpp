#include "frontend/ui_renderer.h"

#include "frontend/button_look.h"
#include "frontend/wheel_look.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace frontend {

using namespace engine;

// Window y runs down and canvas y runs up, hence the flip: y = 0 in the window gives
// kReferenceHeight. Width and height must not be zero.
Vector2 WindowToCanvas(float x, float y, int width, int height) {
  return {x / static_cast<float>(width) * kReferenceWidth,
          (1.0f - y / static_cast<float>(height)) * kReferenceHeight};
}

// The inverse of WindowToCanvas for the same window size.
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
  // The order is the priority: a disabled button ignores the pointer, and a press wins over a
  // hover.
  if (!s->IsInteractable()) return s->disabledColor;
  if (s->pressed) return s->pressedColor;
  if (s->hovered) return s->highlightedColor;
  return s->normalColor;
}

// The edge of a rounded rect, counter-clockwise from the bottom of its right side: a quarter
// circle at each corner, the sides the straight runs between them.
constexpr int kArcSteps = 6;
constexpr int kContourPoints = 4 * (kArcSteps + 1);
using Contour = std::array<Vector2, kContourPoints>;

// The centre of corner `k`'s arc, counter-clockwise from the bottom right; `radius` already
// clamped to the rect.
Vector2 CornerCentre(const Rect& r, float radius, int k) {
  float x = k == 0 || k == 1 ? r.x + r.width - radius : r.x + radius;
  float y = k == 0 || k == 3 ? r.y + radius : r.y + r.height - radius;
  return {x, y};
}

Contour RoundedContour(const Rect& r, float radius) {
  static const auto kTurn = [] {
    std::array<Vector2, kContourPoints> t{};
    for (int i = 0; i < kContourPoints; ++i) {
      float a = float(M_PI) / 2 *
                (static_cast<float>(i / (kArcSteps + 1)) - 1 +
                 static_cast<float>(i % (kArcSteps + 1)) / kArcSteps);
      t[i] = {std::cos(a), std::sin(a)};
    }
    return t;
  }();
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  Contour c;
  for (int i = 0; i < kContourPoints; ++i) {
    const Vector2 o = CornerCentre(r, radius, i / (kArcSteps + 1));
    c[i] = {o.x + radius * kTurn[i].x, o.y + radius * kTurn[i].y};
  }
  return c;
}

Rect CanvasRectOf(const Graphic& g) {
  auto* rt = g.GetComponent<RectTransform>();
  return rt ? rt->CanvasRect() : Rect{0, 0, kReferenceWidth, kReferenceHeight};
}

// A plain panel that paints every pixel of its rect over whatever lay there.
bool IsOpaquePanel(const Graphic& g) {
  auto* img = dynamic_cast<const Image*>(&g);
  if (!img || g.GetComponent<Selectable>() || img->type == Image::Type::Filled) return false;
  bool textured = img->sprite && (img->sprite->picture || !img->sprite->texture.empty());
  return !textured && g.color.a >= 1 && g.EffectiveAlpha() >= 1;
}

float OverlapArea(const Rect& a, const Rect& b) {
  float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

void UiRenderer::BeginCanvas(int width, int height) {
  Flush();
  SetCanvas(width, height);
  SetUpDrawing();
}

void UiRenderer::SetCanvas(int width, int height) {
  width_ = width;
  height_ = height;
  sx_ = static_cast<float>(width) / kReferenceWidth;
  sy_ = static_cast<float>(height) / kReferenceHeight;
}

void UiRenderer::SetUpDrawing() const {
  glViewport(0, 0, width_, height_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kReferenceWidth, 0, kReferenceHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  // Every UI triangle is one colour: flat shading spares interpolating it.
  glShadeModel(GL_FLAT);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void UiRenderer::Flush() {
  fonts_.CommitLines();
  batch_.Flush();
}

void UiRenderer::Quad(const Rect& r, float u0, float v0, float u1, float v1) {
  // Split on the diagonal a GL quad is.
  Vector2 a{r.x, r.y}, b{r.x + r.width, r.y}, c{r.x + r.width, r.y + r.height},
      d{r.x, r.y + r.height};
  batch_.Triangle(a, b, c, {u0, v0}, {u1, v0}, {u1, v1});
  batch_.Triangle(a, c, d, {u0, v0}, {u1, v1}, {u0, v1});
}

void UiRenderer::Fan(Vector2 centre, const Vector2* points, int count) {
  for (int i = 0; i + 1 < count; ++i) batch_.Triangle(centre, points[i], points[i + 1]);
}

void UiRenderer::Paint(Color c) {
  batch_.SetTexture(nullptr);
  batch_.SetColor(c);
}

void UiRenderer::FillRect(const Rect& r, Color c) {
  // Blending nothing leaves every pixel as it was.
  if (c.a <= 0) return;
  Paint(c);
  Quad(r, 0, 0, 1, 1);
}

void UiRenderer::DrawImageAt(const Image& image, Rect r, Color c, const Rect* hole) {
  const Texture* tex = nullptr;
  if (image.sprite && image.sprite->picture)
    tex = &textures_.Get(image.sprite->picture);
  else if (image.sprite && !image.sprite->texture.empty())
    tex = &textures_.Get(image.sprite->texture);
  if (!tex || !tex->id) tex = nullptr;
  batch_.SetTexture(tex);
  if (image.preserveAspect && tex && tex->height > 0 && r.height > 0) {
    float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
    float w = std::min(r.width, r.height * aspect), h = w / aspect;
    r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
  }
  batch_.SetColor(c);
  if (image.type != Image::Type::Filled) {
    if (hole && !tex)
      FillAround(r, hole);
    else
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
      int steps = std::max(2, static_cast<int>(fill * 72));
      Vector2 last, lastUv;
      for (int i = 0; i <= steps; ++i) {
        float a = float(M_PI) / 2 - fill * 2 * float(M_PI) * i / steps;
        float dx = std::cos(a), dy = std::sin(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        float x = dx * t, y = dy * t;
        Vector2 p{c0.x + x, c0.y + y}, uv{0.5f + x / r.width, 0.5f + y / r.height};
        if (i > 0) batch_.Triangle(c0, last, p, {0.5f, 0.5f}, lastUv, uv);
        last = p;
        lastUv = uv;
      }
      break;
    }
  }
}

void UiRenderer::DrawPicture(const std::string& path, const Rect& r, Color c) {
  const Texture& tex = textures_.Get(path);
  if (!tex.id) {
    FillRect(r, c);
    return;
  }
  batch_.SetTexture(&tex);
  batch_.SetColor({1, 1, 1, c.a});
  Quad(r, 0, 0, 1, 1);
}

void UiRenderer::Outline(const Rect& r, float w, Color c) {
  // No thicker than half the shorter side, so opposite bars meet at most and never overlap.
  w = std::min({w, r.width / 2, r.height / 2});
  if (w <= 0) return;
  FillRect({r.x, r.y, r.width, w}, c);
  FillRect({r.x, r.y + r.height - w, r.width, w}, c);
  // The side bars leave out the corners, which the horizontal bars have covered; a translucent
  // colour would otherwise blend twice there.
  FillRect({r.x, r.y + w, w, r.height - 2 * w}, c);
  FillRect({r.x + r.width - w, r.y + w, w, r.height - 2 * w}, c);
}

void UiRenderer::Disc(Vector2 o, float radius, Color c) {
  Paint(c);
  std::array<Vector2, 33> rim;
  for (int i = 0; i <= 32; ++i) {
    float a = 2 * float(M_PI) * static_cast<float>(i) / 32;
    rim[i] = {o.x + radius * std::cos(a), o.y + radius * std::sin(a)};
  }
  Fan(o, rim.data(), static_cast<int>(rim.size()));
}

void UiRenderer::FillRoundedRect(const Rect& r, float radius, Color c) {
  if (r.width <= 0 || r.height <= 0) return;
  if (radius < 0.5f) return FillRect(r, c);
  radius = std::min(radius, std::min(r.width, r.height) / 2);
  Paint(c);
  // A fan from the middle would be long slivers crossing the whole face, and a software
  // renderer pays per triangle for every block a sliver touches. The same outline cut into a
  // fan per corner and five rects between the corners' centres covers the same pixels.
  constexpr int kArc = kArcSteps + 1;
  Contour edge = RoundedContour(r, radius);
  Vector2 centre[4];
  for (int k = 0; k < 4; ++k) {
    const Vector2* arc = &edge[k * kArc];
    centre[k] = CornerCentre(r, radius, k);
    Fan(centre[k], arc, kArc);
  }
  auto first = [&](int k) { return edge[k * kArc]; };
  auto last = [&](int k) { return edge[k * kArc + kArcSteps]; };
  auto rect = [&](Vector2 a, Vector2 b, Vector2 c2, Vector2 d) {
    batch_.Triangle(a, b, c2);
    batch_.Triangle(a, c2, d);
  };
  rect(centre[3], centre[0], centre[1], centre[2]);
  rect(last(3), first(0), centre[0], centre[3]);  // bottom
  rect(centre[0], last(0), first(1), centre[1]);  // right
  rect(centre[2], centre[1], last(1), first(2));  // top
  rect(first(3), centre[3], centre[2], last(2));  // left
}

void UiRenderer::RoundedOutline(const Rect& r, float radius, float w, Color c) {
  w = std::min({w, r.width / 2, r.height / 2});
  if (w <= 0) return;
  if (radius < 0.5f) return Outline(r, w, c);
  radius = std::min(radius, std::min(r.width, r.height) / 2);
  Contour outer = RoundedContour(r, radius);
  Contour inner = RoundedContour({r.x + w, r.y + w, r.width - 2 * w, r.height - 2 * w},
                                 std::max(0.0f, radius - w));
  Paint(c);
  for (int i = 0; i < kContourPoints; ++i) {
    int k = (i + 1) % kContourPoints;
    batch_.Triangle(outer[i], inner[i], outer[k]);
    batch_.Triangle(inner[i], outer[k], inner[k]);
  }
}

void UiRenderer::Stroke(Vector2 a, Vector2 b, float width, Color c) {
  float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return;
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  Paint(c);
  Vector2 p0{a.x + nx, a.y + ny}, p1{b.x + nx, b.y + ny}, p2{b.x - nx, b.y - ny},
      p3{a.x - nx, a.y - ny};
  batch_.Triangle(p0, p1, p2);
  batch_.Triangle(p0, p2, p3);
}

void UiRenderer::DrawButton(const Image& image, const Selectable& button, Rect r, Color c) {
  ButtonState state = StateOf(button);
  float alpha = c.a;
  bool textured = image.sprite && !image.sprite->texture.empty();
  bool picture = image.type == Image::Type::Filled || textured;
  // A picture keeps its own square edge; a painted face is rounded.
  float corner = picture ? 0 : std::min(kCorner, r.height * 0.3f);
  if (picture) {
    // A picture keeps its colours: it only darkens, greys and gains a ring under the pointer.
    Color tint = state == ButtonState::Hovered ? c : FaceColor(c, state);
    DrawImageAt(image, r, tint);
    if (state == ButtonState::Hovered) Outline(r, 3, {1, 1, 1, 0.9f * alpha});
  } else {
    Color face = FaceColor(c, state);
    bool raised = state != ButtonState::Pressed && state != ButtonState::Disabled;
    if (raised)
      FillRoundedRect({r.x, r.y - 4, r.width, r.height}, corner, {0, 0, 0, 0.35f * alpha});
    Rect body = r;
    if (state == ButtonState::Pressed) body.y -= kPressDepth;
    if (state == ButtonState::Disabled) {
      FillRoundedRect(body, corner, face);
    } else {
      float bevel = std::min(kBevel, body.height * 0.12f);
      Color edge{face.r * 0.62f, face.g * 0.62f, face.b * 0.62f, face.a};
      // A raised face catches the light on top and stands on a darker lip; a pressed one is
      // shaded from above.
      FillRoundedRect(body, corner, edge);
      if (raised) {
        FillRoundedRect({body.x, body.y + bevel, body.width, body.height - bevel}, corner, face);
        FillRect({body.x + corner, body.y + body.height - 4, body.width - 2 * corner, 2.5f},
                 {1, 1, 1, 0.3f * alpha});
      } else {
        FillRoundedRect({body.x, body.y, body.width, body.height - bevel}, corner, face);
      }
    }
    if (state == ButtonState::Hovered)
      RoundedOutline(body, corner, 3, {1, 1, 1, 0.9f * alpha});
    else
      RoundedOutline(body, corner, 1.5f, {face.r * 0.5f, face.g * 0.5f, face.b * 0.5f, face.a});
  }
  if (button.chosen) DrawChosenMark(r, corner, alpha);
}

void UiRenderer::DrawChosenMark(const Rect& r, float corner, float alpha) {
  Color gold = kChosenGold;
  gold.a = alpha;
  RoundedOutline(
      {r.x - kChosenRing, r.y - kChosenRing, r.width + 2 * kChosenRing, r.height + 2 * kChosenRing},
      corner > 0 ? corner + kChosenRing : 0, kChosenRing, gold);
  // A tick on a badge at the top-right corner: the choice reads without its colour.
  float radius = std::clamp(r.height * 0.3f, 8.0f, 14.0f);
  Vector2 o{r.x + r.width - radius * 0.55f, r.y + r.height - radius * 0.55f};
  Disc(o, radius + 1.5f, {0.05f, 0.06f, 0.1f, alpha});
  Disc(o, radius, gold);
  Color ink{0.08f, 0.09f, 0.14f, alpha};
  float w = std::max(2.0f, radius * 0.28f);
  Vector2 a{o.x - radius * 0.5f, o.y}, b{o.x - radius * 0.12f, o.y - radius * 0.42f},
      c{o.x + radius * 0.52f, o.y + radius * 0.4f};
  Stroke(a, b, w, ink);
  Stroke(b, c, w, ink);
  Disc(b, w / 2, ink);
}

void UiRenderer::FillCorners(float x0, float y0, float x1, float y1) {
  if (x1 <= x0 || y1 <= y0) return;
  batch_.Triangle({x0, y0}, {x1, y0}, {x1, y1});
  batch_.Triangle({x0, y0}, {x1, y1}, {x0, y1});
}

void UiRenderer::FillAround(const Rect& r, const Rect* hole) {
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  if (!hole) {
    FillCorners(x0, y0, x1, y1);
    return;
  }
  // Rects meeting on an edge share its pixels exactly once, so the pieces around the hole
  // and the opaque panel later drawn over it make the same picture as the whole rect did.
  float ix0 = std::max(x0, hole->x), iy0 = std::max(y0, hole->y);
  float ix1 = std::min(x1, hole->x + hole->width), iy1 = std::min(y1, hole->y + hole->height);
  if (ix1 <= ix0 || iy1 <= iy0) {
    FillCorners(x0, y0, x1, y1);
    return;
  }
  FillCorners(x0, y0, x1, iy0);
  FillCorners(x0, iy1, x1, y1);
  FillCorners(x0, iy0, ix0, iy1);
  FillCorners(ix1, iy0, x1, iy1);
}

void UiRenderer::DrawShadow(const Rect& r, float alpha, bool opaque) {
  Paint({0, 0, 0, 0.16f * alpha});
  for (int i = 3; i >= 1; --i) {
    float grow = 4.0f * static_cast<float>(i);
    // Three layers the size of the panel: under an opaque one they would be painted over.
    FillAround({r.x - grow, r.y - grow - 6, r.width + 2 * grow, r.height + 2 * grow},
               opaque ? &r : nullptr);
  }
}

void UiRenderer::DrawText(const std::string& text, const Rect& r, float fontSize, Color c,
                          TextAnchor alignment, bool bold) {
  if (text.empty() || c.a <= 0) return;
  int px = std::max(1, static_cast<int>(std::lround(fontSize * sy_)));
  const auto& lines = fonts_.Wrap(text, px, bold, r.width * sx_);
  float lineHeight = static_cast<float>(fonts_.LineHeight(px, bold)) / sy_;
  float block = lineHeight * static_cast<float>(lines.size());
  int a = static_cast<int>(alignment);
  int column = a % 3, row = a / 3;  // 0: left/upper, 1: centre/middle, 2: right/lower
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + block) / 2 : r.y + block;
  for (size_t i = 0; i < lines.size(); ++i) {
    const TexturePatch& t = fonts_.Line(lines[i], px, bold);
    if (!t.texture || !t.texture->id) continue;
    float w = static_cast<float>(t.width) / sx_, h = static_cast<float>(t.height) / sy_;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    float y = top - lineHeight * static_cast<float>(i + 1);
    // Whole pixels keep the glyphs sharp.
    x = std::round(x * sx_) / sx_;
    y = std::round(y * sy_) / sy_;
    batch_.SetTexture(t.texture);
    batch_.SetColor(c);
    Quad({x, y + (lineHeight - h), w, h}, t.u0, t.v1, t.u1, t.v0);
  }
}

void UiRenderer::DrawInputField(const InputField& field, const Rect& r, float alpha,
                                double realTime) {
  // The field shows its own text when no label of the scene's shows it.
  std::string shown = field.text;
  // The caret shows for the first half of each second.
  bool caretOn = field.focused && std::fmod(realTime, 1.0) < 0.5;
  if (caretOn) shown += "|";
  Rect inner{r.x + 10, r.y, std::max(0.0f, r.width - 20), r.height};
  DrawText(shown, inner, std::max(12.0f, r.height * 0.5f), {0.1f, 0.1f, 0.1f, alpha},
           TextAnchor::MiddleLeft, false);
}

int UiRenderer::Draw(int width, int height, double realTime, const std::vector<Canvas*>& canvases) {
  return DrawGraphics(width, height, realTime, UI::DrawOrder(canvases));
}

int UiRenderer::Gather(int width, int height, double realTime,
                       const std::vector<Graphic*>& drawOrder) {
  SetCanvas(width, height);
  // A dialog's dimmed backdrop and shadow are screenfuls of blending, and a software
  // renderer pays for every pixel: what an opaque panel drawn later covers is left out.
  std::vector<std::pair<size_t, Rect>> panels;
  for (size_t i = 0; i < drawOrder.size(); ++i)
    if (IsOpaquePanel(*drawOrder[i])) panels.emplace_back(i, CanvasRectOf(*drawOrder[i]));
  auto coveredLater = [&](size_t index, const Rect& r) -> const Rect* {
    const Rect* best = nullptr;
    float most = 0;
    for (const auto& [at, panel] : panels)
      if (float area = at > index ? OverlapArea(r, panel) : 0; area > most) {
        most = area;
        best = &panel;
      }
    return best;
  };
  int drawn = 0;
  for (size_t index = 0; index < drawOrder.size(); ++index) {
    Graphic* g = drawOrder[index];
    Rect r = CanvasRectOf(*g);
    auto* button = g->GetComponent<Selectable>();
    auto* img = dynamic_cast<Image*>(g);
    if (img && button) {
      // The button look does its own state shading; the tints only set the face's colour.
      Color c = Multiply(g->color, button->normalColor);
      c.a = g->EffectiveAlpha() * button->normalColor.a;
      if (IsSteeringWheel(*g))
        wheels_.push_back({r, WheelTurnDegrees(*g), c, StateOf(*button)});
      else
        DrawButton(*img, *button, r, c);
    } else if (img) {
      float alpha = g->EffectiveAlpha();
      if (img->dropShadow) DrawShadow(r, alpha, IsOpaquePanel(*img));
      DrawImageAt(*img, r, {g->color.r, g->color.g, g->color.b, alpha}, coveredLater(index, r));
      if (img->outlineWidth > 0)
        Outline(r, img->outlineWidth,
                {img->outlineColor.r, img->outlineColor.g, img->outlineColor.b,
                 img->outlineColor.a * alpha});
    } else if (auto* text = dynamic_cast<Text*>(g)) {
      Color c = Multiply(g->color, StateTint(*g));
      c.a = g->EffectiveAlpha() * StateTint(*g).a;
      // A caption fades with the button it names when that cannot be pressed.
      if (auto* owner = g->GetComponentInParent<Selectable>(); owner && !owner->IsInteractable())
        c.a *= 0.55f;
      DrawText(text->text, r, static_cast<float>(text->fontSize), c, text->alignment, text->bold);
    }
    ++drawn;
    if (auto* field = g->GetComponent<InputField>();
        field && field->isActiveAndEnabled() && !g->GetComponentInChildren<Text>())
      DrawInputField(*field, r, g->EffectiveAlpha(), realTime);
  }
  // Now, before the last frame is shown: its UI sampled the texture the new lines go on, and
  // changing it waits for that frame to be drawn, which showing it waits for anyway. Later, it
  // would wait for this frame's 3-D picture as well.
  fonts_.CommitLines();
  return drawn;
}

void UiRenderer::DrawGathered() {
  SetUpDrawing();
  for (const Wheel& w : wheels_) DrawSteeringWheel(w.rect, w.turnDegrees, w.color, w.state);
  wheels_.clear();
  layer_.Draw(batch_, width_, height_);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace frontend
