// TextScreen keeps the start-up text screen for a program that has no
// terminal to show it on (started from a desktop menu, say, or in a web
// page): 80 by 30 cells
// of code page 437 characters written as a terminal would write them ("\r"
// to the start of the row, "\n" to the next row, scrolling at the bottom,
// wrapping after column 80), drawn on demand into a 640 by 480 picture in
// the glyphs of the program's font, light grey on black, so that a window
// or a canvas can show it.
//
// It also tells whether something was written that nobody has seen yet: a
// character other than a line end since the last markSeen().
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Platform.h"

namespace vortell {

class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 30;

  void clear();
  void write(std::string_view cp437);
  // The screen as a picture.
  void render(Framebuffer& pixels) const;
  // The character in row and column, counted from 0.
  std::uint8_t at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }

  bool hasUnseenText() const { return unseen_; }
  void markSeen() { unseen_ = false; }

 private:
  void nextRow();

  std::array<std::array<std::uint8_t, kColumns>, kRows> cells_{};
  int row_ = 0;
  int column_ = 0;
  bool unseen_ = false;
};

}  // namespace vortell
