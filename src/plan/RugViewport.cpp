#include "plan/RugViewport.h"

#include <algorithm>
#include <cassert>

#include "services/Estimate.h"

namespace vortell {

RugViewport::RugViewport(GraphicsScreen& screen, float bottomEdge)
    : screen_(screen), bottomEdge_(bottomEdge) {
  const Wide span = Wide(bottomEdge_) - kRugTop;
  if (span != 0) {
    scale_ = divide(kRugLengthPixels, span);
    roughScale_ = static_cast<double>(scale_);
    hasScale_ = true;
  }
}

template <float (*Map)(float, Wide)>
RugViewport::Pixel RugViewport::pixelOf(float value, float origin, float corner) {
  constexpr float kNearOrigin = 0x1p30F;
  constexpr double kInRange = 32000;
  // Added and taken away again, it leaves the whole number nearest a value
  // below 2^51 in magnitude: the sum has no bits below the units.
  constexpr double kRounder = 0x1.8p52;
  if (hasScale_ && std::fabs(value) < kNearOrigin) {
    // Near the origin the single difference is exactly the stored one: the
    // extended difference is exact, or so close to the origin that both
    // round to the same single.
    const float offset = value - origin;
    const double rough = roughScale_ * offset + corner;
    if (std::fabs(rough) < kInRange) {
      // The exact mapping is stored as a single, and lies within half a
      // unit in its last place (|v| / 2^24) of the true value, the double
      // result much nearer; the slack is four times their sum.
      const Estimate mapped(rough, (std::fabs(rough) + 1) * 0x1p-21);
      const double nearest = (rough + kRounder) - kRounder;
      if (mapped.settlesAsWhole(nearest)) {
        return {static_cast<std::int16_t>(nearest), true};
      }
    }
  }
  // Compared as numbers, as in remembered().
  Exact& exact = Map == &RugViewport::mapX ? exactColumn_ : exactRow_;
  if (exact.value == value) {
    return exact.pixel;
  }
  const float at = Map(value, scale());
  const bool inRange = at > -32768.5F && at < 32767.5F;  // false for a NaN too
  const Pixel pixel = inRange ? Pixel{toWhole(at), true} : Pixel{};
  exact = {value, pixel};
  return pixel;
}

template <float (*Map)(float, Wide)>
RugViewport::Pixel RugViewport::remembered(Remembered& memo, float value, float origin,
                                           float corner) {
  // Compared as numbers: -0 and +0 map alike, and a NaN is never found.
  for (std::uint8_t i = 0; i < memo.held; ++i) {
    if (memo.value[i] == value) {
      return memo.pixel[i];
    }
  }
  const Pixel pixel = pixelOf<Map>(value, origin, corner);
  const std::uint8_t slot = memo.older;
  memo.value[slot] = value;
  memo.pixel[slot] = pixel;
  memo.older = static_cast<std::uint8_t>(1 - slot);
  if (memo.held < 2) {
    ++memo.held;
  }
  return pixel;
}

std::int16_t RugViewport::pixelColumn(float x) {
  const Pixel column = remembered<&RugViewport::mapX>(columns_, x, kRugLeft, kRugLeftPixel);
  return column.whole ? column.at : toWhole(mapX(x, scale()));
}

std::int16_t RugViewport::pixelRow(float y) {
  const Pixel row = remembered<&RugViewport::mapY>(rows_, y, kRugTop, kRugTopPixel);
  return row.whole ? row.at : toWhole(mapY(y, scale()));
}

void RugViewport::drawLine(float x1, float y1, float x2, float y2) {
  const Wide s = scale();
  screen_.draw({mapX(x1, s), mapY(y1, s)}, {mapX(x2, s), mapY(y2, s)}, kForegroundColor, kSolidLine,
               ShapeKind::Line);
}

void RugViewport::fillBox(float x1, float y1, float x2, float y2, float color) {
  const Pixel ax = remembered<&RugViewport::mapX>(columns_, x1, kRugLeft, kRugLeftPixel);
  const Pixel ay = remembered<&RugViewport::mapY>(rows_, y1, kRugTop, kRugTopPixel);
  const Pixel bx = remembered<&RugViewport::mapX>(columns_, x2, kRugLeft, kRugLeftPixel);
  const Pixel by = remembered<&RugViewport::mapY>(rows_, y2, kRugTop, kRugTopPixel);
  const std::int16_t c = toWhole(color);
  if (ax.whole && ay.whole && bx.whole && by.whole) {
    screen_.fillBox({ax.at, ay.at}, {bx.at, by.at}, c);
    return;
  }
  // Beyond the pixel range: the screen converts the exact values and
  // reports the fault.
  const Wide s = scale();
  screen_.draw({mapX(x1, s), mapY(y1, s)}, {mapX(x2, s), mapY(y2, s)}, c, kSolidLine,
               ShapeKind::FilledBox);
}

void RugViewport::fillPieces(std::int16_t topRow, std::int16_t bottomRow, const WeftPiece* pieces,
                             std::size_t count) {
  assert(topRow <= bottomRow);
  std::array<Pixel, kPieceBatch + 1>& columns = batchColumns_;
  std::array<PixelBox, kPieceBatch>& boxes = batchBoxes_;
  // Inside the outline every column is whole; were one not, the exact value
  // would fail with the screen's "Overflow".
  const auto whole = [this](Pixel column, float x) {
    return column.whole ? column.at : toWhole(mapX(x, scale()));
  };
  for (std::size_t first = 0; first < count; first += kPieceBatch) {
    const std::size_t n = std::min(kPieceBatch, count - first);
    const WeftPiece* batch = pieces + first;
    // Each piece begins where the one before ended: one new column each.
    columns[0] = remembered<&RugViewport::mapX>(columns_, batch[0].x1, kRugLeft, kRugLeftPixel);
    for (std::size_t i = 0; i < n; ++i) {
      columns[i + 1] = pixelOf<&RugViewport::mapX>(batch[i].x2, kRugLeft, kRugLeftPixel);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Pixel from = i == 0 || batch[i].x1 == batch[i - 1].x2
                             ? columns[i]
                             : pixelOf<&RugViewport::mapX>(batch[i].x1, kRugLeft, kRugLeftPixel);
      boxes[i] = {{whole(from, batch[i].x1), bottomRow},
                  {whole(columns[i + 1], batch[i].x2), topRow},
                  toWhole(batch[i].color)};
    }
    screen_.fillBoxes(boxes.data(), n);
    remembered<&RugViewport::mapX>(columns_, batch[n - 1].x2, kRugLeft, kRugLeftPixel);
  }
}

}  // namespace vortell
