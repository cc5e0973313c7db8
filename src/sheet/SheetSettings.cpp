/*
 * Turns the text of a settings file into one SheetSettings value, or into a single message that
 * names the line at fault. sheetSettingsOf has the text split into named lines, then sends each
 * line either to applyColour, for a palette colour's fabric, or through the kSettings table to the
 * reader of that name. A reader checks the value and stores it, or returns a complaint. The first
 * complaint ends the work and empties whatever was stored before it, so a caller gets the whole
 * file's settings or none. fabricWidthValue serves both the sheet's width and a single fabric's.
 */
#include "sheet/SheetSettings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

namespace vortell {

namespace {

// The reach of each setting.
constexpr double kLongestEnd = 40;      // inches of fringe or hem
// The upper limits here are also written out in the readers' messages, so a change to one must be
// made there too. kMostEdgeEnds and kMostRugs are the exceptions: their messages are built from
// the constants.
constexpr double kMostLoomWaste = 360;  // inches: 10 yd
constexpr double kMostOnHand = 36000;   // inches: 1000 yd
constexpr double kLeastSett = 0.1;      // ends per inch
constexpr double kMostSett = 200;       // ends per inch
constexpr int kMostEdgeEnds = 500;
constexpr int kMostRugs = 100;
constexpr double kMostTakeUp = 100;        // percent
constexpr double kMostJoinAllowance = 12;  // inches

// Each setting's reader: sets what the value stands for and gives nothing,
// or gives what is wrong with it.
using Apply = std::optional<std::string> (*)(SheetSettings& settings, std::string_view value);

// The tail of a complaint, showing the value that was refused: "units are in or cm, not 'ft'".
std::string refused(std::string_view value) { return ", not " + quoted(value); }

std::optional<std::string> applyPaper(SheetSettings& s, std::string_view value) {
  const std::string paper = foldedName(value);
  if (paper == "a4") {
    s.paper = Paper::A4;
  } else if (paper == "letter") {
    s.paper = Paper::Letter;
  } else {
    return "paper is a4 or letter" + refused(value);
  }
  return std::nullopt;
}

std::optional<std::string> applyFabricWidth(SheetSettings& s, std::string_view value) {
  FabricWidthRead width = fabricWidthValue(value);
  if (!width.inches) {
    // fabricWidthValue's message does not name the setting, because applyColour uses it for a
    // single fabric as well; each caller puts its own subject in front.
    return "fabric width: " + width.error;
  }
  s.fabricWidth = width.inches;
  return std::nullopt;
}

std::optional<std::string> applyUnits(SheetSettings& s, std::string_view value) {
  const std::string units = foldedName(value);
  if (units == "in" || units == "inches") {
    s.units = Units::Inches;
  } else if (units == "cm" || units == "centimetres" || units == "centimeters") {
    s.units = Units::Centimetres;
  } else {
    return "units are in or cm" + refused(value);
  }
  return std::nullopt;
}

std::optional<std::string> applyTearing(SheetSettings& s, std::string_view value) {
  const std::string tearing = foldedName(value);
  if (tearing == "across") {
    s.tearing = Tearing::Across;
  } else if (tearing == "along") {
    s.tearing = Tearing::Along;
  } else {
    return "tear is across or along" + refused(value);
  }
  return std::nullopt;
}

std::optional<std::string> applyTakeUp(SheetSettings& s, std::string_view value) {
  const std::optional<double> percent = percentValue(value, 0, kMostTakeUp);
  if (!percent) {
    return "take-up is a percent from 0 to 100 (15, 15 %)" + refused(value);
  }
  // Stored as an optional, so that withSettings can tell a take-up of 0, which replaces the given
  // one, from no take-up line at all.
  s.takeUp = percent;
  return std::nullopt;
}

std::optional<std::string> applySett(SheetSettings& s, std::string_view value) {
  // Stored before it is checked. A refused value leaves the sett empty, and sheetSettingsOf then
  // empties the rest of the settings with it.
  s.warp.sett = settValue(value, kLeastSett, kMostSett);
  if (!s.warp.sett) {
    return "sett is the warp's ends per inch or per cm, at most 200 per in (12, 12 per in, "
           "5 per cm)" +
           refused(value);
  }
  return std::nullopt;
}

std::optional<std::string> applyEdgeEnds(SheetSettings& s, std::string_view value) {
  const std::optional<int> ends = wholeValue(value, 0, kMostEdgeEnds);
  if (!ends) {
    return "edge ends is a whole number of ends at each edge, 0 to " +
           std::to_string(kMostEdgeEnds) + refused(value);
  }
  s.warp.edgeEnds = *ends;
  return std::nullopt;
}

std::optional<std::string> applyRugs(SheetSettings& s, std::string_view value) {
  const std::optional<int> rugs = wholeValue(value, 1, kMostRugs);
  if (!rugs) {
    return "rugs on the warp is a whole number from 1 to " + std::to_string(kMostRugs) +
           refused(value);
  }
  s.warp.rugs = *rugs;
  return std::nullopt;
}

std::optional<std::string> applyWarpTakeUp(SheetSettings& s, std::string_view value) {
  const std::optional<double> percent = percentValue(value, 0, kMostTakeUp);
  if (!percent) {
    return "warp take-up is a percent from 0 to 100 (10, 10 %)" + refused(value);
  }
  s.warp.takeUp = *percent;
  return std::nullopt;
}

// A length with its unit, from 0 to most inches; the example shows it.
std::optional<double> lengthOf(std::string_view value, double most) {
  // Unlike applyJoinAllowance, this passes no unit for a bare number, so "6 in" is taken and "6"
  // is refused.
  const std::optional<LengthText> length = lengthValue(value, 0, most);
  return length ? std::optional<double>(length->inches) : std::nullopt;
}

std::optional<std::string> applyJoinAllowance(SheetSettings& s, std::string_view value) {
  // As on the command line, a bare number is inches.
  const std::optional<LengthText> length =
      lengthValue(value, 0, kMostJoinAllowance, LengthUnit::Inch);
  if (!length) {
    return "join allowance is a length up to 12 in (1, 1 in, 2.5 cm)" + refused(value);
  }
  s.joinAllowance = length->inches;
  return std::nullopt;
}

std::optional<std::string> applyFringe(SheetSettings& s, std::string_view value) {
  const std::optional<double> length = lengthOf(value, kLongestEnd);
  if (!length) {
    return "fringe is a length at each end of a rug with its unit, up to 40 in (6 in, 15 cm)" +
           refused(value);
  }
  // A hem may stand on an earlier or a later line, so the clash between the two is left to
  // sheetSettingsOf, which looks once all lines are read.
  s.warp.fringe = *length;
  return std::nullopt;
}

std::optional<std::string> applyHem(SheetSettings& s, std::string_view value) {
  const std::optional<double> length = lengthOf(value, kLongestEnd);
  if (!length) {
    return "hem is a length at each end of a rug with its unit, up to 40 in (2 in, 5 cm)" +
           refused(value);
  }
  s.warp.hem = *length;
  return std::nullopt;
}

std::optional<std::string> applyLoomWaste(SheetSettings& s, std::string_view value) {
  const std::optional<double> length = lengthOf(value, kMostLoomWaste);
  if (!length) {
    return "loom waste is a length with its unit, up to 10 yd (27 in, 70 cm)" + refused(value);
  }
  s.warp.loomWaste = *length;
  return std::nullopt;
}

struct Setting {
  std::string_view name;
  Apply apply;
};
// Names are compared with line.name character for character. Colours have no row, since their
// names carry a number. A new setting needs a reader and a row here, and also a take call in
// withSettings unless it is kept in the warp, which is copied whole.
constexpr auto kSettings = std::to_array<Setting>({
    {"paper", applyPaper},
    {"fabric width", applyFabricWidth},
    {"units", applyUnits},
    {"tear", applyTearing},
    {"join allowance", applyJoinAllowance},
    {"take-up", applyTakeUp},
    {"sett", applySett},
    {"edge ends", applyEdgeEnds},
    {"rugs on the warp", applyRugs},
    {"warp take-up", applyWarpTakeUp},
    {"fringe", applyFringe},
    {"hem", applyHem},
    {"loom waste", applyLoomWaste},
});

// The palette colour a "colour N" name is for, or what is wrong with it;
// nothing at all when the name is not a colour's.
struct ColourNumber {
  // Stays -1 when error is filled, so error must be looked at before this is used as an index.
  int colour = -1;
  std::string error;
};
std::optional<ColourNumber> colourNumberOf(std::string_view name) {
  for (const std::string_view word : {"colour ", "color "}) {
    if (name.starts_with(word)) {
      const std::string_view number = name.substr(word.size());
      // The upper bound comes from the size of WeaversFabrics, so a number accepted here always
      // has a place in settings.colours. The message below has its 15 written out.
      const std::optional<int> colour =
          wholeValue(number, 0, static_cast<int>(std::tuple_size_v<WeaversFabrics>) - 1);
      if (!colour) {
        // "colour 16" is a colour's name with a bad number and comes back with an error, whereas
        // "sett" comes back as nothing and is looked up in kSettings.
        return ColourNumber{-1, "no colour " + quoted(number) + ": colours are 0 to 15"};
      }
      return ColourNumber{*colour, {}};
    }
  }
  return std::nullopt;
}

// The number of characters of UTF-8 text.
std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx and are not counted: "é"
    // is the two bytes C3 A9 and counts as one.
    if ((static_cast<std::uint8_t>(c) & 0xC0U) != 0x80) {
      ++count;
    }
  }
  return count;
}

