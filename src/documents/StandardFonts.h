// The two typefaces of the plain PDF writer: the PDF standard fonts
// Helvetica and Helvetica-Bold, which every PDF viewer draws without the
// file embedding them, under WinAnsiEncoding. Their advance widths of the
// printable ASCII characters are taken at build time from the metrics of a
// metric-compatible typeface (Debian's fonts-urw-base35, Nimbus Sans), so a
// text measured with them is as wide as a viewer draws it.
#pragma once

#include <array>
#include <cstdint>

namespace vortell {

inline constexpr int kFirstStandardChar = 32;  // space
inline constexpr int kLastStandardChar = 126;  // tilde

// Advance widths in thousandths of the font size, from kFirstStandardChar on.
using StandardFontWidths = std::array<std::uint16_t, kLastStandardChar - kFirstStandardChar + 1>;

extern const StandardFontWidths kRegularWidths;  // Helvetica
extern const StandardFontWidths kBoldWidths;     // Helvetica-Bold

}  // namespace vortell
