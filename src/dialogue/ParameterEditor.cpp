/*
 * Runs a fixed series of text screens that change a design in place, number by number. Each screen
 * positions the cursor, prints the present value and reads an answer in which 0 means keep. The
 * answer to the segment count decides the middle part: a kept count offers its sizes and colours
 * for change, a new one demands them all again. Screens depend on each other for clearing, so a
 * change of order must check who clears before whom.
 */
#include "dialogue/ParameterEditor.h"

#include "services/Arithmetic.h"

namespace vortell {

namespace {

constexpr std::string_view kKeepHint = "Hit ENTER to keep";
constexpr std::string_view kOr = "OR";
constexpr std::string_view kNewValuePrompt = "Type new value (+ENTER) to change: ";
constexpr std::string_view kChangePrompt = "Type 99 (+ENTER) to change: ";
constexpr std::string_view kInches = "inches";

constexpr std::string_view kCountHeading = "Number of color segments is now ";
constexpr std::string_view kCountRefused =
    "Number of color segments must be a whole number from 1 to 500";

constexpr std::string_view kSizesHeading = "Segment sizes are now ";
constexpr std::string_view kNewSizesHeading = "Enter new segment sizes:";
constexpr std::string_view kCountSizesStart = "Enter ";
constexpr std::string_view kCountSizesEnd = " segment sizes:";
constexpr std::string_view kSizeLabel = "Size of segment #";
constexpr std::string_view kKeptCountSizeError = "ERROR: Sizes to not toal 100 !";
constexpr std::string_view kNewCountSizeError = "ERROR: Sizes to not total 100 !";
constexpr std::string_view kReinputPrompt = "Hit ENTER to re-input sizes ";

constexpr std::string_view kColorsStart = "Colors for the";
constexpr std::string_view kColorsEnd = "segments are now:";
constexpr std::string_view kNewColorsHeading = "Enter new color numbers:";
constexpr std::string_view kColorsHeading = "Enter color numbers:";
constexpr std::string_view kColorLabel = "Color of segment #";
constexpr std::string_view kPaletteNumbers =
    " 1   2    3   4   5    6   7   8    9   10  11   12  13  14  15";

constexpr std::string_view kIncrementNote = "NOTE: Value of .2 means 2/10 of one percent";
constexpr std::string_view kIncrementTitle = "Vortell:";
constexpr std::string_view kIncrementHeading =
    "Increment in strip length (as PERCENT of first strip) is now ";
constexpr std::string_view kZeroIncrementWarning = "! ! to change to zero increment, type 99 ! !";

constexpr std::string_view kEntryPrompt = " ";
constexpr std::string_view kLabelGap = "  ";
// Erases an entry row: the label, the number and the typed value.
constexpr std::string_view kEntryEraser = "                                                       ";
// Erases the keep hint, "OR" and the prompt of a colour screen.
constexpr std::string_view kKeepLinesEraser = "                                          ";
// The erasers are blanks whose number can't be seen in the source, so their lengths are pinned
// here. The change prompt has 28 characters; 42 blanks starting in the same column cover it and 14
// columns of typed answer.
static_assert(kEntryEraser.size() == 55 && kKeepLinesEraser.size() == 42);

constexpr int kPaletteColors = 15;
constexpr float kSizeTotal = 100;
// Since 0 already means keep, a weaver who wants no increment needs another number to type.
constexpr float kZeroIncrementCode = 99;

constexpr int kTextColor = 15;
constexpr int kWarningColor = 14;

// Segment indexes run from 1 while they do not pass the count, whatever the
// count is.
bool inUse(int index, float segmentCount) { return static_cast<float>(index) <= segmentCount; }

}  // namespace

ParameterEditor::ParameterEditor(Console& console, GraphicsScreen& screen)
    : console_(console), screen_(screen) {}

// editValue clears only when it is done, so each screen here finds the one before it gone. The
// segment count screen relies on this too, as it does not clear before its first question.
void ParameterEditor::editDesign(RugDesign& design) {
  editValue("Width of rug is now", kInches, design.width);
  editValue("Length of rug is now", kInches, design.length);
  editValue("Picks per inch is now", {}, design.picksPerInch);
  editValue("Width of unwoven strip is now", kInches, design.stripWidth);
  editValue("Ratio: (first strip length) / (rug width) is now", {}, design.ratio);
  editSegments(design);
  editIncrement(design);
}

// Row 14 comes last because inputNumber prompts at the cursor. Nothing is cleared here, since
// callers differ in what they do with the screen afterwards.
float ParameterEditor::askKeepOrChange(std::string_view prompt) {
  console_.moveTo(12, 5);
  console_.writeText(kKeepHint, true);
  console_.moveTo(13, 12);
  console_.writeText(kOr, true);
  console_.moveTo(14, 5);
  return console_.inputNumber(prompt);
}

// With a width of 60 shown, typing 48 stores 48, while ENTER or 0 leaves 60. A field therefore
// cannot be set to 0 on this screen.
void ParameterEditor::editValue(std::string_view heading, std::string_view unitText, float& field) {
  console_.moveTo(10, 5);
  console_.writeText(heading);
  // Whatever is printed last has to end the line: the number itself when there is no unit,
  // otherwise the unit.
  if (unitText.empty()) {
    console_.writeNumber(field, true);
  } else {
    console_.writeNumber(field);
    console_.writeText(unitText, true);
  }
  const float typed = askKeepOrChange(kNewValuePrompt);
  if (typed != 0) {
    field = typed;
  }
  console_.clear();
}

float ParameterEditor::askSegmentCount(float currentCount) {
  for (;;) {
    console_.moveTo(10, 5);
    console_.writeText(kCountHeading);
    console_.writeNumber(currentCount, true);
    const float typed = askKeepOrChange(kNewValuePrompt);
    // Keeping is tested first, so the present count is returned without passing isSegmentCount.
    // With 4 shown, 6 is returned as a new count and 2.5 is refused.
    if (typed == 0 || typed == currentCount || isSegmentCount(typed)) {
      return typed;
    }
    // The refusal is printed after the clear and on row 16, below the rows the next round writes,
    // so it stays in view while the question is asked again.
    console_.clear();
    console_.beep();
    console_.moveTo(16, 5);
    console_.writeText(kCountRefused, true);
  }
}

void ParameterEditor::editSegments(RugDesign& design) {
  const float typed = askSegmentCount(design.segmentCount);
  // Typing the present number again counts as keeping it, so its sizes and colours are offered and
  // not demanded.
  if (typed == 0 || typed == design.segmentCount) {
    editKeptSizes(design);
    editKeptColors(design);
    return;
  }
  // The count must be stored before the entry screens run, because their loops take the number of
  // segments from the design.
  design.segmentCount = typed;
  enterSizes(design, SegmentPath::NewCount);
  enterNewColors(design);
}

void ParameterEditor::editKeptSizes(RugDesign& design) {
  console_.clear();
  console_.moveTo(10, 5);
  console_.writeText(kSizesHeading);
  for (int i = 1; inUse(i, design.segmentCount); ++i) {
    console_.writeNumber(design.segmentSizes[i]);
  }
  // Any answer but 0 opens the entry, not just the 99 named in the prompt. Sizes that are kept are
  // not totalled again here.
  if (askKeepOrChange(kChangePrompt) != 0) {
    enterSizes(design, SegmentPath::KeptCount);
  }
}

// Typed sizes go straight into the design, so the old ones are lost from the first entry on. A
// wrong total starts the whole round again from segment 1, and the only normal way out is a total
// of 100.
void ParameterEditor::enterSizes(RugDesign& design, SegmentPath path) {
  const bool keptCount = path == SegmentPath::KeptCount;
  for (;;) {
    float total = 0;
    console_.clear();
    console_.moveTo(10, 5);
    if (keptCount) {
      console_.writeText(kNewSizesHeading, true);
    } else {
      console_.writeText(kCountSizesStart);
      console_.writeNumber(design.segmentCount);
      console_.writeText(kCountSizesEnd, true);
    }
    for (int i = 1; inUse(i, design.segmentCount); ++i) {
      console_.moveTo(16, 5);
      console_.writeText(kSizeLabel);
      console_.writeNumber(static_cast<float>(i));
      console_.writeText(kLabelGap);
      design.segmentSizes[i] = console_.inputNumber(kEntryPrompt);
      // The sum is taken in Wide and stored back to a float at each step, so the rounding depends
      // on the order of the segments. Adding them up differently could change which sizes pass the
      // exact test below.
      total = store(Wide{total} + Wide{design.segmentSizes[i]});
      console_.moveTo(16, 5);
      console_.writeText(kEntryEraser, true);
    }
    // Sizes 25, 25 and 50 run through 25, 50 and 100 and are accepted; 30, 30 and 30 stop at 90
    // and are asked for again.
    if (total == kSizeTotal) {
      return;
    }
    console_.clear();
    console_.beep();
    console_.moveTo(10, 10);
    console_.writeText(keptCount ? kKeptCountSizeError : kNewCountSizeError, true);
    console_.moveTo(12, 10);
    // The number is thrown away; the call only holds the error on the screen until the weaver
    // answers.
    static_cast<void>(console_.inputNumber(kReinputPrompt));
  }
}

void ParameterEditor::showPalette() {
  for (int j = 1; j <= kPaletteColors; ++j) {
    // Boxes are 25 wide with gaps of 10: box 1 spans 85 to 110 and box 15 spans 575 to 600. The
    // loop number is also the colour drawn, so it matches the number to type.
    const auto left = static_cast<float>(35 * j + 50);
    const auto right = static_cast<float>(35 * j + 75);
    screen_.draw(Point{left, 50}, Point{right, 75}, static_cast<std::int16_t>(j), kSolidLine,
                 ShapeKind::FilledBox);
  }
  console_.moveTo(6, 12);
  console_.writeText(kPaletteNumbers, true);
}

// Blanks out just these rows, where a clear would take the palette and the colours listed on row
// 10 with it.
void ParameterEditor::eraseKeepLines() {
  for (const int row : {12, 13, 14}) {
    console_.moveTo(row, 5);
    console_.writeText(kKeepLinesEraser, true);
  }
}

void ParameterEditor::editKeptColors(RugDesign& design) {
  console_.clear();
  showPalette();
  console_.moveTo(10, 5);
  console_.writeText(kColorsStart);
  console_.writeNumber(design.segmentCount);
  console_.writeText(kColorsEnd);
  for (int i = 1; inUse(i, design.segmentCount); ++i) {
    console_.writeNumber(design.segmentColors[i]);
  }
  // Leaving without a clear is fine within editDesign, as the increment screen that follows begins
  // with one.
  if (askKeepOrChange(kChangePrompt) == 0) {
    return;
  }
  // This has to come before the new heading, which is written on row 12, one of the erased rows.
  eraseKeepLines();
  console_.moveTo(12, 5);
  console_.writeText(kNewColorsHeading, true);
  enterColors(design);
  console_.clear();
}

// There is no keep question here: the stored colours were chosen for another number of segments.
void ParameterEditor::enterNewColors(RugDesign& design) {
  console_.clear();
  showPalette();
  eraseKeepLines();
  console_.moveTo(12, 5);
  console_.writeText(kColorsHeading, true);
  enterColors(design);
  console_.clear();
}

void ParameterEditor::enterColors(RugDesign& design) {
  for (int i = 1; inUse(i, design.segmentCount); ++i) {
    console_.moveTo(14, 5);
    console_.writeText(kColorLabel);
    console_.writeNumber(static_cast<float>(i));
    console_.writeText(kLabelGap);
    // Here 0 is stored like any other number and does not mean keep. The value is not checked at
    // this point.
    design.segmentColors[i] = console_.inputNumber(kEntryPrompt);
    console_.moveTo(14, 5);
    // Every segment uses the same row, so the old number and answer must be blanked before the
    // next label is written.
    console_.writeText(kEntryEraser, true);
  }
}

// The keep hint stands in column 7 and a warning is added on row 16, so this screen lays out its
// own rows and does not use askKeepOrChange.
void ParameterEditor::editIncrement(RugDesign& design) {
  console_.clear();
  console_.setColor(kTextColor);
  console_.moveTo(20, 5);
  console_.writeText(kIncrementNote, true);
  console_.moveTo(8, 5);
  console_.writeText(kIncrementTitle, true);
  console_.moveTo(10, 5);
  console_.writeText(kIncrementHeading);
  console_.writeNumber(design.increment, true);
  console_.moveTo(12, 7);
  console_.writeText(kKeepHint, true);
  console_.moveTo(13, 12);
  console_.writeText(kOr, true);
  console_.setColor(kWarningColor);
  console_.moveTo(16, 8);
  console_.writeText(kZeroIncrementWarning, true);
  // The colour is set back before the prompt, and the cursor returns from row 16 to row 14, so
  // that the question appears in its usual place and colour.
  console_.setColor(kTextColor);
  console_.moveTo(14, 5);
  const float typed = console_.inputNumber(kNewValuePrompt);
  if (typed != 0) {
    design.increment = typed;
  }
  // The test looks at the design, not at the typed number: typing 99 gives 0, and so does keeping
  // a loaded increment of 99.
  if (design.increment == kZeroIncrementCode) {
    design.increment = 0;
  }
}

}  // namespace vortell