// Splits text at its commas.
std::vector<std::string_view> fields(std::string_view text) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t comma = text.find(',');
    // The part is added before the end is tested, so even an empty text gives one empty part and
    // applyColour can take parts.front(). "old jeans, , 2 yd" gives "old jeans", an empty part and
    // "2 yd".
    out.push_back(withoutBlanks(text.substr(0, comma)));
    if (comma == std::string_view::npos) {
      return out;
    }
    text.remove_prefix(comma + 1);
  }
}

// The text without the word at its end (and the blanks before it), when it
// ends in that word.
std::optional<std::string_view> withoutWord(std::string_view text, std::string_view word) {
  const std::string folded = foldedName(text);
  // Something must stand before the word, with a blank between: "54 in wide" matches, but "wide"
  // alone and "54 inwide" do not.
  if (folded.size() <= word.size() || !folded.ends_with(word) ||
      folded[folded.size() - word.size() - 1] != ' ') {
    return std::nullopt;
  }
  // Folding keeps every character but blanks, so the word's letters stand
  // at the end of the text as written.
  const auto letters = [](std::string_view t) {
    return std::count_if(t.begin(), t.end(), [](char c) { return c != ' ' && c != '\t'; });
  };
  std::string_view rest = withoutBlanks(text);
  // Only letters are counted off, since the text as written may have more blanks than the folded
  // one. "3 yd on   hand" loses the six letters of "on hand" and the blanks among them, which
  // leaves "3 yd".
  for (auto left = letters(word); left > 0; rest.remove_suffix(1)) {
    if (rest.back() != ' ' && rest.back() != '\t') {
      --left;
    }
  }
  return withoutBlanks(rest);
}

