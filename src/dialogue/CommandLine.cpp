/*
 * Turns the program's arguments into a CommandLine. parseCommandLine walks them once, looks each
 * option up in kOptions, fetches its value with valueGiven and stores it with applyOption;
 * settleAction then picks the action from what was seen. The helpers report errors as text, an
 * empty string meaning none, and the first error ends the walk with Action::Wrong. Each sheet
 * setting stored also sets its flag in given, which tells a value from the command line from a
 * default. The number parsers share numberAndRest and can be called from outside as well.
 */
#include "dialogue/CommandLine.h"

#include <array>
#include <cassert>
#include <string_view>

#include "sheet/SheetText.h"

namespace vortell {

namespace {

// What an option takes after it.
enum class Takes : std::uint8_t { Nothing, OptionalFile, Value };

// One row of the option table. text includes the dashes and is what messages quote.
struct Option {
  std::string_view text;
  OptionName name;
  Takes takes;
};

// The row count also sizes the seen array of parseCommandLine, which is indexed by OptionName, so
// every name's value has to stay below it. A new option needs a row here, the count raised, and a
// case in applyOption or applyValue.
constexpr std::array<Option, 12> kOptions{{
    {"--sheet", OptionName::Sheet, Takes::OptionalFile},
    {"--cutting-list", OptionName::CuttingList, Takes::OptionalFile},
    {"--paper", OptionName::Paper, Takes::Value},
    {"--fabric-width", OptionName::FabricWidth, Takes::Value},
    {"--tear", OptionName::Tear, Takes::Value},
    {"--units", OptionName::Units, Takes::Value},
    {"--join-allowance", OptionName::JoinAllowance, Takes::Value},
    {"--take-up", OptionName::TakeUp, Takes::Value},
    {"--force", OptionName::Force, Takes::Nothing},
    {"--settings", OptionName::Settings, Takes::Value},
    {"--help", OptionName::Help, Takes::Nothing},
    {"--version", OptionName::Version, Takes::Nothing},
}};

// A lone "-" and an empty argument are not options; "--" is, which keeps an optional file from
// swallowing it.
bool isOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

// The pointer leads into the constant table and stays good; null means an unknown option.
const Option* optionNamed(std::string_view text) {
  if (text == "-h") {
    text = "--help";
  }
  for (const Option& option : kOptions) {
    if (option.text == text) {
      return &option;
    }
  }
  return nullptr;
}

// The forms a fabric width takes.
constexpr std::string_view kWidthForms =
    "inches up to 120, or a number and in, cm or m (45, 45 in, 150cm, 1.5m)";

// What a value-taking option says when its value is missing.
std::string valueWanted(OptionName name) {
  // Each text ends the sentence valueGiven begins, as in "option '--units' needs units: in or cm".
  // The default serves --fabric-width, the one value-taking option without a case.
  switch (name) {
    case OptionName::Paper:
      return "a paper size: a4 or letter";
    case OptionName::Tear:
      return "a way to tear the strips: across or along";
    case OptionName::Units:
      return "units: in or cm";
    case OptionName::JoinAllowance:
      return "a length: inches, or a number and in, cm or m (1, 1in, 2.5cm)";
    case OptionName::TakeUp:
      return "a percent from 0 to 100 (15)";
    case OptionName::Settings:
      return "the settings file's name";
    default:
      return "a width: " + std::string(kWidthForms);
  }
}

// The fabric width of --fabric-width; what is wrong with it, or nothing.
std::string applyFabricWidth(CommandLine& line, const std::string& text) {
  const std::optional<float> width = parseFabricWidth(text);
  if (!width) {
    // For a bare number that is refused in inches but would do in centimetres. "150" is over the
    // bare limit of 120, while 150cm is about 59 in, so the message offers both units. "0.5" fails
    // with cm as well and gets the general message.
    if (text.find_first_not_of("0123456789.") == std::string::npos &&
        parseFabricWidth(text + "cm")) {
      // No fabric is that wide in inches: a metric width without its unit.
      return text + ": give the unit, " + text + "cm or " + text + "in";
    }
    return "fabric width '" + text + "' is not a width from 1 to 400 in: use " +
           std::string(kWidthForms);
  }
  line.sheet.fabricWidth = *width;
  line.given.fabricWidth = true;
  return {};
}

// The join allowance or the take-up; what is wrong with it, or nothing.
std::string applyAllowance(CommandLine& line, OptionName name, const std::string& text) {
  // Called for two options only, so whatever is not the join allowance is the take-up. line is
  // changed only after the text has parsed.
  if (name == OptionName::JoinAllowance) {
    const std::optional<float> join = parseJoinAllowance(text);
    if (!join) {
      return "join allowance '" + text +
             "' is not a length from 0 to 12 in: use inches, or a number and in, cm or m (1, "
             "1in, 2.5cm)";
    }
    line.sheet.joinAllowance = *join;
    line.given.joinAllowance = true;
    return {};
  }
  const std::optional<float> takeUp = parseTakeUp(text);
  if (!takeUp) {
    return "take-up '" + text + "' is not a percent from 0 to 100";
  }
  line.sheet.takeUp = *takeUp;
  line.given.takeUp = true;
  return {};
}

// Sets what an option that takes a value stands for, from that value;
// returns what is wrong with it, or nothing.
std::string applyValue(CommandLine& line, OptionName name, const std::string& text) {
  switch (name) {
    case OptionName::Paper:
      // Only these spellings are taken; "LETTER" is refused.
      if (text == "a4" || text == "A4") {
        line.sheet.paper = Paper::A4;
      } else if (text == "letter" || text == "Letter") {
        line.sheet.paper = Paper::Letter;
      } else {
        return "unknown paper size '" + text + "': use a4 or letter";
      }
      // Reached only for a known size, so a refused value leaves the flag unset.
      line.given.paper = true;
      break;
    case OptionName::FabricWidth:
      return applyFabricWidth(line, text);
    case OptionName::Tear:
      if (text == "across") {
        line.sheet.tearing = Tearing::Across;
      } else if (text == "along") {
        line.sheet.tearing = Tearing::Along;
      } else {
        return "unknown way to tear '" + text + "': use across or along";
      }
      line.given.tearing = true;
      break;
    case OptionName::Settings:
      // Has no flag in given; an empty name stands for none, as namedSettings reads it.
      line.settingsFile = text;
      break;
    case OptionName::Units:
      if (text == "in") {
        line.sheet.units = Units::Inches;
      } else if (text == "cm") {
        line.sheet.units = Units::Centimetres;
      } else {
        return "unknown units '" + text + "': use in or cm";
      }
      line.given.units = true;
      break;
    case OptionName::JoinAllowance:
    case OptionName::TakeUp:
      return applyAllowance(line, name, text);
    default:
      break;
  }
  return {};
}

// Sets what the option with its value (if one was given) stands for;
// returns what is wrong with the value, or nothing.
// REQUIRES: value is given for an option that takes one.
std::string applyOption(CommandLine& line, const Option& option,
                        const std::optional<std::string>& value) {
  switch (option.name) {
    case OptionName::Sheet:
      // Without a value the default name is stored, so a set sheetFile also means that the sheet
      // was asked for.
      line.sheetFile = value.value_or(kDefaultSheetFile);
      return {};
    case OptionName::CuttingList:
      line.cuttingListFile = value.value_or(kDefaultCuttingListFile);
      return {};
    case OptionName::Force:
      line.force = true;
      return {};
    // Nothing to store: settleAction finds these two in seen.
    case OptionName::Help:
    case OptionName::Version:
      return {};
    default:
      assert(option.takes == Takes::Value && value.has_value());
      return applyValue(line, option.name, value.value_or(std::string()));
  }
}

}  // namespace

namespace {

// A plain decimal number and what follows it; nullopt for no digits.
std::optional<std::pair<double, std::string>> numberAndRest(std::string_view text) {
  // A plain decimal number ("45", "44.5", ".5"), read digit by digit: the
  // web build's library has no floating-point from_chars.
  double number = 0;
  double scale = 0;  // of the next digit after the point, or 0 before it
  std::size_t digits = 0;
  std::size_t at = 0;
  // A thirteenth digit, leading zeros counted, ends the number and becomes the start of the rest,
  // where the callers refuse it as an unknown unit. This also keeps the number below a million
  // million.
  constexpr std::size_t kMostDigits = 12;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    // scale being 0 also tells that no point has been read, so a second point ends the number:
    // "1.5.2" leaves ".2".
    if (c == '.' && scale == 0) {
      scale = 0.1;
    } else if (c >= '0' && c <= '9' && digits < kMostDigits) {
      ++digits;
      // "44.5" goes 4, 44, then the point sets scale to 0.1 and 5 * 0.1 makes 44.5, with scale at
      // 0.01 for a further digit.
      if (scale == 0) {
        number = number * 10 + (c - '0');
      } else {
        number += (c - '0') * scale;
        scale /= 10;
      }
    } else {
      break;
    }
  }
  // Refuses "", "." and "cm", and also "-5", since no sign is read; a number returned is therefore
  // never negative.
  if (digits == 0) {
    return std::nullopt;
  }
  // What follows, in lower case, after blanks or none.
  std::string rest;
  // Blanks between number and unit are skipped, so "45 IN" gives "in", and "45 " gives an empty
  // rest. Blanks after the unit stay and make it unknown.
  const std::size_t from = text.find_first_not_of(' ', at);
  for (const char c : text.substr(from == std::string_view::npos ? text.size() : from)) {
    rest += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return std::pair{number, rest};
}

// A length as inches: a number and in, cm or m, or a bare number of
// inches up to greatestBare; nullopt for anything else.
std::optional<double> inchesOf(std::string_view text, double greatestBare) {
  const auto read = numberAndRest(text);
  if (!read) {
    return std::nullopt;
  }
  auto [number, unit] = *read;
  constexpr double kCentimetresPerMetre = 100;
  if (unit == "cm") {
    // "150cm" becomes 150 / 2.54, about 59.06 in; "1.5m" comes to the same below.
    number /= kCentimetresPerInch;
  } else if (unit == "m") {
    number *= kCentimetresPerMetre / kCentimetresPerInch;
  } else if (unit.empty() ? number > greatestBare : unit != "in") {
    // Either a bare number above greatestBare or an unknown unit. greatestBare does not hold for a
    // number with its unit, so "150in" passes here and meets only the caller's limits.
    return std::nullopt;
  }
  return number;
}

}  // namespace

std::optional<float> parseFabricWidth(std::string_view text) {
  const std::optional<double> inches = inchesOf(text, kGreatestBareFabricWidth);
  // Both limits are themselves allowed, and are checked after the change to inches, whatever the
  // unit.
  if (!inches || *inches < kLeastFabricWidth || *inches > kGreatestFabricWidth) {
    return std::nullopt;
  }
  return static_cast<float>(*inches);
}

std::optional<float> parseJoinAllowance(std::string_view text) {
  const std::optional<double> inches = inchesOf(text, kGreatestJoinAllowance);
  // The limit is checked again because inchesOf applies it to bare numbers only: 50cm is about
  // 19.7 in and is stopped here. No lower check is needed, as the number cannot be negative.
  if (!inches || *inches > kGreatestJoinAllowance) {
    return std::nullopt;
  }
  return static_cast<float>(*inches);
}

std::optional<float> parseTakeUp(std::string_view text) {
  const auto read = numberAndRest(text);
  // A percent has no length unit, so this skips inchesOf; "15", "15%" and "15 %" read the same.
  if (!read || !(read->second.empty() || read->second == "%") || read->first > kGreatestTakeUp) {
    return std::nullopt;
  }
  return static_cast<float>(read->first);
}

namespace {

// The value given with the option at args[at] (after '=', or as the next
// argument where the option takes one), moving at past it; or what is
// wrong, in error.
std::optional<std::string> valueGiven(const Option& option, std::span<const char* const> args,
                                      std::size_t& at, std::string& error) {
  const std::string_view arg = args[at];
  // The first '=' divides name and value, so a value may hold further ones. A single-dash argument
  // is not divided, so "-h=x" is an unknown option.
  const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
  const std::string quotedName = "'" + std::string(option.text) + "'";
  if (equals != std::string_view::npos) {
    if (option.takes == Takes::Nothing) {
      error = "option " + quotedName + " takes no value";
    } else if (equals + 1 == arg.size()) {
      // Holds for options with an optional file too: "--sheet=" is an error, while "--sheet" alone
      // means the default name.
      error = "option " + quotedName + " needs a value after '='";
    } else {
      return std::string(arg.substr(equals + 1));
    }
    return std::nullopt;
  }
  // A required value is taken whatever it looks like, so "--settings --force" names a file called
  // --force. An optional file is taken only when the next argument is no option: "--sheet rug"
  // writes to rug, and "--sheet -- rug" leaves rug as the design.
  if (at + 1 < args.size() && (option.takes == Takes::Value ||
                               (option.takes == Takes::OptionalFile && !isOption(args[at + 1])))) {
    // Moves the caller's index too, so the walk does not read the value again as an argument.
    return std::string(args[++at]);
  }
  // For the other options a missing value is no error: nullopt comes back with error left empty.
  if (option.takes == Takes::Value) {
    error = "option " + quotedName + " needs " + valueWanted(option.name);
  }
  return std::nullopt;
}

// What the line asks for, once every argument is read; what is wrong with
// it as a whole, or nothing.
std::string settleAction(CommandLine& line, const std::array<bool, kOptions.size()>& seen) {
  // The names are compared as text, with the defaults already filled in. Being first, this check
  // also beats --help.
  if (line.sheetFile && line.cuttingListFile && *line.sheetFile == *line.cuttingListFile) {
    return "--sheet and --cutting-list both name '" + *line.sheetFile + "': give each its own file";
  }
  // Help wins over version, and version over writing files. With none of them the action stays as
  // CommandLine sets it at the start.
  if (seen[static_cast<std::size_t>(OptionName::Help)]) {
    line.action = CommandLine::Action::Help;
  } else if (seen[static_cast<std::size_t>(OptionName::Version)]) {
    line.action = CommandLine::Action::Version;
  } else if (line.sheetFile || line.cuttingListFile) {
    line.action = CommandLine::Action::WriteFiles;
  }
  return {};
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> args) {
  CommandLine line;
  // The returned line keeps what was stored before the mistake, so only action and error mean
  // anything then.
  const auto wrong = [&line](std::string error) {
    line.action = CommandLine::Action::Wrong;
    line.error = std::move(error);
    return line;
  };
  std::array<bool, kOptions.size()> seen{};
  bool namesOnly = false;  // after "--"
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Only the first "--" is dropped; a second one is taken as a name.
    if (!namesOnly && arg == "--") {
      namesOnly = true;
      continue;
    }
    if (namesOnly || !isOption(arg)) {
      // The design may be named once, before or after the options, and never by an empty argument.
      if (line.design || arg.empty()) {
        return wrong("unexpected argument '" + std::string(arg) +
                     "': name one design, a vortell.txt or its folder");
      }
      line.design = std::string(arg);
      continue;
    }
    // Without an '=' find gives npos and the whole argument is the name; "--sheet=rug.pdf" gives
    // "--sheet".
    const std::string_view text =
        arg.substr(0, arg.starts_with("--") ? arg.find('=') : std::string_view::npos);
    const Option* option = optionNamed(text);
    if (option == nullptr) {
      return wrong("unknown option '" + std::string(text) + "'");
    }
    // The slot belongs to the option and not to its spelling, so -h together with --help counts as
    // given twice.
    bool& given = seen[static_cast<std::size_t>(option->name)];
    if (given) {
      return wrong("option '" + std::string(option->text) + "' is given twice");
    }
    given = true;
    std::string error;
    // May move i on to the value. An error here has to keep applyOption from running, as that
    // relies on a required value being there.
    const std::optional<std::string> value = valueGiven(*option, args, i, error);
    if (error.empty()) {
      error = applyOption(line, *option, value);
    }
    if (!error.empty()) {
      return wrong(std::move(error));
    }
  }
  // Waits for the end of the walk because the options may come in any order.
  if (std::string error = settleAction(line, seen); !error.empty()) {
    return wrong(std::move(error));
  }
  return line;
}

std::optional<std::string> namedSettings(const CommandLine& line) {
  if (line.settingsFile.empty()) {
    return std::nullopt;
  }
  return line.settingsFile;
}

// Only the default file names come from their constants. The limits and other defaults are written
// out in the text, so they have to be changed here along with the code.
std::string helpText() {
  return "Usage: vortell [--sheet [FILE.pdf]] [--cutting-list [FILE.csv]] [--paper a4|letter]\n"
         "               [--fabric-width WIDTH] [--tear across|along] [--units in|cm]\n"
         "               [--join-allowance LENGTH] [--take-up PERCENT] [--force]\n"
         "               [--settings FILE] [[--] PATH]\n"
         "Plans a weft-faced rag rug from the design in vortell.txt in the working folder,\n"
         "or in PATH (a vortell.txt, or a folder holding one) as if started in its folder.\n"
         "\n"
         "Without options, the interactive planner opens in its window.\n"
         "\n"
         "  --sheet [FILE.pdf]         write the weaver's sheet: the design, the fabric\n"
         "                             per colour, the plan's picture and the cutting\n"
         "                             list (default " +
         std::string(kDefaultSheetFile) +
         ")\n"
         "  --cutting-list [FILE.csv]  write the cutting list for spreadsheets, one row\n"
         "                             per strip and segment (default " +
         std::string(kDefaultCuttingListFile) +
         ")\n"
         "  --paper a4|letter          the sheet's paper size (default a4); alone, the\n"
         "                             size of the sheets the planner's F9 key writes\n"
         "  --fabric-width WIDTH       the width of the fabric the sheet works out the\n"
         "                             yardage for: inches up to 120, or a number and\n"
         "                             in, cm or m (45, 45 in, 150cm, 1.5m; default 44 in)\n"
         "  --tear across|along        tear the strips across the fabric, selvedge to\n"
         "                             selvedge (default), or along it\n"
         "  --units in|cm              the units the sheet gives first: inches (default)\n"
         "                             or centimetres, the other in brackets\n"
         "  --join-allowance LENGTH    the weft one join takes (a sewn diagonal join about\n"
         "                             a strip width, an overlap 1 to 2 in; default 0)\n"
         "  --take-up PERCENT          the weft's extra length in the weave (10 to 25 %\n"
         "                             for rag weft; default 0)\n"
         "  --force                    replace the files named, whatever they hold (else\n"
         "                             only an empty file, or a sheet or cutting list\n"
         "                             Vortell wrote, is replaced)\n"
         "  --settings FILE            the sheet's settings file, in place of\n"
         "                             vortell-sheet.txt beside the design; the options\n"
         "                             given here stand over its settings\n"
         "  -h, --help                 show this help and end\n"
         "  --version                  show the program's version and licence and end\n"
         "\n"
         "An option's value may also follow it after '=' (--sheet=rug.pdf).\n"
         "The files are written without a window, and only when the design can be planned;\n"
         "otherwise the program's message goes to standard error and the status is 1.\n"
         "A mistake in the options writes nothing and the status is 2.\n";
}

// VORTELL_VERSION and VORTELL_LICENCE have to be string literals, as they are joined to the text
// around them when compiled.
std::string versionText() {
  return "vortell " VORTELL_VERSION
         "\n"
         "Copyright (c) 2026 The Vortell developers\n"
         "Licence: " VORTELL_LICENCE
         ": the program's code under the MIT licence, the\n"
         "256 glyphs of GNU Unifont it draws its text with under the GNU GPL, version 2 or\n"
         "later. This is free software, with no warranty; see LICENSE and LICENSE.glyphs in\n"
         "share/doc/vortell of the installation (/usr/share/doc/vortell).\n";
}

}  // namespace vortell
