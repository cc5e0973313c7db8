// The PDF module loaded on demand: the real module's writers, the places it
// is looked for, and every way a module can fail to serve, each a
// std::runtime_error from the maker that says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "desktop/PdfModuleLoader.h"
#include "desktop/ProgramModule.h"
#include "desktop/cairo/PdfModuleEntry.h"

namespace vortell {
namespace {

using std::filesystem::path;

const path kStandIns = VORTELL_PDF_STAND_INS;

std::string failureOf(PdfModuleLoader& loader) {
  try {
    loader.maker()(Paper::A4);
  } catch (const std::runtime_error& failure) {
    return failure.what();
  }
  return "no failure";
}

TEST(PdfModuleLoader, LoadsTheModuleAtTheFirstWriterAndItsWritersMakePdf) {
  PdfModuleLoader loader({path("/nonexistent/vortell-pdf.so"), path(VORTELL_PDF_MODULE)});
  const PageWriterMaker make = loader.maker();
  EXPECT_FALSE(loader.loaded()) << "loaded before a writer was asked for";
  std::unique_ptr<PageWriter> writer = make(Paper::Letter);
  EXPECT_TRUE(loader.loaded());
  writer->text(72, 72, PageFont{}, "Strip 1");
  EXPECT_GT(writer->textWidth(PageFont{}, "Strip 1"), 0);
  const std::string pdf = writer->finish();
  writer.reset();
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  loader.releaseResources();
  // The caches start afresh for a later writer.
  EXPECT_EQ(make(Paper::A4)->finish().substr(0, 5), "%PDF-");
}

TEST(PdfModuleLoader, AModuleThatDoesNotServeSaysWhy) {
  const test::ScratchDirectory scratch;  // the test's own, writable by its owner alone
  const path& folder = scratch.path();
  const path garbage = folder / "vortell-pdf.so";
  std::ofstream(garbage) << "not a library\n";
  struct Case {
    path file;
    std::string why;  // what the failure says
  };
  const Case cases[] = {
      {"/nonexistent/vortell-pdf.so", "no vortell-pdf.so beside the program"},
      {garbage, garbage.string() + ": "},
      {kStandIns / "no-entry/vortell-pdf.so",
       (kStandIns / "no-entry/vortell-pdf.so").string() + " has no vortell_pdf_module_entry"},
      {kStandIns / "other-version/vortell-pdf.so",
       (kStandIns / "other-version/vortell-pdf.so").string() + " is version 0, the program's is " +
           std::to_string(kPdfModuleVersion)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PdfModuleLoader loader({c.file});
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string why = failureOf(loader);
      EXPECT_EQ(why.substr(0, c.why.size()), c.why) << why;
      EXPECT_FALSE(loader.loaded());
    }
    // Nothing to give back: the module never served.
    loader.releaseResources();
  }
}

// A module that someone else could have put there or changed is never
// loaded (not even its constructors run): the real module, copied into a
// folder of the test's and made untrusted in each way in turn.
TEST(PdfModuleLoader, AModuleThatOthersCouldChangeIsNotLoadedAndTheSheetSaysWhy) {
  const test::ScratchDirectory scratch;  // the test's own, writable by its owner alone
  const path& folder = scratch.path();
  const path module = folder / "vortell-pdf.so";
  std::filesystem::copy_file(VORTELL_PDF_MODULE, module);
  const struct Case {
    const char* how;
    mode_t fileMode;
    mode_t folderMode;
    uid_t owner;  // of the file
    std::string why;
  } cases[] = {
      {"trusted", 0755, 0700, 0, ""},
      {"writable by the group", 0775, 0700, 0, " is not loaded: it may be written by others"},
      {"writable by all", 0757, 0700, 0, " is not loaded: it may be written by others"},
      {"in a folder all may write", 0755, 01777, 0,
       " is not loaded: its folder " + folder.string() + " may be written by others"},
      {"another user's", 0755, 0700, 61003,
       " is not loaded: it belongs to user 61003, not to root or to the program's owner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (c.owner != 0 && geteuid() != 0) {
      continue;  // only root gives a file away
    }
    ASSERT_EQ(chmod(module.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    ASSERT_EQ(lchown(module.c_str(), c.owner == 0 ? geteuid() : c.owner, static_cast<gid_t>(-1)),
              0);
    PdfModuleLoader loader({module});
    const std::string why = failureOf(loader);
    if (c.why.empty()) {
      EXPECT_EQ(why, "no failure");
      EXPECT_TRUE(loader.loaded());
      loader.releaseResources();
      continue;
    }
    EXPECT_EQ(why.substr(0, module.string().size() + c.why.size()), module.string() + c.why);
    EXPECT_FALSE(loader.loaded());
  }
}

TEST(PdfModuleLoader, WhatTheModulesWriterThrowsIsCaughtHere) {
  PdfModuleLoader loader({kStandIns / "throwing/vortell-pdf.so"});
  std::unique_ptr<PageWriter> writer = loader.maker()(Paper::A4);
  ASSERT_TRUE(loader.loaded());
  try {
    writer->finish();
    ADD_FAILURE() << "finish() did not throw";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "the stand-in writer cannot finish");
  }
}

TEST(PdfModuleLoader, TheModuleIsBesideTheProgramOrInItsLibFolder) {
  EXPECT_EQ(pdfModuleFiles("/opt/vortell/bin/vortell"),
            (std::vector<path>{"/opt/vortell/bin/vortell-pdf.so",
                               "/opt/vortell/lib/vortell/vortell-pdf.so"}));
}

}  // namespace
}  // namespace vortell
