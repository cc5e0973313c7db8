/*
 * Carries one design from the file through editing, planning, drawing and the summary to the two
 * closing questions, and repeats this until the weaver declines another run. A design that is
 * rejected on loading, needs too many strips or fails while being drawn leaves through
 * endWithMessage, so the later steps can rely on a loaded design and an existing plan. The order
 * matters: the plan is computed from the edited values, and the picture and the summary both need
 * that plan. Two guard objects keep the sheet key and its offer alive for the closing questions
 * alone.
 */
#include "dialogue/RunLoop.h"

#include <optional>
#include <utility>

#include "dialogue/MessageEnd.h"
#include "dialogue/ParameterEditor.h"
#include "plan/StripPlan.h"
#include "plan/Summary.h"
#include "plan/WeftPicture.h"
#include "services/ProgramExit.h"
#include "sheet/SheetKey.h"

namespace vortell {
namespace {

constexpr int kSaveColor = 12;
constexpr int kAnotherRunColor = 10;
constexpr int kEditingColor = 15;

// The console's function keys do action while it lives.
class FunctionKeys {
 public:
  FunctionKeys(Console& console, std::function<void(SpecialKey)> action) : console_(console) {
    console_.setFunctionKeyAction(std::move(action));
  }
  // The action refers to the design and plan of one run, so it must be gone before they are. The
  // destructor also does this when a prompt ends by an exception.
  ~FunctionKeys() { console_.setFunctionKeyAction({}); }
  FunctionKeys(const FunctionKeys&) = delete;
  FunctionKeys& operator=(const FunctionKeys&) = delete;

 private:
  Console& console_;
};

// The sheet key is offered while this lives.
class SheetKeyOffered {
 public:
  explicit SheetKeyOffered(const RunLoop::SheetKeyOffer& offer) : offer_(offer) { tell(true); }
  ~SheetKeyOffered() { tell(false); }
  SheetKeyOffered(const SheetKeyOffered&) = delete;
  SheetKeyOffered& operator=(const SheetKeyOffered&) = delete;

 private:
  void tell(bool offered) const {
    if (offer_) {
      offer_(offered);
    }
  }
  const RunLoop::SheetKeyOffer& offer_;
};

}  // namespace

RunLoop::RunLoop(Console& console, GraphicsScreen& screen, ParameterFile& file,
                 SheetKeyAction onSheetKey, SheetKeyOffer onSheetKeyOffered)
    : console_(console),
      screen_(screen),
      file_(file),
      onSheetKey_(std::move(onSheetKey)),
      onSheetKeyOffered_(std::move(onSheetKeyOffered)) {}

void RunLoop::run() {
  while (runOnce()) {
    // The next run begins with fresh state; the screen keeps its picture and
    // text colour until that run clears it, and only its drawing position
    // starts again at the centre.
    screen_.resetCurrentPoint();
  }
  ProgramExit::normalEnd();
}

bool RunLoop::runOnce() {
  console_.clear();
  RugDesign design;
  loadDesign(design);

  screen_.select();
  console_.setColor(kEditingColor);

  ParameterEditor editor(console_, screen_);
  editor.editDesign(design);

  std::optional<StripPlan> plan = planStrips(design);
  if (!plan) {
    endWithMessage(console_, planMessage(PlanOutcome::TooManyStrips));
  }
  const PlanOutcome drawn = drawWeftPicture(design, *plan, console_, screen_);
  if (drawn != PlanOutcome::Planned) {
    endWithMessage(console_, planMessage(drawn));
  }
  printSummary(design, *plan, console_);

  // Declared after design and plan, so it is destroyed before either. The offer below is declared
  // later still and is withdrawn first, while the key still works.
  const FunctionKeys keys(console_, [&](SpecialKey key) {
    if (key == kSheetKey && onSheetKey_) {
      onSheetKey_(design, *plan);
    }
  });
  const SheetKeyOffered offered(onSheetKeyOffered_);
  askSave(design);
  return askAnotherRun();
}

void RunLoop::loadDesign(RugDesign& design) {
  try {
    file_.load(design);
  } catch (const DesignRejected& rejected) {
    // The screen was cleared before the file was opened.
    endWithMessage(console_, {rejected.message, MessageScreen::Kept});
  }
}

void RunLoop::askSave(const RugDesign& design) {
  console_.setColor(kSaveColor);
  console_.beep();
  console_.moveTo(26, 1);
  const float answer = console_.inputNumber("Save the new parameters (yes=ENTER, no=1)  ");
  // ENTER counts as 0, so zero and negative answers save, and a number above 0 skips it.
  if (answer <= 0) {
    file_.save(design);
  }
}

bool RunLoop::askAnotherRun() {
  console_.setColor(kAnotherRunColor);
  console_.moveTo(28, 5);
  return console_.inputNumber("Another run?  (yes=ENTER no=1)  ") <= 0;
}

}  // namespace vortell
