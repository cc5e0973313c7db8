// The fabric to buy from the pieces: laid on torn strips across the fabric
// or on lanes along it, every piece placed once, no torn strip over-full,
// the figure never below what any cutting needs; and, for the sheet's
// designs, every piece of the cutting list laid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plan/StripPlan.h"
#include "sheet/CuttingList.h"
#include "sheet/FabricPacking.h"
#include "sheet/FabricToBuy.h"
#include "sheet/LengthFormat.h"
#include "support/DenseDesign.h"
#include "support/ExampleDesign.h"
#include "support/UnevenDesign.h"

namespace vortell {
namespace {

// Pieces of pseudo-random lengths from 1 to longest steps.
PieceCounts randomPieces(std::uint32_t seed, int count, long long longest) {
  PieceCounts pieces;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525U + 1013904223U;
    ++pieces[1 + static_cast<long long>(seed >> 8U) % longest];
  }
  return pieces;
}

long long totalOf(const PieceCounts& pieces) {
  long long total = 0;
  for (const auto& [length, count] : pieces) {
    total += std::max<long long>(length, 1) * count;
  }
  return total;
}

// What a layout lays: every piece, the torn strips (or lanes) laid on,
// and the most any one holds.
struct Laid {
  PieceCounts pieces;
  long long strips = 0;
  long long fullest = 0;
};
Laid laidOf(const FabricLayout& layout) {
  Laid laid;
  for (const TornStrips& group : layout.strips) {
    EXPECT_GE(group.count, 1);
    long long held = 0;
    for (const auto& [length, count] : group.pieces) {
      held += length * count;
      laid.pieces[length] += count * group.count;
    }
    laid.fullest = std::max(laid.fullest, held);
    laid.strips += group.count;
  }
  return laid;
}

// Checks a layout across: the pieces it holds (each long one as its whole
// torn strips and its rest) are the pieces given, no torn strip holds more
// than its length, and it takes no fewer torn strips than the pieces'
// length over a torn strip's, nor than the rests longer than half one.
void expectSoundAcross(const PieceCounts& pieces, long long strip, const FabricLayout& layout) {
  PieceCounts rests;
  long long joined = 0;
  long long halfOrMore = 0;
  for (const auto& [length, count] : pieces) {
    const long long steps = std::max<long long>(length, 1);
    joined += steps / strip * count;
    if (steps % strip > 0) {
      rests[steps % strip] += count;
      if (2 * (steps % strip) > strip) {
        halfOrMore += count;
      }
    }
  }
  EXPECT_EQ(layout.joined, joined);
  const Laid laid = laidOf(layout);
  const long long strips = laid.strips;
  EXPECT_LE(laid.fullest, strip) << "an over-full torn strip";
  EXPECT_EQ(laid.pieces, rests) << "not every piece laid once";
  EXPECT_EQ(layout.tornStrips, joined + strips);
  const long long total = totalOf(pieces);
  EXPECT_GE(layout.tornStrips, (total + strip - 1) / strip);
  EXPECT_GE(strips, halfOrMore);
  // First fit leaves at most one torn strip half empty or less.
  EXPECT_LE(strips, 2 * (totalOf(rests) / strip) + 1);
}

void expectSoundAlong(const PieceCounts& pieces, long long lanes, const FabricLayout& layout) {
  const Laid laid = laidOf(layout);
  const long long longestLane = laid.fullest;
  const long long used = laid.strips;
  PieceCounts given;
  long long longest = 0;
  for (const auto& [length, count] : pieces) {
    given[std::max<long long>(length, 1)] += count;
    longest = std::max(longest, std::max<long long>(length, 1));
  }
  EXPECT_EQ(laid.pieces, given) << "not every piece laid once";
  EXPECT_EQ(layout.length, longestLane);
  EXPECT_LE(used, lanes);
  const long long total = totalOf(pieces);
  EXPECT_GE(layout.length, std::max((total + lanes - 1) / lanes, longest));
  // Each piece goes on the lane laid least: none ends more than a piece
  // beyond the average.
  EXPECT_LE(layout.length, total / lanes + longest);
}

TEST(FabricPacking, KnownLayouts) {
  // Three pieces of more than half a 44 in torn strip take one each.
  FabricLayout layout = packAcross({{180, 2}, {200, 1}}, 352);
  EXPECT_EQ(layout.tornStrips, 3);
  // Pieces that fill a torn strip exactly share it.
  layout = packAcross({{176, 4}}, 352);
  EXPECT_EQ(layout.tornStrips, 2);
  ASSERT_EQ(layout.strips.size(), 1U);
  EXPECT_EQ(layout.strips[0].count, 2);
  // A piece longer than a torn strip: one whole torn strip and its rest,
  // which the small pieces join.
  layout = packAcross({{400, 1}, {100, 3}}, 352);
  EXPECT_EQ(layout.joined, 1);
  EXPECT_EQ(layout.tornStrips, 2);
  // A piece under a step is cut all the same.
  layout = packAcross({{0, 5}}, 352);
  EXPECT_EQ(layout.tornStrips, 1);
  // Along: the longest pieces first, each on the lane laid least.
  layout = packAlong({{5, 2}, {4, 2}, {3, 2}}, 2);
  EXPECT_EQ(layout.length, 12);
  layout = packAlong({{10, 1}, {1, 3}}, 4);
  EXPECT_EQ(layout.length, 10);
}

TEST(FabricPacking, EveryPieceLaidAndNoTornStripOverFull) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    const long long strip = 100 + seed * 37;
    const PieceCounts pieces =
        randomPieces(seed, 50 + static_cast<int>(seed) * 20, seed % 4 == 0 ? 3 * strip : strip);
    expectSoundAcross(pieces, strip, packAcross(pieces, strip));
    const long long lanes = 1 + seed % 9;
    expectSoundAlong(pieces, lanes, packAlong(pieces, lanes));
  }
}

