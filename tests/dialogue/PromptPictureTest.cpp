// Every picture a prompt shows, for a sweep of designs, against the pictures
// recorded in PromptPictures.txt: one hash of the whole framebuffer per
// prompt, and one of the screen the program leaves at its end. A change
// that only makes the drawing faster must keep every one of them.
//
// Each design runs once with ENTER on every editing screen, no save and no
// other run. To record the pictures afresh after a change that is meant to
// alter them, run this test with VORTELL_RECORD_PROMPT_PICTURES set: it
// rewrites the file instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/ParameterFile.h"
#include "design/RugDesign.h"
#include "dialogue/RunLoop.h"
#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"
#include "support/ExampleDesign.h"
#include "support/FakePlatform.h"

namespace vortell {
namespace {

const std::filesystem::path kRecordFile =
    std::filesystem::path(VORTELL_SOURCE_DIR) / "tests/dialogue/PromptPictures.txt";

// FNV-1a, 64 bits, over every pixel.
std::uint64_t pictureHash(const Framebuffer& pixels) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const std::uint8_t p : pixels) {
    hash = (hash ^ p) * 0x100000001b3ULL;
  }
  return hash;
}

std::string hex(std::uint64_t value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

struct NamedDesign {
  std::string name;
  RugDesign design;
};

RugDesign withSegments(RugDesign design, const std::vector<float>& sizes,
                       const std::vector<float>& colors) {
  design.segmentCount = static_cast<float>(sizes.size());
  for (std::size_t k = 0; k < sizes.size(); ++k) {
    design.segmentSizes[k + 1] = sizes[k];
    design.segmentColors[k + 1] = colors[k];
  }
  return design;
}

std::vector<NamedDesign> sweep() {
  const RugDesign example = test::exampleDesign();
  std::vector<NamedDesign> designs;
  RugDesign a = example;
  a.increment = 0;
  designs.push_back({"example-without-increment", a});
  designs.push_back({"example", example});

  // 40 by 600 inches at 40 picks per inch, 60 segments: some 400,000 boxes,
  // most of them less than a pixel high.
  RugDesign dense = example;
  dense.width = 40;
  dense.length = 600;
  dense.picksPerInch = 40;
  dense.increment = .05F;
  std::vector<float> sizes;
  std::vector<float> colors;
  for (int k = 1; k <= 60; ++k) {
    sizes.push_back(k % 3 == 0 ? 2.0F : 1.5F);
    colors.push_back(static_cast<float>(k % 15 + 1));
  }
  designs.push_back({"dense", withSegments(dense, sizes, colors)});

  // Wider than the screen shows: clipped at the right border.
  RugDesign clipped = example;
  clipped.width = 90;
  clipped.length = 40;
  clipped.picksPerInch = 4;
  designs.push_back({"clipped", clipped});

  // Picks thicker than a pixel: boxes several rows high.
  RugDesign coarse = example;
  coarse.length = 20;
  coarse.picksPerInch = 2;
  coarse.increment = 1;
  designs.push_back({"coarse", coarse});

  // A long strip against a narrow rug: the list is halved three times.
  RugDesign halved = withSegments(example, {60, 40}, {2, 12});
  halved.width = 8;
  halved.length = 30;
  halved.ratio = 6;
  halved.increment = 1.5F;
  designs.push_back({"halved", halved});

  // Strips that shrink, and shrink to nothing.
  RugDesign shrinking = example;
  shrinking.increment = -.1F;
  designs.push_back({"negative-increment", shrinking});
  RugDesign vanishing = example;
  vanishing.length = 200;
  vanishing.increment = -2;
  designs.push_back({"negative-increment-to-nothing", vanishing});

  // A colour outside 0 to 15, a colour that is not whole, a size of 0.
  designs.push_back({"odd-colours", withSegments(example, {20, 0, 30, 50}, {2.5F, 7, 19, -3})});

  // So many segments that the summary's lists scroll the screen, picture
  // and all.
  RugDesign scrolling = example;
  scrolling.width = 60;
  sizes.clear();
  colors.clear();
  for (int k = 1; k <= 240; ++k) {
    sizes.push_back(k % 3 == 0 ? .75F : .25F);
    colors.push_back(static_cast<float>(k % 16));
  }
  designs.push_back({"scrolling-summary", withSegments(scrolling, sizes, colors)});
  return designs;
}

// The hashes of every prompt's picture and of the last screen, in order,
// as "<prompt number> <hash>" and "end <hash>". keys are what the weaver
// types.
std::vector<std::string> promptPictures(const RugDesign& design, const std::string& name,
                                        const std::string& keys = "\r\r\r\r\r\r\r\r\r1\r1\r") {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / ("prompt-picture-" + name + ".txt");
  {
    std::ofstream out(file, std::ios::binary);
    out << ParameterFile::write(design);
  }
  test::FakePlatform platform;
  platform.recordPromptScreens(true);
  platform.type(keys);
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  ParameterFile parameterFile(file.string());
  RunLoop loop(console, screen, parameterFile);
  std::string ending = "end";
  try {
    loop.run();
  } catch (const ProgramEnd&) {
  } catch (const FatalError& error) {
    ending = "fatal " + std::to_string(static_cast<int>(error.code()));
  }
  std::filesystem::remove(file);
  // The window redraws only the rows the drawing names: none may be missed.
  EXPECT_EQ(platform.staleRowsShown(), 0) << name;

  std::vector<std::string> lines;
  int number = 0;
  for (const test::PromptScreen& shot : platform.promptScreens()) {
    ++number;
    if (shot.graphics) {
      lines.push_back(std::to_string(number) + " " + hex(pictureHash(*shot.pixels)));
    }
  }
  if (platform.display() == nullptr) {
    ADD_FAILURE() << "the picture was never shown";
    return lines;
  }
  lines.push_back(ending + " " + hex(pictureHash(*platform.display())));
  return lines;
}

std::map<std::string, std::vector<std::string>> recorded() {
  std::map<std::string, std::vector<std::string>> byDesign;
  std::ifstream in(kRecordFile);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const auto space = line.find(' ');
    byDesign[line.substr(0, space)].push_back(line.substr(space + 1));
  }
  return byDesign;
}

TEST(PromptPictures, EveryPromptShowsTheRecordedPicture) {
  const std::vector<NamedDesign> designs = sweep();
  if (std::getenv("VORTELL_RECORD_PROMPT_PICTURES") != nullptr) {
    std::ofstream out(kRecordFile);
    out << "# design, prompt number (or end), FNV-1a hash of the 640 by 480 picture\n";
    for (const NamedDesign& d : designs) {
      for (const std::string& line : promptPictures(d.design, d.name)) {
        out << d.name << ' ' << line << '\n';
      }
    }
    GTEST_SKIP() << "recorded " << kRecordFile;
  }
  const auto expected = recorded();
  ASSERT_EQ(expected.size(), designs.size()) << "no pictures recorded in " << kRecordFile;
  for (const NamedDesign& d : designs) {
    SCOPED_TRACE(d.name);
    const auto found = expected.find(d.name);
    ASSERT_NE(found, expected.end());
    EXPECT_EQ(promptPictures(d.design, d.name), found->second);
  }
}

// Typing, rubbing out, a value refused and typed again, a second run with
// its own editing: every row each key changes is named to the window.
TEST(PromptPictures, EveryRowTheWeaverChangesIsShown) {
  promptPictures(test::exampleDesign(), "typed",
                 "44\b\b50\r\r\r\rx\r2\r\r\r\r\r1\r2\r\r\r\r\r\r\r\r\r\r1\r1\r");
}

}  // namespace
}  // namespace vortell
