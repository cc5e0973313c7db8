/*
 * Turns an error code, a plan outcome or the program's own refusal message into a sentence the
 * user can act on. The explaining functions choose a key and a number, plainText looks for the
 * matching row of kPlain, and explained fills in the row's marks and adds the program's own
 * message in brackets. The functions that return a whole message only put the file's name in front
 * of that result. No state is kept between calls, and a case without a row falls back to the
 * program's own message.
 */
#include "sheet/CommandMessages.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "design/ParameterFile.h"
#include "design/ParameterReader.h"
#include "files/Files.h"
#include "files/PosixFileSystem.h"
#include "sheet/SheetText.h"

namespace vortell {

namespace {

// The plain text of each failure. "{folder}" stands for the folder the
// design was looked for in, "{line}" for lineAfterEnd's line as "18th".
enum class Key : std::uint8_t { Fault, Outcome, Rejection, LineFeedsAlone };

// A row is identified by key and what together, because the error codes, outcomes and rejections
// are separate numberings whose values may coincide.
struct Plain {
  Key key;
  CommandStage stage;
  int what;  // ErrorCode, PlanOutcome, or 0 and 1 for the two rejections
  const char* text;
};

// These must differ from each other and from the -1 that rejectionExplained uses for a message it
// does not recognise.
constexpr int kSizes = 0;
constexpr int kCount = 1;

template <typename E>
constexpr int of(E e) {
  return static_cast<int>(e);
}

// The array size has to match the number of rows: one row too many does not compile, and one too
// few leaves a last row whose text is null.
constexpr std::array<Plain, 26> kPlain{{
    {Key::Fault, CommandStage::Reading, of(ErrorCode::FileNotFound), "no such file in {folder}"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::PermissionDenied),
     "the file is there but may not be read; check its permissions"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::PathFileAccessError),
     "the name is not a file that can be read (a folder, a refused link, or too long)"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::InputPastEndOfFile),
     "the file ends before its {line} line; a design has 18"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::OutOfStringSpace),
     "the file's labels are far too long; is it a design file?"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::OutOfMemory),
     "the file is too large for a design file"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::TooManyFiles),
     "too many files are open to read it"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::DeviceIOError),
     "the file could not be read from its disk"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::DiskNotReady),
     "the disk that holds the file is not there"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::DiskMediaError),
     "the disk that holds the file has a fault"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::Overflow),
     "a number in the file is too large"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::IllegalFunctionCall),
     "a number in the file cannot be used"},
    {Key::Fault, CommandStage::Planning, of(ErrorCode::DivisionByZero),
     "the plan divides by zero; check that the picks per inch and the rug's length are not 0"},
    {Key::Fault, CommandStage::Planning, of(ErrorCode::Overflow),
     "a figure of the plan is too large; check the rug's size, the ratio and the increment"},
    {Key::Fault, CommandStage::Planning, of(ErrorCode::IllegalFunctionCall),
     "the design cannot be drawn; check the segment colours and the rug's size"},
    {Key::Fault, CommandStage::Planning, of(ErrorCode::OutOfMemory),
     "there is not enough memory for the plan"},
    {Key::Fault, CommandStage::Planning, of(ErrorCode::TypeMismatch),
     "a figure of the plan cannot be used"},
    {Key::Outcome, CommandStage::Planning, of(PlanOutcome::TooManyStrips),
     "the rug needs more than 9999 strips; check the increment and the ratio"},
    {Key::Outcome, CommandStage::Planning, of(PlanOutcome::LongestStripUnbounded),
     "the strips shrink too fast to weave the rug; make the increment nearer 0"},
    {Key::Outcome, CommandStage::Planning, of(PlanOutcome::PicksCannotRise),
     "the picks cannot reach the top of the rug; the picks per inch must be more than 0"},
    {Key::Outcome, CommandStage::Planning, of(PlanOutcome::StripsCannotFill),
     "the strips cannot fill a pick; check the ratio and the increment"},
    {Key::Outcome, CommandStage::Planning, of(PlanOutcome::PiecesTooShort),
     "the segments' pieces are too short to fill a pick; check the segment sizes and the ratio"},
    {Key::Rejection, CommandStage::Reading, kSizes,
     "the segment sizes do not add up to 100; correct them in the file"},
    {Key::Rejection, CommandStage::Reading, kCount,
     "the number of segments is not a whole number from 1 to 500; correct it in the file"},
    {Key::Fault, CommandStage::Reading, of(ErrorCode::TypeMismatch),
     "a number in the file cannot be read"},
    {Key::LineFeedsAlone, CommandStage::Reading, of(ErrorCode::InputPastEndOfFile),
     "its lines end in a line feed alone, which the program reads as one line; save it with "
     "CR LF line ends"},
}};

// The stage is compared only for faults, where one code can have two texts: Overflow blames a
// number in the file while Reading, but a figure of the plan while Planning. The first matching
// row wins, and null means that there is no plain text, which explained accepts.
const char* plainText(Key key, CommandStage stage, int what) {
  for (const Plain& p : kPlain) {
    if (p.key == key && p.what == what && (key != Key::Fault || p.stage == stage)) {
      return p.text;
    }
  }
  return nullptr;
}

