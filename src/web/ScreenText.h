// ScreenText reads the text rows of the picture back as characters, for the
// page's copy of the screen that screen readers read aloud: every 8 by 16
// cell that shows the glyph of a printable ASCII character, in any colour on
// colour 0, reads as that character; every other cell (a blank, the rug's
// picture, a box) reads as a blank. Rows lose their trailing blanks, and
// the empty rows at the bottom are left off.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace vortell {

// The rows of pixels, one line each, joined by '\n'.
std::string screenText(const Framebuffer& pixels);

}  // namespace vortell
