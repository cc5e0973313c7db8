// RunLoop is the program's main flow. One run reads the design from the
// design file, lets the weaver keep or change every value, plans the strips,
// draws the rug with the summary beside it, offers to save and asks for
// another run. Every run starts afresh from the file: nothing of one run's
// state reaches the next. The program ends inside run(), by a ProgramEnd or
// a FatalError unwinding to main.
// At the save and another-run prompts the sheet key (F9, which the line
// editor ignores) hands the run's design and plan to onSheetKey, if set;
// onSheetKeyOffered, if set, hears true as these prompts begin and false as
// they end (however they end), so that a page can offer a button for it.
// A design the run cannot read, refuses or cannot plan is said in plain
// words too (CommandMessages), to explain, if set, as the program's own
// message or report goes up the screen.
// The loop works through console, screen and file, which must outlive it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "design/ParameterFile.h"
#include "design/RugDesign.h"
#include "plan/PlanOutcome.h"
#include "plan/StripPlan.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"

namespace vortell {

class RunLoop {
 public:
  using SheetKeyAction = std::function<void(const RugDesign&, const StripPlan&)>;
  using SheetKeyOffer = std::function<void(bool offered)>;
  using Explain = std::function<void(const std::string& sentence, MessageStays stays)>;

  RunLoop(Console& console, GraphicsScreen& screen, ParameterFile& file,
          SheetKeyAction onSheetKey = {}, SheetKeyOffer onSheetKeyOffered = {});

  void explainWith(Explain explain) { explain_ = std::move(explain); }

  [[noreturn]] void run();
  // One run; true when the weaver asks for another.
  bool runOnce();
  void askSave(const RugDesign& design);
  bool askAnotherRun();
  // Whether the run under way is reading its design: a fatal error met then
  // is the design file's, one met after it the plan's.
  bool loading() const { return loading_; }

 private:
  void loadDesign(RugDesign& design);
  // Plans and draws the design with the summary beside it.
  StripPlan plan(const RugDesign& design);
  // Says sentence to explain_, the program's message staying where the
  // screen keeps it.
  void explain(const std::string& sentence) const;
  // Says the plain words of a report to explain_.
  void explainReport(const std::string& sentence) const;
  [[noreturn]] void endWithPlanMessage(PlanOutcome outcome);

  Console& console_;
  GraphicsScreen& screen_;
  ParameterFile& file_;
  SheetKeyAction onSheetKey_;
  SheetKeyOffer onSheetKeyOffered_;
  bool loading_ = false;
  Explain explain_;
};

}  // namespace vortell
