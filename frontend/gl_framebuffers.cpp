/*
 * Looks up the framebuffer and separate-blend functions by name through SDL and hands out one
 * shared table of them.
 */
#include "frontend/gl_framebuffers.h"

#include <SDL.h>

namespace frontend {

namespace {
template <class F>
F Look(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}
}  // namespace

const GlFramebufferCalls& GlFramebuffers() {
  // Filled on the first call only; later calls return the same pointers, even if another context
  // has become current since.
  static const GlFramebufferCalls calls = [] {
    GlFramebufferCalls c;
    c.gen = Look<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    c.remove = Look<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    c.bind = Look<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    c.texture = Look<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
    c.status = Look<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    c.blendSeparate = Look<PFNGLBLENDFUNCSEPARATEPROC>("glBlendFuncSeparate");
    return c;
  }();
  return calls;
}

}  // namespace frontend