// The name is checked before the other parts because their messages quote it, and it must be known
// not to be empty before its first character is looked at. The parts are sorted into width and
// length first and read afterwards.
std::optional<std::string> applyColour(WeaversFabric& fabric, std::string_view value) {
  const std::vector<std::string_view> parts = fields(value);
  const std::string_view name = parts.front();
  if (name.empty()) {
    return std::string("the fabric's name comes first: colour 4 = red flannel, 54 in, 3 yd");
  }
  if (characters(name) > kLongestFabricName) {
    return "the fabric's name " + quoted(name) + " is longer than " +
           std::to_string(kLongestFabricName) + " characters";
  }
  // A spreadsheet takes a cell that begins so for a formula.
  if (std::string_view("=+-@").find(name.front()) != std::string_view::npos) {
    return "the fabric's name " + quoted(name) + " may not begin with " +
           std::string(1, name.front());
  }
  if (parts.size() > 3) {
    return "a colour takes its fabric's name, its width and the length on hand, no more" +
           refused(value);
  }
  fabric.name = std::string(name);
  std::optional<std::string_view> width;
  std::optional<std::string_view> onHand;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    // A part with its word counts wherever it stands, so "denim, 2 yd on hand" gives a length and
    // no width. Parts without a word go by position: the second is the width, skipped when empty,
    // and the third the length on hand.
    if (const auto labelled = withoutWord(part, "on hand")) {
      onHand = labelled;
    } else if (const auto wide = withoutWord(part, "wide")) {
      width = wide;
    } else if (i == 1) {
      if (!part.empty()) {
        width = part;
      }
    } else {
      onHand = part;
    }
  }
  if (width) {
    FabricWidthRead read = fabricWidthValue(*width);
    if (!read.inches) {
      return "the width of " + quoted(name) + ": " + read.error;
    }
    fabric.width = read.inches;
  }
  if (onHand) {
    const std::optional<double> length = lengthOf(*onHand, kMostOnHand);
    if (!length) {
      return "the length of " + quoted(name) +
             " on hand is a length with its unit, up to 1000 yd (3 yd, 2.5 m)" + refused(*onHand);
    }
    fabric.onHand = length;
  }
  return std::nullopt;
}

}  // namespace

