// FabricPacking lays the pieces of one colour onto strips torn from the
// fabric, to say how much fabric to buy to cut them all.
//
// Torn across the fabric, each torn strip is as long as the fabric is wide
// (stripSteps) and the strip width wide along it: the pieces are laid
// longest first, each on the first torn strip with room for it (first fit
// decreasing); a piece longer than a torn strip takes whole torn strips,
// joined, and its rest is laid as a piece of its own. The fabric to buy is
// the torn strips' count times the strip width.
//
// Torn along the fabric, the fabric holds lanes strips side by side, as
// long as the length bought: the pieces are laid longest first, each on
// the lane laid least so far. The fabric to buy is the longest lane.
//
// Lengths are whole steps of the units cut in (eighths of an inch, or
// millimetres); a piece of no step (one under a step) is laid as one step,
// since it is cut all the same.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace vortell {

// How many pieces of each length, in steps.
using PieceCounts = std::map<long long, long long>;

// Consecutive torn strips (or lanes) that hold the same pieces: count of
// them, each holding pieces (length in steps, how many), longest first.
struct TornStrips {
  long long count = 0;
  std::vector<std::pair<long long, long long>> pieces;
};

struct FabricLayout {
  // Across: whole torn strips joined into pieces longer than one.
  long long joined = 0;
  // Across: the torn strips the pieces are laid on, after the joined ones;
  // along: the lanes.
  std::vector<TornStrips> strips;
  long long tornStrips = 0;  // across: joined ones and those laid on
  long long length = 0;      // along: the longest lane, in steps
};

// REQUIRES: stripSteps >= 1.
FabricLayout packAcross(const PieceCounts& pieces, long long stripSteps);
// REQUIRES: lanes >= 1.
FabricLayout packAlong(const PieceCounts& pieces, long long lanes);

}  // namespace vortell
