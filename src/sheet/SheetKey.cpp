/*
 * Makes the sheet of the rug on the screen and turns the outcome into one line of notice. The
 * three entry points are layers: the one with a settings file settles the options and calls the
 * one that writes a new file, which calls deliverSheetOfScreen with a function that does the
 * writing. One time, when, serves both the file's name and the sheet's pages, so the two agree.
 */
#include "sheet/SheetKey.h"

#include <exception>
#include <system_error>

#include "files/NewFile.h"
#include "files/PosixFileSystem.h"
#include "platform/TimestampedName.h"
#include "services/FatalError.h"
#include "sheet/WeaversSheet.h"

namespace vortell {

std::string sheetFileName(std::time_t when) {
  return timestampedName("vortell-sheet-%Y%m%d-%H%M%S.pdf", when);
}

std::string deliverSheetOfScreen(const RugDesign& design, const StripPlan& plan,
                                 const Framebuffer& picture, const SheetOptions& options,
                                 const PageWriterMaker& makeWriter, std::time_t when,
                                 const SheetDelivery& deliver, const std::string& designFile) {
  const std::string name = sheetFileName(when);
  // The run goes on whatever happens here: a sheet that cannot be made or
  // written is only a notice.
  try {
    // The sheet is complete before deliver is called, so one that fails while it is made leaves
    // nothing behind.
    return "sheet saved: " + deliver(name, weaversSheet(design, plan, picture, options, makeWriter,
                                                        SheetOrigin{designFile, when}));
  } catch (const std::system_error& error) {
    return "sheet not saved: " + error.code().message();
  } catch (const FatalError& error) {
    return "sheet not saved: " + std::string(errorMessage(error.code()));
  } catch (const std::exception& error) {
    return "sheet not saved: " + std::string(error.what());
  }
}

std::string writeSheetOfScreen(const RugDesign& design, const StripPlan& plan,
                               const Framebuffer& picture, const SheetOptions& options,
                               const PageWriterMaker& makeWriter, std::time_t when) {
  return deliverSheetOfScreen(
      design, plan, picture, options, makeWriter, when,
      [](const std::string& name, const std::string& bytes) {
        // The name returned can differ from the one asked for, and it is this one that the notice
        // shows.
        return writeNewFile(name, bytes, NameTaken::NextFree);
      },
      designFileLabel("vortell.txt"));
}

std::string writeSheetOfScreen(const RugDesign& design, const StripPlan& plan,
                               const Framebuffer& picture, const SheetOptions& given,
                               const SheetOptionsGiven& which,
                               const std::optional<std::string>& settingsFile,
                               const PageWriterMaker& makeWriter, std::time_t when) {
  PosixFileSystem files;
  // From here on read.options counts, not given: it holds the file's settings with the given ones
  // over them. An error returns before a page is drawn.
  const SheetOptionsRead read = withSettingsFile(files, given, which, settingsFile);
  if (!read.error.empty()) {
    return "sheet not saved: " + read.error;
  }
  return writeSheetOfScreen(design, plan, picture, read.options, makeWriter, when);
}

}  // namespace vortell
