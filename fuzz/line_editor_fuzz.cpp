// Drives prompted input with arbitrary key sequences: every byte of the
// input becomes a key, a special key, a run of typed digits (so that lines
// reach the 255-character limit) or a new cursor position for the next
// prompt. Prompts follow one another until the keys run out; a break or a
// close ends one prompt and the next begins. After every prompt the cursor
// must lie on the grid, in column 1 after an accepted line, and the pixels
// must stay colours of the palette. The pixels are looked at on a sample,
// one in kSampleStride from an offset that the input's length chooses: each
// input costs a few thousand looks instead of the whole screen, and a run
// of many inputs still looks at every pixel.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/Platform.h"
#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"
#include "support/FakePlatform.h"

namespace {

using vortell::Key;
using vortell::SpecialKey;

constexpr std::uint8_t kFirstSpecial = 0xE0;  // 0xE0..0xFD: special keys
constexpr std::uint8_t kDigitRun = 0xFE;      // 64 typed digits
constexpr std::uint8_t kPosition = 0xFF;      // the next two bytes: row, column
constexpr int kSpecialKeys = static_cast<int>(SpecialKey::Other) + 1;
constexpr std::size_t kSampleStride = 97;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vortell::test::FakePlatform platform;
  vortell::GraphicsScreen screen(platform);
  vortell::Console console(screen, platform);
  screen.select();

  // Positions are taken from the script as prompts begin.
  struct Place {
    int row;
    int column;
  };
  std::vector<Place> places;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b == kPosition && i + 2 < size) {
      places.push_back({data[i + 1] % 30 + 1, data[i + 2] % 80 + 1});
      platform.push(Key::character(13));
      i += 2;
    } else if (b == kDigitRun) {
      for (int d = 0; d < 64; ++d)
        platform.push(Key::character(static_cast<std::uint8_t>('0' + d % 10)));
    } else if (b >= kFirstSpecial) {
      platform.push(Key::of(static_cast<SpecialKey>((b - kFirstSpecial) % kSpecialKeys)));
    } else {
      platform.push(Key::character(b));
    }
  }

  // Prompts until the keys run out: the prompt that finds none ends with
  // "Input past end of file".
  std::size_t next = 0;
  for (;;) {
    if (next < places.size()) {
      const Place p = places[next++];
      if (!(console.functionKeyLine() && p.row == 30)) console.moveTo(p.row, p.column);
    }
    try {
      console.inputNumber("? ");
      check(console.column() == 1);
    } catch (const vortell::ProgramEnd&) {
      // Break or close: the next prompt goes on with the keys left.
    } catch (const vortell::FatalError& error) {
      check(error.code() == vortell::ErrorCode::InputPastEndOfFile);
      break;
    }
    check(console.row() >= 1 && console.row() <= vortell::kTextRows);
    check(console.column() >= 1 && console.column() <= vortell::kTextColumns + 1);
  }
  const vortell::Framebuffer& pixels = screen.pixels();
  for (std::size_t i = size % kSampleStride; i < pixels.size(); i += kSampleStride) {
    check(pixels[i] <= 15);
  }
  return 0;
}