// Each design's fabric is worked out from every piece of its cutting list,
// at the rounded length the list gives it, and the fabric to buy is the
// torn strips times the strip width.
TEST(FabricPacking, TheSheetsDesignsLayEveryPieceOfTheirCuttingList) {
  std::vector<std::pair<std::string, RugDesign>> designs{{"example", test::exampleDesign()},
                                                         {"dense", test::denseDesign()}};
  for (const int count : {1, 3, 13, 40, 500}) {
    designs.emplace_back(std::to_string(count) + " uneven segments", test::unevenDesign(count));
  }
  for (const Tearing tearing : {Tearing::Across, Tearing::Along}) {
    for (const float fabricWidth : {44.0F, 150 / 2.54F, 20.0F}) {
      for (const auto& [name, design] : designs) {
        SCOPED_TRACE(name + " " + std::to_string(fabricWidth));
        const CuttingList list = cuttingListOf(design, *planStrips(design));
        const LengthFormat lengths(Units::Inches);
        const SheetOptions options{.fabricWidth = fabricWidth, .tearing = tearing};
        const FabricPlan plan = fabricToBuy(list, design.stripWidth, options, lengths);
        std::array<PieceCounts, kPaletteColors> pieces;
        std::vector<CutSegment> segments;
        for (int n = 1; n <= list.stripCount(); ++n) {
          list.segmentsOf(n, segments);
          for (int k = 1; k <= list.segmentCount; ++k) {
            const CutSegment& s = segments[static_cast<std::size_t>(k - 1)];
            ++pieces[list.paletteColors[static_cast<std::size_t>(k)]]
                    [eighthsBetween(s.start, s.end)];
          }
        }
        const auto strip = static_cast<long long>(fabricWidth * 8 + 1e-3);
        for (int c = 0; c < kPaletteColors; ++c) {
          const auto i = static_cast<std::size_t>(c);
          ASSERT_EQ(plan.colours[i].has_value(), !pieces[i].empty()) << c;
          if (!plan.colours[i]) {
            continue;
          }
          const ColourFabric& fabric = *plan.colours[i];
          EXPECT_EQ(fabric.pieces, pieces[i]);
          if (tearing == Tearing::Across) {
            EXPECT_EQ(plan.stripSteps, strip);
            expectSoundAcross(fabric.pieces, strip, fabric.layout);
            EXPECT_DOUBLE_EQ(fabric.buy,
                             static_cast<double>(fabric.layout.tornStrips) * design.stripWidth);
          } else {
            expectSoundAlong(fabric.pieces, plan.lanes, fabric.layout);
            EXPECT_DOUBLE_EQ(fabric.buy, static_cast<double>(fabric.layout.length) / 8);
          }
          EXPECT_GE(fabric.buy + 1e-9, fabric.byArea);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vortell
