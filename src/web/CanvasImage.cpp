#include "web/CanvasImage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "platform/ChangedColumns.h"
#include "platform/Palette.h"

namespace vortell {
namespace {

constexpr auto kWidth = static_cast<std::size_t>(kScreenWidth);

// The canvas's bytes of each colour number: red, green, blue, opaque alpha.
constexpr std::array<std::uint32_t, StandardPalette.size()> kCanvasColours = [] {
  std::array<std::uint32_t, StandardPalette.size()> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = StandardPalette[i];
    // Red goes in the lowest byte because WebAssembly is little-endian: red 0xAA, green 0x55, blue
    // 0 make 0xFF0055AA, stored as AA 55 00 FF.
    colours[i] = static_cast<std::uint32_t>(c.red) | (static_cast<std::uint32_t>(c.green) << 8U) |
                 (static_cast<std::uint32_t>(c.blue) << 16U) | (0xFFU << 24U);
  }
  return colours;
}();
static_assert(kCanvasColours[0] == 0xFF000000U, "colour 0 is the black a canvas starts with");

// Eight colour numbers in a word; each number's colour is its low four bits.
constexpr std::size_t kRun = sizeof(std::uint64_t);
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0FULL;
static_assert(std::endian::native == std::endian::little, "a word's first pixel is its low byte");

// Whether two rows of the picture are the same, compared a word at a time
// (the WebAssembly's memcmp goes a byte at a time).
bool sameRow(const std::uint8_t* now, const std::uint8_t* was) {
  static_assert(kWidth % sizeof(std::uint64_t) == 0, "a row is whole words");
  for (std::size_t at = 0; at < kWidth; at += sizeof(std::uint64_t)) {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, now + at, sizeof a);
    std::memcpy(&b, was + at, sizeof b);
    if (a != b) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The colour numbers start as 0, black; the canvas's pixels start unwritten
// (new[] without a value, so the memory is not touched).
CanvasImage::CanvasImage()
    : shown_(std::make_unique<Framebuffer>()),
      rgba_(new std::uint32_t[static_cast<std::size_t>(kScreenWidth) * kScreenHeight]) {}

PixelRect CanvasImage::update(const Framebuffer& pixels) {
  int top = kScreenHeight;
  int bottom = -1;
  int left = kScreenWidth;
  int right = 0;  // one past the last changed column
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* now = pixels.data() + static_cast<std::size_t>(y) * kWidth;
    const std::uint8_t* was = shown_->data() + static_cast<std::size_t>(y) * kWidth;
    if (sameRow(now, was)) {
      continue;
    }
    top = std::min(top, y);
    bottom = y;
    const auto [first, last] = changedColumns(now, was);
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (bottom < 0) {
    return {};
  }
  const PixelRect rect{left, top, right - left, bottom - top + 1};
  convert(pixels, rect);
  return rect;
}

void CanvasImage::convert(const Framebuffer& pixels, const PixelRect& rect) {
  assert(!rect.empty() && rect.x + rect.width <= kScreenWidth &&
         rect.y + rect.height <= kScreenHeight);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const std::size_t start =
        static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(rect.x);
    const std::size_t end = start + static_cast<std::size_t>(rect.width);
    std::size_t i = start;
    // Eight pixels at a time: one read of their colour numbers, and where
    // all eight are one colour (most of a screen, its background and the
    // rug's bands), one colour written eight times.
    for (; i + kRun <= end; i += kRun) {
      std::uint64_t numbers = 0;
      std::memcpy(&numbers, pixels.data() + i, sizeof numbers);
      numbers &= kLowNibbles;
      const std::uint64_t first = numbers & 0xFFU;
      if (numbers == first * kEveryByte) {
        const std::uint32_t colour = kCanvasColours[first];
        std::fill_n(rgba_.get() + i, kRun, colour);
        continue;
      }
      for (std::size_t k = 0; k < kRun; ++k) {
        rgba_[i + k] = kCanvasColours[(numbers >> (8 * k)) & 0x0FU];
      }
    }
    for (; i < end; ++i) {
      rgba_[i] = kCanvasColours[pixels[i] & 0x0FU];
    }
    std::memcpy(shown_->data() + start, pixels.data() + start, end - start);
  }
}

}  // namespace vortell
