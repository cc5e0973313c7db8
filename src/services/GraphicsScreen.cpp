#include "services/GraphicsScreen.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "platform/Font.h"
#include "services/Arithmetic.h"
#include "services/FatalError.h"
#include "services/ProgramExit.h"

namespace vortell {
namespace {

constexpr int kMaxX = kScreenWidth - 1;
constexpr int kMaxY = kScreenHeight - 1;
constexpr std::uint16_t kAllOnes = 0xFFFF;

// Which sides of the screen a point lies beyond.
enum Outcode : unsigned { kInside = 0, kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

struct Wide2 {
  long long x;
  long long y;
};

unsigned outcode(Wide2 p) {
  unsigned code = kInside;
  if (p.x < 0) {
    code |= kLeft;
  }
  if (p.x > kMaxX) {
    code |= kRight;
  }
  if (p.y < 0) {
    code |= kAbove;
  }
  if (p.y > kMaxY) {
    code |= kBelow;
  }
  return code;
}

// numerator / denominator rounded to the nearest whole number, halves away
// from zero.
long long divideRoundingAway(long long numerator, long long denominator) {
  const bool negative = (numerator < 0) != (denominator < 0);
  const long long n = std::llabs(numerator);
  const long long d = std::llabs(denominator);
  const long long q = (2 * n + d) / (2 * d);
  return negative ? -q : q;
}

// Moves p along the line through p and other onto the first screen edge it
// lies beyond, checking left, right, top, bottom in that order.
Wide2 moveOntoEdge(Wide2 p, Wide2 other, unsigned code) {
  if ((code & (kLeft | kRight)) != 0) {
    const long long xe = (code & kLeft) != 0 ? 0 : kMaxX;
    return {xe, p.y + divideRoundingAway((other.y - p.y) * (xe - p.x), other.x - p.x)};
  }
  const long long ye = (code & kAbove) != 0 ? 0 : kMaxY;
  return {p.x + divideRoundingAway((other.x - p.x) * (ye - p.y), other.y - p.y), ye};
}

// Clips the line a-b to the screen. False when nothing of it is left.
bool clipLine(Wide2& a, Wide2& b) {
  // Each move puts a point onto an edge, so a handful of rounds always
  // settles; the bound only guards against a rounding that never does.
  for (int round = 0; round < 32; ++round) {
    const unsigned ca = outcode(a);
    const unsigned cb = outcode(b);
    if ((ca | cb) == kInside) {
      return true;
    }
    if ((ca & cb) != 0) {
      return false;
    }
    if (ca != kInside) {
      a = moveOntoEdge(a, b, ca);
    } else {
      b = moveOntoEdge(b, a, cb);
    }
  }
  return false;
}

// floor(k * numerator / denominator + 3/4) for k = 0, 1, 2, ... in turn, the
// minor coordinate of the line rule, by adding instead of dividing.
// REQUIRES: 0 <= numerator <= denominator, denominator > 0.
class QuarterSteps {
 public:
  QuarterSteps(long long numerator, long long denominator)
      : step_(4 * numerator), whole_(4 * denominator), rest_(3 * denominator) {
    assert(numerator >= 0 && numerator <= denominator && denominator > 0);
  }
  long long value() const { return value_; }
  void next() {
    // rest_ stays below whole_: k * 4 numerator + 3 denominator is
    // value_ * whole_ + rest_.
    rest_ += step_;
    while (rest_ >= whole_) {
      rest_ -= whole_;
      ++value_;
    }
  }

