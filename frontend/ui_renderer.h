// Draws the UI over the 3-D picture: the widgets of every canvas, laid out in the 1280×720
// reference canvas and stretched to the window.
#pragma once

#include "frontend/button_look.h"
#include "frontend/fonts.h"
#include "frontend/textures.h"
#include "frontend/ui_batch.h"
#include "frontend/ui_layer.h"
#include "platform/ui_widgets.h"

namespace frontend {

// Window pixels (y down from the top, as SDL reports them) to the reference canvas (y up).
engine::Vector2 WindowToCanvas(float x, float y, int width, int height);
// The centre of a canvas rect in window pixels (y down): where a player would click it.
engine::Vector2 CanvasToWindow(engine::Vector2 canvasPoint, int width, int height);

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, Fonts& fonts) : textures_(textures), fonts_(fonts) {}
  // Draws the graphics of these canvases (the enabled ones this frame); returns how many.
  int Draw(int width, int height, double realTime, const std::vector<engine::Canvas*>& canvases);
  // The same for graphics already in drawing order (UI::DrawOrder).
  int DrawGraphics(int width, int height, double realTime,
                   const std::vector<engine::Graphic*>& drawOrder) {
    int gathered = Gather(width, height, realTime, drawOrder);
    DrawGathered();
    return gathered;
  }
  // DrawGraphics in two steps. Gather puts the picture together and draws nothing (it only
  // hands the GL new pictures and lines of text), so it can run while the frame before is still
  // being shown; DrawGathered draws it.
  int Gather(int width, int height, double realTime,
             const std::vector<engine::Graphic*>& drawOrder);
  void DrawGathered();

  // Drawing primitives in canvas units, for overlays the frontend adds itself.
  // Sets up the reference canvas over the window of the last Draw (or the size given).
  void BeginCanvas(int width, int height);
  void BeginCanvas() { BeginCanvas(width_, height_); }
  void FillRect(const engine::Rect& r, engine::Color c);
  // A picture file under assets/ stretched over `r`; a plain fill of `c` when it is missing.
  void DrawPicture(const std::string& path, const engine::Rect& r, engine::Color c);
  // A frame of `width` just inside `r`.
  void Outline(const engine::Rect& r, float width, engine::Color c);
  void Disc(engine::Vector2 centre, float radius, engine::Color c);
  // `r` with its corners rounded to `radius` (at most half its shorter side).
  void FillRoundedRect(const engine::Rect& r, float radius, engine::Color c);
  // A frame of `width` just inside a rounded `r`.
  void RoundedOutline(const engine::Rect& r, float radius, float width, engine::Color c);
  // A straight stroke of `width` from `a` to `b`.
  void Stroke(engine::Vector2 a, engine::Vector2 b, float width, engine::Color c);
  void DrawText(const std::string& text, const engine::Rect& r, float fontSize, engine::Color c,
                engine::TextAnchor alignment, bool bold);
  // The primitives gather their triangles: this draws them. Needed before other drawing and
  // before the frame is shown or read.
  void Flush();

 private:
  // `hole`: a part an opaque panel drawn later covers; a plain fill leaves it out.
  void DrawImageAt(const engine::Image& image, engine::Rect r, engine::Color c,
                   const engine::Rect* hole = nullptr);
  void DrawButton(const engine::Image& image, const engine::Selectable& button, engine::Rect r,
                  engine::Color c);
  // `corner`: the rounding of the face it rings (0 for a picture's square edge).
  void DrawChosenMark(const engine::Rect& r, float corner, float alpha);
  // `opaque`: the panel drawn next covers `r` fully, so the shadow is drawn only around it.
  void DrawShadow(const engine::Rect& r, float alpha, bool opaque);
  void DrawInputField(const engine::InputField& field, const engine::Rect& r, float alpha,
                      double realTime);
  // The reference canvas over a window of this many pixels, for what is gathered next.
  void SetCanvas(int width, int height);
  // The GL state the canvas is drawn with.
  void SetUpDrawing() const;
  void Quad(const engine::Rect& r, float u0, float v0, float u1, float v1);
  void Fan(engine::Vector2 centre, const engine::Vector2* points, int count);
  // Untextured drawing in `c` from here on.
  void Paint(engine::Color c);
  // An untextured rect given by its corners, so pieces cut from one share its exact edges.
  void FillCorners(float x0, float y0, float x1, float y1);
  // An untextured rect in the current colour, less the part inside `hole` when given.
  void FillAround(const engine::Rect& r, const engine::Rect* hole);

  TextureCache& textures_;
  Fonts& fonts_;
  UiBatch batch_;
  UiLayer layer_;
  // Steering wheels are drawn on their own, under the batch.
  struct Wheel {
    engine::Rect rect;
    float turnDegrees;
    engine::Color color;
    ButtonState state;
  };
  std::vector<Wheel> wheels_;
  int width_ = 1, height_ = 1;
  float sx_ = 1, sy_ = 1;
};

}  // namespace frontend
