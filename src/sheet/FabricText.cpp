/*
 * Turns colours and fabric amounts into the words printed on the sheet. A colour is named by the
 * weaver's fabric, by the palette, or by both, and the lines on fabric build on those titles and
 * on lengths in two units. Text in UTF-8 is brought down to ASCII by a function of its own, which
 * the others here don't call.
 */
#include "sheet/FabricText.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "platform/Palette.h"

namespace vortell {

namespace {

// Yards and metres (or the other way round), rounded up.
std::string longLength(double inches, const LengthFormat& lengths) {
  // Figures and units come in the same order, so they pair by index. 36 inches make 1 yard and,
  // rounded up from 0.9144, 0.92 metre.
  const auto figures = lengths.longFigures(inches, Rounding::Up);
  const auto units = lengths.longUnits();
  return figures[0] + " " + units[0] + " (" + figures[1] + " " + units[1] + ")";
}

// The letters U+00C0 to U+00FF without their accents; "?" for the signs
// among them (the multiplication and division signs).
constexpr std::string_view kLatinLetters[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "/", "o", "u", "u", "u", "u", "y", "th", "y"};

}  // namespace

// Goes through the text one character at a time: an ASCII byte is copied as it is, and a longer
// sequence becomes one table entry or one "?".
std::string printableText(std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto byte = static_cast<std::uint8_t>(utf8[at]);
    if (byte < 0x80) {
      out.push_back(utf8[at]);
      ++at;
      continue;
    }
    // Takes the byte and the continuation bytes (10xxxxxx) after it as one character, so a
    // three-byte sign gives a single "?". The length is at least 1, so malformed text can't stall
    // the loop.
    std::size_t length = 1;
    while (at + length < utf8.size() &&
           (static_cast<std::uint8_t>(utf8[at + length]) & 0xC0U) == 0x80) {
      ++length;
    }
    // The lead byte C3 covers U+00C0 to U+00FF, and the low six bits of the next byte are the
    // index, 0 to 63. "é" is C3 A9, which gives index 41 and so "e".
    if (length == 2 && (byte == 0xC3)) {
      const auto low = static_cast<std::uint8_t>(utf8[at + 1]) & 0x3FU;
      out += kLatinLetters[low];
    } else {
      out.push_back('?');
    }
    at += length;
  }
  return out;
}

// The fabric's name replaces the palette's here, while colourTitle keeps the number and palette
// name and adds the fabric after them.
std::string colourNameOf(int colour, const WeaversFabrics& fabrics) {
  assert(colour >= 0 && colour < static_cast<int>(fabrics.size()));
  const auto c = static_cast<std::size_t>(colour);
  const std::optional<WeaversFabric>& fabric = fabrics[c];
  return fabric.has_value() ? fabric->name : std::string(StandardPaletteNames[c]);
}

std::string colourTitle(int colour, const WeaversFabrics& fabrics) {
  const auto c = static_cast<std::size_t>(colour);
  std::string title = std::to_string(colour) + " " + std::string(StandardPaletteNames[c]);
  if (const std::optional<WeaversFabric>& fabric = fabrics[c]; fabric.has_value()) {
    title += ": " + fabric->name;
  }
  return title;
}

std::vector<std::string> onHandLines(const ColoursOnHand& onHand, const WeaversFabrics& fabrics,
                                     const LengthFormat& lengths) {
  std::vector<std::string> lines;
  for (std::size_t c = 0; c < onHand.size(); ++c) {
    const std::optional<ColourOnHand>& given = onHand[c];
    if (!given.has_value()) {
      continue;
    }
    const ColourOnHand& colour = *given;
    std::string line = colourTitle(static_cast<int>(c), fabrics) + ": " +
                       longLength(colour.onHand, lengths) + " on hand, " +
                       longLength(colour.need, lengths) + " needed: ";
    // Where there is enough, runsOutAt and more are 0 and have nothing to tell, so only a short
    // colour's line prints them.
    if (colour.enough()) {
      line += "enough";
    } else {
      line += "short; it runs out at strip " + std::to_string(colour.runsOutAt) +
              " (cutting in the sheet's order); buy " + longLength(colour.more, lengths) + " more";
    }
    lines.push_back(line);
  }
  return lines;
}

std::string shortColoursLine(const ColoursOnHand& onHand, const WeaversFabrics& fabrics) {
  std::string line;
  for (std::size_t c = 0; c < onHand.size(); ++c) {
    if (const std::optional<ColourOnHand>& given = onHand[c];
        given.has_value() && !given->enough()) {
      // The first short colour opens the sentence and later ones follow a comma. While line is
      // empty no short colour has been found, and the closing words are left out too.
      line +=
          (line.empty() ? "Short of fabric: " : ", ") + colourTitle(static_cast<int>(c), fabrics);
    }
  }
  return line.empty() ? line : line + " (see the fabric on hand below).";
}

}  // namespace vortell