 private:
  long long step_;
  long long whole_;
  long long rest_;
  long long value_ = 0;
};

#if defined(__wasm__)
// On WebAssembly a direct call, which the compiler makes the machine's own
// fill instruction (bulk memory), and which the build can see never waits.
void* fillBytes(void* bytes, int value, std::size_t count) {
  return std::memset(bytes, value, count);
}
#else
// The C library's memset, called rather than expanded inline: the inline
// expansion (a string store) is slow to start on the short rows of a piece
// of weft and slower than the library on long rows as well.
void* (*const volatile fillBytes)(void*, int, std::size_t) = std::memset;
#endif

}  // namespace

GraphicsScreen::GraphicsScreen(Platform& platform) : platform_(platform) {}

void GraphicsScreen::select(SourcePlace place) {
  if (selected_) {
    return;
  }
  eraseInk();
  // A display opened anew is drawn whole.
  changed_ = kNothing;
  foreground_ = kDefaultForeground;
  currentPoint_ = kCentre;
  if (!platform_.openDisplay(pixels_)) {
    throw FatalError(ErrorCode::IllegalFunctionCall, place);
  }
  selected_ = true;
  ++displaySwitches_;
}

void GraphicsScreen::deselect() {
  if (!selected_) {
    return;
  }
  platform_.closeDisplay();
  selected_ = false;
  ++displaySwitches_;
}

void GraphicsScreen::eraseInk() {
  if (ink_.top < ink_.end) {
    fillBytes(pixels_.data() + static_cast<std::ptrdiff_t>(ink_.top) * kScreenWidth, 0,
              static_cast<std::size_t>(ink_.end - ink_.top) * kScreenWidth);
  }
  ink_ = kNothing;
}

void GraphicsScreen::clear() {
  changed_.include(ink_);
  eraseInk();
  currentPoint_ = kCentre;
  changed();
}

void GraphicsScreen::changed() {
  const PixelArea area = changed_;
  changed_ = kNothing;
  platform_.areaChanged(area);
}

Framebuffer& GraphicsScreen::mutableTextRows(int firstRow, int lastRow, int firstColumn,
                                             int lastColumn) {
  assert(1 <= firstRow && firstRow <= lastRow && lastRow * kGlyphHeight <= kScreenHeight);
  assert(1 <= firstColumn && firstColumn <= lastColumn && lastColumn * kGlyphWidth <= kScreenWidth);
  inked({(firstColumn - 1) * kGlyphWidth, (firstRow - 1) * kGlyphHeight, lastColumn * kGlyphWidth,
         lastRow * kGlyphHeight});
  return pixels_;
}

PixelPoint GraphicsScreen::convert(Point point, SourcePlace place) {
  const PixelPoint p{toWhole(point.x, place), toWhole(point.y, place)};
  currentPoint_ = p;
  return p;
}

std::uint8_t GraphicsScreen::resolveColor(std::int16_t color) const {
  if (color == kForegroundColor) {
    return static_cast<std::uint8_t>(foreground_);
  }
  return paletteColor(color);
}

std::uint8_t GraphicsScreen::paletteColor(std::int16_t color) {
  const unsigned low = static_cast<std::uint16_t>(color) & 0xFFU;
  return static_cast<std::uint8_t>(std::min(low, 15U));
}

void GraphicsScreen::draw(Point from, Point to, std::int16_t color, std::int16_t pattern,
                          ShapeKind kind, SourcePlace place) {
  if (!selected_ || static_cast<int>(kind) < 0 || static_cast<int>(kind) > 2) {
    throw FatalError(ErrorCode::IllegalFunctionCall, place);
  }
  const PixelPoint a = convert(from, place);
  const PixelPoint b = convert(to, place);
  const std::uint8_t c = resolveColor(color);
  const auto bits = static_cast<std::uint16_t>(pattern);
  switch (kind) {
    case ShapeKind::Line:
      drawLine(a, b, c, bits);
      break;
    case ShapeKind::Box:
      drawLine({a.x, b.y}, {b.x, b.y}, c, bits);
      drawLine({a.x, a.y}, {b.x, a.y}, c, bits);
      drawLine({b.x, a.y}, {b.x, b.y}, c, bits);
      drawLine({a.x, a.y}, {a.x, b.y}, c, bits);
      break;
    case ShapeKind::FilledBox:
      fillPixels(a, b, c);
      break;
  }
  drawn();
}

void GraphicsScreen::drawn() {
  changed();
  if (interruptible_) {
    switch (platform_.interruption()) {
      case Interruption::None:
        break;
      case Interruption::Break:
        throw ProgramEnd{EndKind::BreakWhileBusy, {}};
      case Interruption::Close:
        ProgramExit::closeEnd();
    }
  }
}

void GraphicsScreen::drawLine(PixelPoint from, PixelPoint to, std::uint8_t color,
                              std::uint16_t pattern) {
  Wide2 a{from.x, from.y};
  Wide2 b{to.x, to.y};
  if (!clipLine(a, b)) {
    return;
  }
  inked({static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
         static_cast<int>(std::max(a.x, b.x)) + 1, static_cast<int>(std::max(a.y, b.y)) + 1});

  auto put = [this, color](long long x, long long y) {
    pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] = color;
  };

