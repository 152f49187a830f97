// Text as pictures: lines of text rendered with SDL_ttf into textures, kept while used.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/textures.h"

typedef struct _TTF_Font TTF_Font;

namespace frontend {

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  bool ready() const { return ready_; }
  // A texture of one line, white on transparent, row 0 at the top.
  const Texture& Line(const std::string& text, int pixelSize, bool bold);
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
  std::vector<std::string> BreakLines(const std::string& text, int pixelSize, bool bold,
                                      float maxWidth);
  struct Entry {
    Texture texture;
    long long lastUsed = 0;
  };
  bool ready_ = false;
  long long frame_ = 0;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool>, Entry> lines_;
  struct Wrapped {
    std::vector<std::string> lines;
    long long lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, bool, float>, Wrapped> wrapped_;
};

}  // namespace frontend
