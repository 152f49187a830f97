/*
 * Renders lines of text to textures and remembers the lines, the wrapped paragraphs and the opened
 * fonts. Within a frame, Wrap splits text by measured width, Line finds or makes each line's
 * picture, and CommitLines must send the new pixels before they are drawn. EndFrame then advances
 * the frame counter that stamps each use and drops what has gone unused, so a patch returned by
 * Line should not be kept beyond it.
 */
#include "frontend/fonts.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "frontend/assets.h"
#include "platform/log.h"

namespace frontend {

namespace {
// A line last used in frame 10 goes when the counter reaches 101, the first difference above 90.
constexpr long long kKeepFrames = 90;
// Room for a few screens of text at the reference size; a line wider than this has its own
// texture.
constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;
}  // namespace

Fonts::Fonts() {
  // If this fails, Font returns null throughout: lines come back without a picture and widths are
  // 0, while the game runs on.
  ready_ = TTF_Init() == 0;
  if (!ready_)
    engine::Debug::LogError(std::string("cannot start the font renderer: ") + TTF_GetError());
}

Fonts::~Fonts() {
  for (auto& [key, e] : lines_) FreeTexture(e.own);
  // Fonts that failed to open are stored as null. The rest must be closed before TTF_Quit shuts
  // the library down.
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

TTF_Font* Fonts::Font(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = ready_ ? TTF_OpenFont(FontPath(bold).c_str(), pixelSize) : nullptr;
  // Reported only while no font is remembered, so a missing file is not logged again for each
  // size.
  if (!f && ready_ && fonts_.empty())
    engine::Debug::LogError("cannot open the font " + FontPath(bold) + ": " + TTF_GetError());
  // Null is stored as well, so a failed open is not tried again for every line.
  fonts_[key] = f;
  return f;
}

int Fonts::LineHeight(int pixelSize, bool bold) {
  TTF_Font* f = Font(pixelSize, bold);
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

int Fonts::Width(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* f = Font(pixelSize, bold);
  int w = 0, h = 0;
  // Without a font all text measures 0, so wrapping then breaks at newlines alone.
  if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextAtlas& Fonts::Atlas() {
  if (!atlas_) atlas_ = std::make_unique<TextAtlas>(kAtlasWidth, kAtlasHeight);
  return *atlas_;
}

void Fonts::CommitLines() {
  if (atlas_) atlas_->Commit();
}

const TexturePatch& Fonts::Line(const std::string& text, int pixelSize, bool bold) {
  auto key = std::make_tuple(text, pixelSize, bold);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    it = lines_.emplace(key, Entry{}).first;
    Entry& e = it->second;
    TTF_Font* f = Font(pixelSize, bold);
    SDL_Surface* s = f && !text.empty()
                         ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})
                         : nullptr;
    // RGBA32 is R, G, B, A in memory on any machine: what GL_RGBA reads.
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (rgba) {
      std::vector<unsigned char> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
      // A surface's rows may be padded to its pitch; copying row by row gives the tightly packed
      // pixels handed on below.
      for (int y = 0; y < rgba->h; ++y)
        std::copy_n(
            static_cast<unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            rgba->w * 4, px.begin() + static_cast<long>(y) * rgba->w * 4);
      if (auto placed = Atlas().Place(px.data(), rgba->w, rgba->h)) {
        e.patch = *placed;
      } else {
        // One too big for the whole texture would empty it every frame to no avail.
        overflowed_ = overflowed_ || (rgba->w < kAtlasWidth && rgba->h < kAtlasHeight);
        e.own = UploadRgba(px.data(), rgba->w, rgba->h, false);
        glBindTexture(GL_TEXTURE_2D, e.own.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // The patch points into its own entry. That holds because a std::map does not move its
        // elements when others are added or removed.
        e.patch = {&e.own, rgba->w, rgba->h, 0, 0, 1, 1};
      }
      SDL_FreeSurface(rgba);
    }
  }
  // Stamped on every request, found or new, which keeps a line on show from ageing out.
  it->second.lastUsed = frame_;
  return it->second.patch;
}

const std::vector<std::string>& Fonts::Wrap(const std::string& text, int pixelSize, bool bold,
                                            float maxWidth) {
  // The width is part of the key, so the same text in two boxes is wrapped and kept twice.
  auto key = std::make_tuple(text, pixelSize, bold, maxWidth);
  auto it = wrapped_.find(key);
  if (it == wrapped_.end())
    it = wrapped_.emplace(key, Wrapped{BreakLines(text, pixelSize, bold, maxWidth), 0}).first;
  it->second.lastUsed = frame_;
  return it->second.lines;
}

// Fills each line greedily. If "aa bb" fits but "aa bb cc" does not, the result is "aa bb" and
// "cc". A single word wider than maxWidth stays whole on its own line, and empty text gives one
// empty line.
std::vector<std::string> Fonts::BreakLines(const std::string& text, int pixelSize, bool bold,
                                           float maxWidth) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string line;
    size_t pos = 0;
    // The <= lets an empty paragraph or a trailing space pass through once with an empty word.
    while (pos <= para.size()) {
      size_t sp = para.find(' ', pos);
      std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
      std::string trial = line.empty() ? word : line + " " + word;
      if (!line.empty() && Width(trial, pixelSize, bold) > maxWidth) {
        out.push_back(line);
        line = word;
      } else {
        line = trial;
      }
      if (sp == std::string::npos) break;
      pos = sp + 1;
    }
    out.push_back(line);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

void Fonts::Release(Entry& e) {
  if (atlas_) atlas_->Free(e.patch);
  FreeTexture(e.own);
}

void Fonts::EndFrame() {
  ++frame_;
  std::erase_if(wrapped_, [&](const auto& w) { return frame_ - w.second.lastUsed > kKeepFrames; });
  // Every patch handed out becomes invalid here, and Line renders the text again when next asked.
  // The wrapped paragraphs are only strings, so they stay.
  if (overflowed_) {
    // Freed lines leave gaps only lines of their height fit: starting afresh packs the lines
    // still shown tightly again.
    for (auto& [key, e] : lines_) FreeTexture(e.own);
    lines_.clear();
    atlas_->Clear();
    overflowed_ = false;
    return;
  }
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      Release(it->second);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace frontend
