// The command line's outputs never land on the design they were made from,
// under any name, nor on each other; where one is written and the other is
// not, the message says which.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/ParameterFile.h"
#include "desktop/cairo/PdfPageWriter.h"
#include "documents/PlainPdfPageWriter.h"
#include "sheet/CuttingListCsv.h"
#include "sheet/SheetOutputs.h"
#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"

namespace vortell {
namespace {

namespace fs = std::filesystem;

// The end of a sheet the program wrote: its information names its creator.
constexpr std::string_view kOwnSheet =
    "%PDF-1.4\n9 0 obj\n<< /Creator (Vortell) /Title (Weaver's sheet) >>\nendobj\n%%EOF\n";

class SheetOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    runner_.writeFile("vortell.txt", std::string(test::kExampleFile));
    design_ = runner_.path("vortell.txt");
  }
  // cairo's caches, which a sheet of its writer fills, go with the test.
  void TearDown() override { releasePdfResources(); }
  std::string in(const std::string& name) const { return runner_.path(name).string(); }
  // Loads the design as a run does and writes the outputs made from it,
  // each a name and its bytes.
  using Named = std::vector<std::pair<std::string, std::string_view>>;
  int write(const Named& named, bool force = false) {
    ParameterFile file(design_.string());
    RugDesign design;
    file.load(design);
    std::vector<SheetOutput> outputs;
    for (const auto& [name, bytes] : named) {
      outputs.push_back({name, wholeContent(bytes)});
    }
    return writeSheetOutputs(outputs, file.loadedFile(), "vortell.txt", errors_, force);
  }
  std::string designNow() const { return runner_.readFile("vortell.txt"); }

  test::ProgramRunner runner_;
  fs::path design_;
  std::string errors_;
};

