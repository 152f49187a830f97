// Framebuffer objects and separate blending are past what the system's GL header declares
// for linking: their calls are looked up from the current context, once.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace frontend {

struct GlFramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC texture = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
  PFNGLBLENDFUNCSEPARATEPROC blendSeparate = nullptr;
  bool ok() const { return gen && remove && bind && texture && status; }
};

// Needs a current context the first time.
const GlFramebufferCalls& GlFramebuffers();

}  // namespace frontend
