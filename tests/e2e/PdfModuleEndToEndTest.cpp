// The program finds cairo's writer, the PDF module, only relative to its own
// file: a copy of the program in a folder of its own writes a sheet when the
// module is beside it or in ../lib/vortell, and fails as a sheet fails
// (its own message, status 1, nothing written) when the module is missing,
// is only where the working folder or the environment would point, or is a
// module that does not serve.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop/cairo/PdfModuleEntry.h"
#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"
#include "support/SheetFiles.h"

namespace vortell::test {
namespace {

namespace fs = std::filesystem;

const fs::path kModule = VORTELL_PDF_MODULE;
const fs::path kStandIns = VORTELL_PDF_STAND_INS;

class ProgramCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    runner_.writeFile("vortell.txt", std::string(kExampleFile));
    fs::create_directories(install_ / "bin");
    fs::copy_file(VORTELL_BINARY, program());
  }

  fs::path program() const { return install_ / "bin" / "vortell"; }

  // The copy run in the working folder with the arguments and environment,
  // no display: standard output, then standard error after "--stderr--".
  ShellResult run(const std::string& arguments, const std::string& environment = "") {
    return runAs(program(), arguments, environment);
  }
  ShellResult runAs(const fs::path& command, const std::string& arguments,
                    const std::string& environment = "") {
    return runShell("cd " + quoted(runner_.directory()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                    environment + " " + quoted(command) + " " + arguments +
                    " </dev/null 2>stderr.txt; status=$?; echo --stderr--; cat stderr.txt; "
                    "rm stderr.txt; exit $status");
  }

  void placeModule(const fs::path& module, const fs::path& folder) const {
    fs::create_directories(folder);
    fs::copy_file(module, folder / "vortell-pdf.so", fs::copy_options::overwrite_existing);
  }

  ProgramRunner runner_;
  fs::path install_ = runner_.directory() / "install";
};

TEST_F(ProgramCopy, WritesTheSheetWithTheModuleBesideItOrInItsLibFolder) {
  for (const fs::path& folder : {install_ / "bin", install_ / "lib" / "vortell"}) {
    SCOPED_TRACE(folder);
    placeModule(kModule, folder);
    const ShellResult result = run("--sheet");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "--stderr--\n");
    EXPECT_EQ(pdfPageSize(runner_.path("vortell-sheet.pdf")), "595.276 x 841.89 pts (A4)");
    fs::remove(runner_.path("vortell-sheet.pdf"));
    fs::remove(folder / "vortell-pdf.so");
  }
  // Started through a link from another folder: the module is found from
  // the program's real file, not from the link's folder.
  placeModule(kModule, install_ / "lib" / "vortell");
  fs::create_directory(runner_.path("links"));
  fs::create_symlink(program(), runner_.path("links") / "vortell");
  const ShellResult result = runAs(runner_.path("links") / "vortell", "--sheet");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "--stderr--\n");
  EXPECT_TRUE(fs::exists(runner_.path("vortell-sheet.pdf")));
}

TEST_F(ProgramCopy, WithoutAModuleThatServesTheSheetFailsAndNothingIsWritten) {
  const fs::path beside = install_ / "bin";
  struct Case {
    const char* what;
    fs::path module;     // put beside the program, if any
    fs::path elsewhere;  // or put there instead
    std::string environment;
    std::string message;  // the start of standard error
  };
  const std::string missing = "vortell: no vortell-pdf.so beside the program\n";
  const Case cases[] = {
      {"none", {}, {}, "", missing},
      {"in the working folder", kModule, runner_.directory(), "", missing},
      {"on LD_LIBRARY_PATH", kModule, runner_.directory() / "libs",
       "LD_LIBRARY_PATH=" + quoted(runner_.directory() / "libs"), missing},
      {"without an entry", kStandIns / "no-entry/vortell-pdf.so", beside, "",
       "vortell: " + (beside / "vortell-pdf.so").string() + " has no vortell_pdf_module_entry\n"},
      {"of another version", kStandIns / "other-version/vortell-pdf.so", beside, "",
       "vortell: " + (beside / "vortell-pdf.so").string() + " is version 0, the program's is " +
           std::to_string(kPdfModuleVersion) + "\n"},
      // What the module's writer throws reaches the program's own failure.
      {"whose writer throws", kStandIns / "throwing/vortell-pdf.so", beside, "",
       "vortell: the stand-in writer cannot finish\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.module.empty()) {
      placeModule(c.module, c.elsewhere);
    }
    const ShellResult result = run("--sheet --cutting-list", c.environment);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "--stderr--\n" + c.message);
    EXPECT_FALSE(fs::exists(runner_.path("vortell-sheet.pdf")));
    EXPECT_FALSE(fs::exists(runner_.path("vortell-cutting-list.csv")));
    if (!c.module.empty()) {
      fs::remove(c.elsewhere / "vortell-pdf.so");
    }
  }
  // A file that is no library: the loader's own words, naming the file.
  writeBytes(beside / "vortell-pdf.so", "not a library\n");
  const ShellResult result = run("--sheet");
  EXPECT_EQ(result.status, 1);
  const std::string start = "--stderr--\nvortell: " + (beside / "vortell-pdf.so").string() + ": ";
  EXPECT_EQ(result.output.substr(0, start.size()), start) << result.output;
  EXPECT_FALSE(fs::exists(runner_.path("vortell-sheet.pdf")));
}

TEST_F(ProgramCopy, TheCuttingListAloneNeedsNoModule) {
  const ShellResult result = run("--cutting-list rug.csv");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "--stderr--\n");
  EXPECT_TRUE(fs::exists(runner_.path("rug.csv")));
}

}  // namespace
}  // namespace vortell::test
