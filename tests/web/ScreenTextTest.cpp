// The screen's text as screen readers get it: the characters of the cells
// in any colour, the picture's cells as blanks, no trailing blanks and no
// empty rows at the bottom.
#include <gtest/gtest.h>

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

TEST(ScreenText, AnEmptyScreenIsNoText) {
  const auto pixels = std::make_unique<Framebuffer>();
  EXPECT_EQ(screenText(*pixels), "");
}

}  // namespace
}  // namespace vortell
