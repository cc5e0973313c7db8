/*
 * Takes a design file through loading, the strip schedule and an offscreen drawing, then lends the
 * results to the caller's function. The first step that fails ends the run, and its explanation is
 * returned; an empty string means that the caller's function ran. Failures of the load are
 * explained by handlers of their own, and those of the later steps by the outer ones.
 */
#include "sheet/DesignPlanning.h"

#include <new>
#include <optional>

#include "plan/PlanOutcome.h"
#include "plan/WeftPicture.h"
#include "platform/OffscreenPlatform.h"
#include "services/Arithmetic.h"
#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "sheet/CommandMessages.h"

namespace vortell {

namespace {

constexpr int kPlanColor = 15;

}  // namespace

std::string planDesignFile(const std::string& designFile,
                           const std::function<void(const PlannedDesign&)>& use,
                           const std::function<void(const std::string&)>& finished) {
  const DesignSource source{designFile, {}};
  try {
    RugDesign design;
    ParameterFile file(designFile);
    try {
      file.load(design);
    } catch (const DesignRejected& rejected) {
      std::optional<float> total;
      // Only the refusal over the sizes is explained with their total; other refusals go without
      // one.
      if (rejected.message == ParameterFile::kSizesMessage) {
        // Added as the file's reader adds them.
        float sum = 0;
        for (int k = 1; k <= static_cast<int>(design.segmentCount); ++k) {
          sum = store(Wide(sum) + design.segmentSizes[static_cast<std::size_t>(k)]);
        }
        total = sum;
      }
      return rejectionExplained(source, rejected.message, total);
    } catch (const FatalError& error) {
      // The file's own reason comes first, with the error's message in brackets. Without one, the
      // explanation is made from the error code, and the file's bytes go with it only where the
      // input ended too early.
      if (const std::string why = file.failureReason(); !why.empty()) {
        return why + " (" + std::string(errorMessage(error.code())) + ")";
      }
      const std::string bytes =
          error.code() == ErrorCode::InputPastEndOfFile ? designBytes(designFile) : std::string();
      return failureExplained({designFile, bytes}, CommandStage::Reading, error.code());
    }
    if (const std::string record = file.finishedRewrite(); !record.empty()) {
      finished(record);
    }
    const std::optional<StripPlan> scheduled = planStrips(design);
    if (!scheduled) {
      return failureExplained(source, PlanOutcome::TooManyStrips);
    }
    // The drawing and the caller's function get this same object, so the caller sees the plan as
    // the drawing leaves it.
    StripPlan plan = *scheduled;

    // The picture as a run draws it, on a screen of its own.
    OffscreenPlatform platform;
    GraphicsScreen screen(platform);
    Console console(screen, platform);
    screen.select();
    console.setColor(kPlanColor);
    const PlanOutcome drawn = drawWeftPicture(design, plan, console, screen);
    if (drawn != PlanOutcome::Planned) {
      return failureExplained(source, drawn);
    }
    use(PlannedDesign{design, plan, screen.pixels(), file});
    return {};
  } catch (const FatalError& error) {
    // Also catches what is thrown inside the load's handlers. Memory running out during the load
    // ends in the handler below, since the inner ones take only DesignRejected and FatalError.
    return failureExplained(source, CommandStage::Planning, error.code());
  } catch (const std::bad_alloc&) {
    return failureExplained(source, CommandStage::Planning, ErrorCode::OutOfMemory);
  }
}

}  // namespace vortell
