#include "dialogue/CommandLine.h"

#include <string_view>

namespace vortell {

namespace {

bool isOption(std::string_view arg) { return arg.size() > 1 && arg.front() == '-'; }

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> args) {
  CommandLine line;
  const auto wrong = [&line](std::string error) {
    line.action = CommandLine::Action::Wrong;
    line.error = std::move(error);
    return line;
  };
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A file name may follow --sheet and --cutting-list; a paper size must
    // follow --paper, also as --paper=letter.
    const auto fileAfter = [&](const char* fallback) {
      if (i + 1 < args.size() && !isOption(args[i + 1])) {
        return std::string(args[++i]);
      }
      return std::string(fallback);
    };
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--sheet") {
      line.sheetFile = fileAfter(kDefaultSheetFile);
    } else if (arg == "--cutting-list") {
      line.cuttingListFile = fileAfter(kDefaultCuttingListFile);
    } else if (arg == "--paper" || arg.starts_with("--paper=")) {
      std::string_view size;
      if (arg == "--paper") {
        if (i + 1 >= args.size()) {
          return wrong("option '--paper' needs a paper size: a4 or letter");
        }
        size = args[++i];
      } else {
        size = arg.substr(8);
      }
      if (size == "a4" || size == "A4") {
        line.paper = Paper::A4;
      } else if (size == "letter" || size == "Letter") {
        line.paper = Paper::Letter;
      } else {
        return wrong("unknown paper size '" + std::string(size) + "': use a4 or letter");
      }
    } else if (isOption(arg)) {
      return wrong("unknown option '" + std::string(arg) + "'");
    } else {
      return wrong("unexpected argument '" + std::string(arg) + "'");
    }
  }
  if (help) {
    line.action = CommandLine::Action::Help;
  } else if (version) {
    line.action = CommandLine::Action::Version;
  } else if (line.sheetFile || line.cuttingListFile) {
    line.action = CommandLine::Action::WriteFiles;
  }
  return line;
}

std::string helpText() {
  return "Usage: vortell [--sheet [FILE.pdf]] [--cutting-list [FILE.csv]] [--paper a4|letter]\n"
         "Plans a weft-faced rag rug from the design in vortell.txt in the working folder.\n"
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
         "  --help                     show this help and end\n"
         "  --version                  show the program's version and end\n"
         "\n"
         "The files are written without a window, and only when the design can be planned;\n"
         "otherwise the program's message goes to standard error and the status is 1.\n";
}

std::string versionText() { return "vortell " VORTELL_VERSION "\n"; }

}  // namespace vortell
