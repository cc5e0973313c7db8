#include "sheet/SheetCommand.h"

#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "design/ParameterFile.h"
#include "design/ParameterReader.h"
#include "design/RugDesign.h"
#include "files/Files.h"
#include "files/PosixFileSystem.h"
#include "plan/PlanOutcome.h"
#include "plan/StripPlan.h"
#include "plan/WeftPicture.h"
#include "platform/OffscreenPlatform.h"
#include "services/Arithmetic.h"
#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "sheet/CommandMessages.h"
#include "sheet/CuttingList.h"
#include "sheet/CuttingListCsv.h"
#include "sheet/SheetOutputs.h"
#include "sheet/WeaversSheet.h"

namespace vortell {

namespace {

constexpr int kPlanColor = 15;

int failed(std::string& errors, std::string_view message) {
  errors += "vortell: ";
  errors += message;
  errors += '\n';
  return 1;
}

// The design file's bytes, for a message that counts its lines; none where
// it cannot be read.
std::string bytesOf(const std::string& designFile) {
  try {
    PosixFileSystem files;
    return readWholeFile(files, designFile, ReadLimits{.endByte = ParameterReader::kEndOfFile});
  } catch (const std::system_error&) {
    return {};
  }
}

}  // namespace

int writeSheetFiles(const SheetFiles& files, const SheetOptions& options,
                    const std::string& designFile, const PageWriterMaker& makeWriter,
                    std::string& errors, std::time_t made) {
  const DesignSource source{designFile, {}};
  try {
    RugDesign design;
    ParameterFile file(designFile);
    try {
      file.load(design);
    } catch (const DesignRejected& rejected) {
      std::optional<float> total;
      if (rejected.message == ParameterFile::kSizesMessage) {
        // Added as the file's reader adds them.
        float sum = 0;
        for (int k = 1; k <= static_cast<int>(design.segmentCount); ++k) {
          sum = store(Wide(sum) + design.segmentSizes[static_cast<std::size_t>(k)]);
        }
        total = sum;
      }
      return failed(errors, rejectionMessage(source, rejected.message, total));
    } catch (const FatalError& error) {
      const std::string bytes =
          error.code() == ErrorCode::InputPastEndOfFile ? bytesOf(designFile) : std::string();
      return failed(errors,
                    failureMessage({designFile, bytes}, CommandStage::Reading, error.code()));
    }
    const std::optional<StripPlan> scheduled = planStrips(design);
    if (!scheduled) {
      return failed(errors, failureMessage(source, PlanOutcome::TooManyStrips));
    }
    StripPlan plan = *scheduled;

    // The picture as a run draws it, on a screen of its own.
    OffscreenPlatform platform;
    GraphicsScreen screen(platform);
    Console console(screen, platform);
    screen.select();
    console.setColor(kPlanColor);
    const PlanOutcome drawn = drawWeftPicture(design, plan, console, screen);
    if (drawn != PlanOutcome::Planned) {
      return failed(errors, failureMessage(source, drawn));
    }

    // Both files are made before either is written: a design that fails
    // while they are made writes nothing. The cutting list's table, which
    // can run to hundreds of megabytes, is written as it is made.
    std::string sheet;
    std::optional<CuttingList> list;
    if (files.sheet) {
      sheet = weaversSheet(design, plan, screen.pixels(), options, makeWriter,
                           SheetOrigin{designFileLabel(designFile), made});
    }
    if (files.cuttingList) {
      list = cuttingListOf(design, plan, options);
    }
    std::vector<SheetOutput> outputs;
    if (files.sheet) {
      outputs.push_back({*files.sheet, wholeContent(sheet)});
    }
    if (files.cuttingList) {
      outputs.push_back(
          {*files.cuttingList,
           FileContent{[&list](const FileContent::Take& take) { writeCuttingListCsv(*list, take); },
                       [&list] { return cuttingListCsvSize(*list); }}});
    }
    return writeSheetOutputs(outputs, file.loadedFile(), designFile, errors, files.force);
  } catch (const FatalError& error) {
    return failed(errors, failureMessage(source, CommandStage::Planning, error.code()));
  } catch (const std::bad_alloc&) {
    return failed(errors, failureMessage(source, CommandStage::Planning, ErrorCode::OutOfMemory));
  } catch (const std::exception& failure) {
    return failed(errors, failure.what());
  }
}

}  // namespace vortell
