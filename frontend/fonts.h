// Text as pictures: lines of text rendered with SDL_ttf onto a shared texture, kept while used.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/text_atlas.h"

typedef struct _TTF_Font TTF_Font;

namespace frontend {

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  bool ready() const { return ready_; }
  // The picture of one line, white on transparent; no texture when there is nothing to draw.
  // Most lines share one texture. Until EndFrame the line stays where it is; a new one is
  // drawn only once CommitLines has sent its pixels.
  const TexturePatch& Line(const std::string& text, int pixelSize, bool bold);
  // Sends the lines made since the last call to the texture. Changing a texture that a frame
  // still being drawn samples waits for that frame to be finished.
  void CommitLines();
  int LineHeight(int pixelSize, bool bold);
  int Width(const std::string& text, int pixelSize, bool bold);
  // Breaks text into lines at newlines and, where a line is wider, between words. Kept while
  // used: measuring every word of every label each frame costs more than drawing them.
  const std::vector<std::string>& Wrap(const std::string& text, int pixelSize, bool bold,
                                       float maxWidth);
  // Frees lines not drawn for a while (a running timer makes a new line every frame).
  void EndFrame();

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  TextAtlas& Atlas();
  std::vector<std::string> BreakLines(const std::string& text, int pixelSize, bool bold,
                                      float maxWidth);
  struct Entry {
    TexturePatch patch;
    Texture own;  // a line the shared texture had no room for
    long long lastUsed = 0;
  };
  void Release(Entry& e);
  bool ready_ = false;
  long long frame_ = 0;
  std::unique_ptr<TextAtlas> atlas_;
  // A line found no room this frame: the shared texture is emptied at its end, and the lines
  // still in use find their places again.
  bool overflowed_ = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool>, Entry> lines_;
  struct Wrapped {
    std::vector<std::string> lines;
    long long lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, bool, float>, Wrapped> wrapped_;
};

}  // namespace frontend
