// ScreenText reads the text rows of the picture back as characters, for the
// page's copy of the screen that screen readers read aloud: every 8 by 16
// cell that shows the glyph of a printable ASCII character, in any colour on
// colour 0, reads as that character; every other cell (a blank, the rug's
// picture, a box) reads as a blank. A number that stands right under a
// swatch of colour (as the colour screens show the palette) is followed by
// that colour's name, and such numbers are parted by commas: "1 blue,   2
// green". Rows lose their trailing blanks, and the empty rows at the bottom
// are left off.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace vortell {

// The rows of pixels, one line each, joined by '\n'.
std::string screenText(const Framebuffer& pixels);

}  // namespace vortell
