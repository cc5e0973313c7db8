// The screen's text as screen readers get it: the characters of the cells
// in any colour, the picture's cells as blanks, no trailing blanks and no
// empty rows at the bottom.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/TextScreen.h"
#include "web/ScreenText.h"

namespace vortell {
namespace {

TEST(ScreenText, ReadsTheRowsOfCharactersAndLeavesThePictureOut) {
  TextScreen text;
  text.clear();
  text.write("Rug width (inches)   30\r\n\r\n  Change to? 31,5\r\n");
  auto pixels = std::make_unique<Framebuffer>();
  text.render(*pixels);
  EXPECT_EQ(screenText(*pixels), "Rug width (inches)   30\n\n  Change to? 31,5");

  // Another colour reads alike; a solid box and a cell of the rug's
  // picture are no characters.
  for (std::size_t i = 0; i < pixels->size(); ++i) {
    if ((*pixels)[i] != 0) {
      (*pixels)[i] = 14;
    }
  }
  for (int y = 16 * 5; y < 16 * 7; ++y) {
    for (int x = 0; x < 24; ++x) {
      (*pixels)[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] =
          (x + y) % 3 == 0 ? 4 : 1;
    }
  }
  EXPECT_EQ(screenText(*pixels), "Rug width (inches)   30\n\n  Change to? 31,5");
}

// Boxes of the colours 1 to 15 over the numbers, as the colour screens draw
// the palette (each 26 by 26 pixels, from 85 across and 50 down, 35 apart).
void drawPalette(Framebuffer& pixels, int lastColour) {
  for (int j = 1; j <= lastColour; ++j) {
    for (int y = 50; y <= 75; ++y) {
      for (int x = 35 * j + 50; x <= 35 * j + 75; ++x) {
        pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] =
            static_cast<std::uint8_t>(j);
      }
    }
  }
}

TEST(ScreenText, ThePalettesNumbersAreReadWithTheirColoursNames) {
  TextScreen text;
  text.clear();
  text.write("\r\n\r\n\r\n\r\n\r\n           ");
  text.write(" 1   2    3   4   5    6   7   8    9   10  11   12  13  14  15\r\n\r\n");
  text.write("Colors for the 3 segments are now: 1  4  14\r\n");
  auto pixels = std::make_unique<Framebuffer>();
  text.render(*pixels);
  drawPalette(*pixels, 15);
  std::string rows = screenText(*pixels);
  // Runs of blanks as one, to read the row as a screen reader does.
  std::string squeezed;
  for (const char c : rows) {
    if (c != ' ' || (squeezed.empty() || squeezed.back() != ' ')) {
      squeezed += c;
    }
  }
  EXPECT_EQ(squeezed,
            "\n\n\n\n\n 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 dark "
            "grey, 9 light blue, 10 light green, 11 light cyan, 12 light red, 13 light magenta, 14 "
            "yellow, 15 white\n\nColors for the 3 segments are now: 1 4 14");

  // Under no swatch, or under text, a number is a number.
  text.clear();
  text.write("\r\n\r\n\r\n###+++###+++###\r\n 12 34 56 78 90\r\n");
  text.render(*pixels);
  EXPECT_EQ(screenText(*pixels), "\n\n\n###+++###+++###\n 12 34 56 78 90");
}

TEST(ScreenText, AnEmptyScreenIsNoText) {
  const auto pixels = std::make_unique<Framebuffer>();
  EXPECT_EQ(screenText(*pixels), "");
}

}  // namespace
}  // namespace vortell