// "1st", "2nd", "3rd", "4th", "11th", "22nd".
std::string ordinal(int n) {
  const int tens = n % 100;
  const int ones = n % 10;
  const char* suffix = "th";
  // Numbers ending in 11 to 13 keep "th" whatever their last digit: 112 gives tens 12 and "112th",
  // while 22 gives tens 22, ones 2 and "22nd".
  if (tens < 11 || tens > 13) {
    suffix = ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
  }
  return std::to_string(n) + suffix;
}

// A bare file name has no parent path of its own, so it is made absolute first, which yields the
// current folder. The error_code overload reports failure without a filesystem exception, and "."
// then stands in.
std::string folderOf(const std::string& name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? std::string(".") : absolute.parent_path().string();
}

// Both values are worked out even if the text has no mark, and only the first occurrence of each
// mark is replaced, so a table text should use a mark once.
std::string filled(const DesignSource& source, std::string text) {
  for (const auto& [mark, value] :
       {std::pair<std::string_view, std::string>{"{folder}", folderOf(source.name)},
        {"{line}", ordinal(lineAfterEnd(source.bytes))}}) {
    if (const std::size_t at = text.find(mark); at != std::string::npos) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// Without a plain text the program's message is returned bare, with no brackets around it.
std::string explained(const DesignSource& source, const char* plain, std::string_view own) {
  if (plain == nullptr) {
    return std::string(own);
  }
  return filled(source, plain) + " (" + std::string(own) + ")";
}

// Only the last part of the path is shown: "designs/rug.txt" gives "rug.txt: ".
std::string named(const DesignSource& source, const std::string& explanation) {
  return std::filesystem::path(source.name).filename().string() + ": " + explanation;
}

}  // namespace

// A std::system_error gives an empty string, so building a message about an unreadable file does
// not fail for the same reason; other exceptions pass through. DesignSource::bytes is only a view,
// so the caller must keep the returned string alive while a source refers to it.
std::string designBytes(const std::string& designFile) {
  try {
    PosixFileSystem files;
    return readWholeFile(files, designFile, ReadLimits{.endByte = ParameterReader::kEndOfFile});
  } catch (const std::system_error&) {
    return {};
  }
}

int lineAfterEnd(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find(ParameterReader::kEndOfFile));
  int line = 1;
  bool ended = true;  // the last line ended with its line end
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ended = bytes[i] == '\r';
    if (ended) {
      ++line;
      // The LF of a CR LF pair is skipped so that the loop does not see it as a character of the
      // next line. Otherwise a file ending in CR LF would finish with ended false and count one
      // line too many.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++i;
      }
    }
  }
  // A last line without its line end has been read whole; the reader
  // wanted the next.
  return ended ? line : line + 1;
}

std::string failureExplained(const DesignSource& source, CommandStage stage, ErrorCode code) {
  const std::string_view bytes = source.bytes;
  // With LF but no CR, lineAfterEnd sees a single line and would answer 2 however many lines an
  // editor shows. The separate key avoids that misleading number; empty bytes still take the
  // ordinary text.
  const bool lineFeedsAlone = code == ErrorCode::InputPastEndOfFile &&
                              bytes.find('\n') != std::string_view::npos &&
                              bytes.find('\r') == std::string_view::npos;
  return explained(source,
                   plainText(lineFeedsAlone ? Key::LineFeedsAlone : Key::Fault, stage, of(code)),
                   errorMessage(code));
}

std::string failureExplained(const DesignSource& source, PlanOutcome outcome) {
  return explained(source, plainText(Key::Outcome, CommandStage::Planning, of(outcome)),
                   planMessage(outcome).text);
}

std::string rejectionExplained(const DesignSource& source, std::string_view own,
                               std::optional<float> sizesTotal) {
  // The refusal is recognised by its exact wording. Any other message gets -1, matches no row and
  // comes back unchanged.
  const int what = own == ParameterFile::kSizesMessage   ? kSizes
                   : own == ParameterFile::kCountMessage ? kCount
                                                         : -1;
  const char* plain = plainText(Key::Rejection, CommandStage::Reading, what);
  if (what == kSizes && sizesTotal) {
    // The total the sizes do make, as the file's numbers read.
    std::string text = plain;
    const std::string before = "100";
    // The position comes from finding "100" in the table's text, so that row must keep those
    // digits. A total written as 98 gives "do not add up to 100, they add up to 98; correct them
    // in the file".
    text.insert(text.find(before) + before.size(), ", they add up to " + sheetNumber(*sizesTotal));
    return explained(source, text.c_str(), own);
  }
  return explained(source, plain, own);
}

// Works back from a message to its outcome by comparing it with planMessage for each Outcome row.
// The key is tested first because only in those rows does what hold a PlanOutcome. What remains is
// tried as a rejection, without a total.
std::string endExplained(const DesignSource& source, std::string_view own) {
  for (const Plain& p : kPlain) {
    if (p.key == Key::Outcome && planMessage(static_cast<PlanOutcome>(p.what)).text == own) {
      return explained(source, p.text, own);
    }
  }
  return rejectionExplained(source, own);
}

std::string failureMessage(const DesignSource& source, CommandStage stage, ErrorCode code) {
  return named(source, failureExplained(source, stage, code));
}

std::string failureMessage(const DesignSource& source, PlanOutcome outcome) {
  return named(source, failureExplained(source, outcome));
}

std::string rejectionMessage(const DesignSource& source, std::string_view own,
                             std::optional<float> sizesTotal) {
  return named(source, rejectionExplained(source, own, sizesTotal));
}

}  // namespace vortell
