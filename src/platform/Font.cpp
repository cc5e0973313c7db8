#include "platform/Font.h"

namespace vortell {
namespace font_data {
// Defined in the table that vortell_fontgen generates at build time.
extern const std::array<Glyph, 256> kCp437Glyphs;
}  // namespace font_data

const Glyph& glyphOf(std::uint8_t byte) { return font_data::kCp437Glyphs[byte]; }

}  // namespace vortell