TEST_F(SheetOutputs, TheDesignUnderAnyNameIsNeverWrittenOver) {
  const struct {
    const char* how;
    std::function<std::string()> name;
  } cases[] = {
      {"its own name", [&] { return in("vortell.txt"); }},
      {"another way to it", [&] { return in("./vortell.txt"); }},
      {"a symbolic link",
       [&] {
         fs::create_symlink("vortell.txt", in("c.csv"));
         return in("c.csv");
       }},
      {"a second name",
       [&] {
         fs::create_hard_link(in("vortell.txt"), in("rug.csv"));
         return in("rug.csv");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    errors_.clear();
    const std::string name = c.name();
    for (const bool asSheet : {true, false}) {
      Named outputs{{in("other.out"), "other"}};
      outputs.insert(asSheet ? outputs.begin() : outputs.end(), {name, "csv"});
      errors_.clear();
      EXPECT_EQ(write(outputs), 1);
      EXPECT_EQ(errors_, "vortell: " + name + " is the design file vortell.txt: nothing written\n");
      EXPECT_EQ(designNow(), test::kExampleFile);
      EXPECT_FALSE(fs::exists(in("other.out")));
    }
  }
}

TEST_F(SheetOutputs, TwoNamesOfOneFileWriteNothing) {
  runner_.writeFile("a.pdf", "old");
  fs::create_symlink("a.pdf", in("b.csv"));
  fs::create_hard_link(in("a.pdf"), in("c.csv"));
  for (const auto& [first, second] :
       {std::pair{in("a.pdf"), in("b.csv")}, std::pair{in("a.pdf"), in("c.csv")},
        std::pair{in("new.out"), in("./new.out")}}) {
    errors_.clear();
    EXPECT_EQ(write({{first, "%PDF"}, {second, "csv"}}), 1);
    EXPECT_EQ(errors_, "vortell: " + first + " and " + second + " are one file: nothing written\n");
    EXPECT_EQ(runner_.readFile("a.pdf"), "old");
    EXPECT_FALSE(fs::exists(in("new.out")));
  }
}

TEST_F(SheetOutputs, WhenOneIsWrittenAndTheOtherIsNotTheMessageSaysWhich) {
  {
    // A name that fails when it is looked at: nothing is written.
    EXPECT_EQ(write({{in("sheet.pdf"), "%PDF"}, {in("missing/list.csv"), "csv"}}), 1);
    EXPECT_EQ(errors_, "vortell: cannot write " + in("missing/list.csv") +
                           ": No such file or directory: nothing written\n");
    EXPECT_FALSE(fs::exists(in("sheet.pdf")));
    errors_.clear();
  }
  // Looked at first, the name was fine; it fails only when written.
  EXPECT_EQ(write({{in("sheet.pdf"), kOwnSheet}, {in("full.csv"), "csv"}}), 0);
  fs::remove(in("full.csv"));
  fs::create_directory(in("full.csv"));  // a folder where the list should go
  errors_.clear();
  const std::string another = std::string(kOwnSheet) + "2";
  EXPECT_EQ(write({{in("sheet.pdf"), another}, {in("full.csv"), "csv"}}), 1);
  EXPECT_EQ(errors_, "vortell: cannot write " + in("full.csv") + ": Is a directory\nvortell: " +
                         in("sheet.pdf") + " was written; " + in("full.csv") + " was not\n");
  EXPECT_EQ(runner_.readFile("sheet.pdf"), another);
}

// A file at an output's name is replaced only when the program wrote it (a
// sheet with its creator, a cutting list with its header) or it is empty;
// any other is kept, with nothing written at all, unless forced.
TEST_F(SheetOutputs, OnlyWhatVortellWroteIsReplacedUnlessForced) {
  const std::string ownList = std::string(kCuttingListCsvHeader) + "\r\n1,45\r\n";
  const struct {
    const char* what;
    std::string held;
    bool replaced;
  } cases[] = {
      {"an empty file", "", true},
      {"a sheet the program wrote", std::string(kOwnSheet), true},
      {"a cutting list the program wrote", ownList, true},
      {"a cutting list with the weaver's fabrics",
       std::string(kCuttingListCsvHeader) + kFabricColumn + "\r\n1,45\r\n", true},
      {"a list with a column after the program's",
       std::string(kCuttingListCsvHeader) + ",notes\r\n1,45\r\n", false},
      {"the weaver's notes", "buy more yellow\n", false},
      {"another program's PDF", "%PDF-1.4\n1 0 obj << /Creator (Writer) >>\n%%EOF\n", false},
      {"a list with another header", "strip,length\r\n1,45\r\n", false},
      {"a design", std::string(test::kExampleFile), false},
  };
  for (const auto& c : cases) {
    for (const bool force : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (force ? ", forced" : ""));
      runner_.writeFile("kept.pdf", c.held);
      errors_.clear();
      const int status = write({{in("new.csv"), "new list"}, {in("kept.pdf"), "new sheet"}}, force);
      if (c.replaced || force) {
        EXPECT_EQ(status, 0) << errors_;
        EXPECT_EQ(runner_.readFile("kept.pdf"), "new sheet");
        EXPECT_EQ(runner_.readFile("new.csv"), "new list");
      } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(errors_, "vortell: " + in("kept.pdf") +
                               " is not a sheet or cutting list that Vortell wrote: nothing "
                               "written (give --force to replace it)\n");
        EXPECT_EQ(runner_.readFile("kept.pdf"), c.held);
        EXPECT_FALSE(fs::exists(in("new.csv")));
      }
      fs::remove(in("new.csv"));
    }
  }
  // A sheet each writer made is known as the program's.
  for (const PageWriterMaker& make :
       {PageWriterMaker(makePlainPdfPageWriter), PageWriterMaker(makePdfPageWriter)}) {
    const std::unique_ptr<PageWriter> writer = make(Paper::A4);
    writer->text(50, 50, PageFont{}, "A sheet");
    runner_.writeFile("made.pdf", writer->finish());
    EXPECT_TRUE(replaceableOutput(in("made.pdf")));
  }
  // A pipe at the name, with nobody writing into it, is looked at without
  // waiting for a writer; it holds nothing to keep.
  ASSERT_EQ(mkfifo(in("pipe.csv").c_str(), 0600), 0);
  EXPECT_TRUE(replaceableOutput(in("pipe.csv")));
  EXPECT_FALSE(replaceableOutput(in("nothing-here.csv")));
}

}  // namespace
}  // namespace vortell