FabricWidthRead fabricWidthValue(std::string_view text) {
  const std::string_view written = withoutBlanks(text);
  const std::optional<double> bare = decimalNumber(written);
  // A bare number this large could well be centimetres, so it is refused rather than guessed at:
  // "150" is asked for its unit, while "120" still passes as inches. "150 cm" is no bare number
  // and is read below as about 59 in.
  if (bare && *bare > kGreatestBareWidth) {
    const std::string number(written);
    return {std::nullopt,
            quoted(written) + ": give the unit, " + number + " cm or " + number + " in"};
  }
  const std::optional<LengthText> width =
      lengthValue(written, kLeastFabricWidthInches, kGreatestFabricWidthInches, LengthUnit::Inch);
  if (!width) {
    return {std::nullopt, "a width from 1 to 400 in (45 in, 150 cm, 1.5 m)" + refused(written)};
  }
  return {width->inches, {}};
}

SheetSettingsRead sheetSettingsOf(std::string_view text) {
  SettingLines read = readSettingLines(text);
  if (!read.error.empty()) {
    return {{}, std::move(read.error)};
  }
  SheetSettingsRead out;
  // Drops all that earlier lines had set before it returns, which keeps the promise that settings
  // are empty whenever there is an error.
  const auto wrong = [&out](const SettingLine& line, const std::string& what) {
    out.settings = {};
    out.error = "line " + std::to_string(line.line) + ": " + what;
    return out;
  };
  std::map<std::string, int> seen;  // name, its line
  for (const SettingLine& line : read.lines) {
    const std::optional<ColourNumber> colour = colourNumberOf(line.name);
    if (colour && !colour->error.empty()) {
      return wrong(line, colour->error);
    }
    // "color 4" and "colour 04" are the same setting as "colour 4".
    const std::string key = colour ? "colour " + std::to_string(colour->colour) : line.name;
    // try_emplace leaves an existing entry as it was, so on a repeat first still holds the line of
    // the earlier setting for the message.
    const auto [first, fresh] = seen.try_emplace(key, line.line);
    if (!fresh) {
      return wrong(line, quoted(key) + " is given twice (first on line " +
                             std::to_string(first->second) + ")");
    }
    std::optional<std::string> error;
    if (colour) {
      WeaversFabric fabric;
      error = applyColour(fabric, line.value);
      // The fabric is stored even when applyColour complained halfway through it; the check of
      // error below then empties everything.
      out.settings.colours[static_cast<std::size_t>(colour->colour)] = std::move(fabric);
    } else {
      const Setting* setting = nullptr;
      for (const Setting& s : kSettings) {
        if (s.name == line.name) {
          setting = &s;
        }
      }
      if (setting == nullptr) {
        return wrong(line, "no setting is called " + quoted(line.name) +
                               " (see man vortell for the settings)");
      }
      error = setting->apply(out.settings, line.value);
    }
    if (error) {
      return wrong(line, *error);
    }
  }
  const WarpSettings& warp = out.settings.warp;
  // Only lengths above zero clash, so "fringe = 0 in" may stand beside "hem = 2 in".
  if (warp.fringe > 0 && warp.hem > 0) {
    const SettingLine& later = *std::find_if(
        read.lines.rbegin(), read.lines.rend(),
        [](const SettingLine& line) { return line.name == "fringe" || line.name == "hem"; });
    return wrong(later, "a rug's ends have a fringe or a hem: give one of them");
  }
  // Moved only now, because the loop, the search above and the messages all still read from
  // read.lines.
  out.settings.lines = std::move(read.lines);
  return out;
}

}  // namespace vortell