  if (pattern == kAllOnes && a.y == b.y) {
    std::uint8_t* const row = pixels_.data() + a.y * kScreenWidth;
    std::fill(row + std::min(a.x, b.x), row + std::max(a.x, b.x) + 1, color);
    return;
  }
  if (pattern == kAllOnes && a.x == b.x) {
    for (long long y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) {
      put(a.x, y);
    }
    return;
  }

  // From the end with the smaller x (the upper end of a vertical line).
  if (b.x < a.x || (b.x == a.x && b.y < a.y)) {
    std::swap(a, b);
  }
  const long long dx = b.x - a.x;
  const long long dy = std::llabs(b.y - a.y);
  const long long sy = b.y < a.y ? -1 : 1;
  unsigned bit = 15;
  auto plot = [&](long long x, long long y) {
    if (((pattern >> bit) & 1U) != 0) {
      put(x, y);
    }
    bit = bit == 0 ? 15 : bit - 1;
  };
  if (dy < dx) {
    QuarterSteps step(dy, dx);
    for (long long k = 0; k <= dx; ++k, step.next()) {
      plot(a.x + k, a.y + sy * step.value());
    }
  } else if (dy == 0) {
    plot(a.x, a.y);
  } else {
    QuarterSteps step(dx, dy);
    for (long long j = 0; j <= dy; ++j, step.next()) {
      plot(a.x + step.value(), a.y + sy * j);
    }
  }
}

void GraphicsScreen::fillBox(PixelPoint from, PixelPoint to, std::int16_t color,
                             SourcePlace place) {
  if (!selected_) {
    throw FatalError(ErrorCode::IllegalFunctionCall, place);
  }
  currentPoint_ = to;
  fillPixels(from, to, resolveColor(color));
  drawn();
}

void GraphicsScreen::fillBoxes(const PixelBox* boxes, std::size_t count, SourcePlace place) {
  if (!selected_) {
    throw FatalError(ErrorCode::IllegalFunctionCall, place);
  }
  if (count == 0) {
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    fillPixels(boxes[i].from, boxes[i].to, resolveColor(boxes[i].color));
  }
  currentPoint_ = boxes[count - 1].to;
  drawn();
}

void GraphicsScreen::fillPixels(PixelPoint a, PixelPoint b, std::uint8_t color) {
  int left = std::min(a.x, b.x);
  int right = std::max(a.x, b.x);
  int top = std::min(a.y, b.y);
  int bottom = std::max(a.y, b.y);
  if (right < 0 || left > kMaxX || bottom < 0 || top > kMaxY) {
    return;
  }
  left = std::max(left, 0);
  right = std::min(right, kMaxX);
  top = std::max(top, 0);
  bottom = std::min(bottom, kMaxY);
  inked({left, top, right + 1, bottom + 1});
  const auto width = static_cast<std::size_t>(right - left) + 1;
  std::uint8_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(top) * kScreenWidth + left;
  for (int y = top; y <= bottom; ++y, row += kScreenWidth) {
    fillBytes(row, color, width);
  }
}

}  // namespace vortell
