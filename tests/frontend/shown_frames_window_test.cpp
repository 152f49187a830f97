// A frame is drawn at the end of a step and shown early in the next one, so the game's update
// runs while software GL still fills it: every frame drawn must still be shown, and counted
// as it is shown. (A run's last frame: RunWindowTest counts every frame of a run.)
#include "window_fixture.h"

// After the game's headers: the X headers define words such as None.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

namespace frontend_test {
namespace {

using namespace engine;

// What the window shows now at a window pixel (row 0 at the top), as the X server holds it.
// SDL has loaded the X library already; it is looked up rather than linked.
Pixel Shown(SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {-1, -1, -1};
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return {-1, -1, -1};
  auto getImage = reinterpret_cast<decltype(&XGetImage)>(dlsym(x11, "XGetImage"));
  Pixel p{-1, -1, -1};
  if (getImage == nullptr) {
    dlclose(x11);
    return p;
  }
  if (XImage* img =
          getImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap)) {
    unsigned long v = XGetPixel(img, 0, 0);
    p = {static_cast<int>(v >> 16 & 0xff), static_cast<int>(v >> 8 & 0xff),
         static_cast<int>(v & 0xff)};
    XDestroyImage(img);
  }
  dlclose(x11);
  return p;
}

using ShownFramesTest = WindowTest;

TEST_F(ShownFramesTest, AFrameIsShownOnceTheNextStepStartsDrawing) {
  Open([] { BuildRoadScene({}); });
  const Color red{0.9f, 0.1f, 0.1f, 1}, blue{0.1f, 0.2f, 0.9f, 1};
  Box sky = WindowBox({700, 600, 200, 80}, width(), height());  // clear of the HUD and road
  const int x = (sky.x0 + sky.x1) / 2, y = (sky.y0 + sky.y1) / 2;
  auto shown = [&] { return Shown(window_->display().window(), x, y); };
  // The first frame is shown at once: nothing would run beside its swap.
  Camera::main()->backgroundColor = red;
  Step(1);
  EXPECT_TRUE(Near(shown(), red, 4));
  EXPECT_EQ(window_->stats().framesDrawn, 1);
  Camera::main()->backgroundColor = blue;
  Step(1);
  EXPECT_TRUE(Near(shown(), red, 4)) << "shown before the next step drew";
  EXPECT_EQ(window_->stats().framesDrawn, 1);

  // A picture read back shows the waiting frame first, and is itself never shown.
  Camera::main()->backgroundColor = red;
  frontend::Picture p = window_->Capture();
  EXPECT_TRUE(Near(At(p, x, y), red, 4));
  EXPECT_TRUE(Near(shown(), blue, 4));
  EXPECT_EQ(window_->stats().framesDrawn, 2);
  window_->ShowDrawn();
  EXPECT_EQ(window_->stats().framesDrawn, 2) << "nothing waited to be shown";
}

}  // namespace
}  // namespace frontend_test
