/*
 * Turns one design file into the files asked for and an exit status. planDesignFile reads and
 * plans the design and hands the result to the first callback, which makes the contents and passes
 * them to writeSheetOutputs. Messages gather in errors, and a failure, whether returned as text or
 * thrown, ends in status 1.
 */
#include "sheet/SheetCommand.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include "files/Files.h"
#include "sheet/CuttingList.h"
#include "sheet/CuttingListCsv.h"
#include "sheet/DesignPlanning.h"
#include "sheet/SheetOutputs.h"
#include "sheet/WeaversSheet.h"

namespace vortell {

namespace {

int failed(std::string& errors, std::string_view message) {
  errors += "vortell: ";
  errors += message;
  errors += '\n';
  return 1;
}

}  // namespace

int writeSheetFiles(const SheetFiles& files, const SheetOptions& options,
                    const std::string& designFile, const PageWriterMaker& makeWriter,
                    std::string& errors, std::time_t made) {
  try {
    // Stays 1 unless the first callback runs to its end and takes the status of the writing.
    int status = 1;
    const std::string failure = planDesignFile(
        designFile,
        [&](const PlannedDesign& planned) {
          // Both files are made before either is written: a design that fails
          // while they are made writes nothing. The cutting list's table, which
          // can run to hundreds of megabytes, is written as it is made.
          std::string sheet;
          // Declared outside the branch because the table's two lambdas below hold a reference to
          // it and run later; it must outlive the writing.
          std::optional<CuttingList> list;
          if (files.sheet) {
            sheet = weaversSheet(planned.design, planned.plan, planned.picture, options, makeWriter,
                                 SheetOrigin{designFileLabel(designFile), made});
          }
          if (files.cuttingList) {
            list = cuttingListOf(planned.design, planned.plan, options);
          }
          std::vector<SheetOutput> outputs;
          if (files.sheet) {
            outputs.push_back({*files.sheet, wholeContent(sheet)});
          }
          if (files.cuttingList) {
            // The table is given as two functions, one that feeds its bytes to take and one that
            // tells its size, so its text need not be held whole in memory.
            outputs.push_back({*files.cuttingList,
                               FileContent{[&list, &options](const FileContent::Take& take) {
                                             writeCuttingListCsv(*list, take, options.fabrics);
                                           },
                                           [&list, &options] {
                                             return cuttingListCsvSize(*list, options.fabrics);
                                           }}});
          }
          // Called inside the callback, while sheet, list and planned still exist.
          status = writeSheetOutputs(outputs, planned.file.loadedFile(), designFile, errors,
                                     files.force);
        },
        [&](const std::string& record) {
          // This is a notice and leaves the status alone: the sheet can still be written after it.
          errors += "vortell: " + designFile +
                    ": a save that was cut short has been finished from " + record + "\n";
        });
    // The message names the design file without its folders.
    if (!failure.empty()) {
      return failed(errors, std::filesystem::path(designFile).filename().string() + ": " + failure);
    }
    return status;
  } catch (const std::exception& failure) {
    return failed(errors, failure.what());
  }
}

}  // namespace vortell
