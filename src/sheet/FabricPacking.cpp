#include "sheet/FabricPacking.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <queue>

namespace vortell {

namespace {

// The room left on every torn strip opened so far, kept in a tree of
// maxima so that the first with room for a piece is found in a few steps.
class OpenStrips {
 public:
  explicit OpenStrips(std::size_t most) {
    while (size_ < most) {
      size_ *= 2;
    }
    tree_.assign(2 * size_, -1);
  }

  std::size_t count() const { return count_; }
  long long room(std::size_t strip) const { return tree_[size_ + strip]; }

  // The first strip with at least need room; count() where none has.
  std::size_t firstWith(long long need) const {
    if (tree_[1] < need) {
      return count_;
    }
    std::size_t at = 1;
    while (at < size_) {
      at = tree_[2 * at] >= need ? 2 * at : 2 * at + 1;
    }
    return at - size_;
  }

  void open(long long room) {
    assert(count_ < size_);
    set(count_++, room);
  }

  void set(std::size_t strip, long long room) {
    std::size_t at = size_ + strip;
    tree_[at] = room;
    for (at /= 2; at >= 1; at /= 2) {
      tree_[at] = std::max(tree_[2 * at], tree_[2 * at + 1]);
    }
  }

 private:
  std::size_t size_ = 1;
  std::size_t count_ = 0;
  std::vector<long long> tree_;
};

// Consecutive strips of the same pieces as one entry.
std::vector<TornStrips> grouped(
    const std::vector<std::vector<std::pair<long long, long long>>>& laid) {
  std::vector<TornStrips> groups;
  for (const auto& pieces : laid) {
    if (!groups.empty() && groups.back().pieces == pieces) {
      ++groups.back().count;
    } else {
      groups.push_back({1, pieces});
    }
  }
  return groups;
}

}  // namespace

FabricLayout packAcross(const PieceCounts& pieces, long long stripSteps) {
  assert(stripSteps >= 1);
  FabricLayout layout;
  // The rests of the long pieces join the others.
  PieceCounts toLay;
  long long total = 0;
  for (const auto& [length, count] : pieces) {
    const long long steps = std::max<long long>(length, 1);
    layout.joined += steps / stripSteps * count;
    if (const long long rest = steps % stripSteps; rest > 0) {
      toLay[rest] += count;
      total += rest * count;
    }
  }
  // First fit decreasing opens at most one strip that is half empty or
  // less beside the others, which are more than half full.
  const auto most = static_cast<std::size_t>(2 * (total / stripSteps) + 2);
  OpenStrips open(most);
  std::vector<std::vector<std::pair<long long, long long>>> laid;
  // Longest first, by reverse iterators: the web page's library lacks
  // std::views::reverse.
  // NOLINTNEXTLINE(modernize-loop-convert)
  for (auto piece = toLay.rbegin(); piece != toLay.rend(); ++piece) {
    const auto& [length, count] = *piece;
    long long left = count;
    while (left > 0) {
      std::size_t strip = open.firstWith(length);
      if (strip == open.count()) {
        open.open(stripSteps);
        laid.emplace_back();
      }
      // Every piece of this length that fits goes where the first did:
      // the strips before it have no room for one.
      const long long room = open.room(strip);
      const long long placed = std::min(left, room / length);
      open.set(strip, room - placed * length);
      laid[strip].emplace_back(length, placed);
      left -= placed;
    }
  }
  layout.strips = grouped(laid);
  layout.tornStrips = layout.joined + static_cast<long long>(laid.size());
  return layout;
}

FabricLayout packAlong(const PieceCounts& pieces, long long lanes) {
  assert(lanes >= 1);
  FabricLayout layout;
  std::vector<std::vector<std::pair<long long, long long>>> laid(static_cast<std::size_t>(lanes));
  std::vector<long long> lengths(laid.size(), 0);
  // The lane laid least so far, the first of them where several are.
  using Lane = std::pair<long long, std::size_t>;
  std::priority_queue<Lane, std::vector<Lane>, std::greater<>> least;
  for (std::size_t lane = 0; lane < laid.size(); ++lane) {
    least.emplace(0, lane);
  }
  // Longest first, by reverse iterators: the web page's library lacks
  // std::views::reverse.
  // NOLINTNEXTLINE(modernize-loop-convert)
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    const auto& [given, count] = *piece;
    const long long length = std::max<long long>(given, 1);
    for (long long n = 0; n < count; ++n) {
      const std::size_t lane = least.top().second;
      least.pop();
      lengths[lane] += length;
      auto& onLane = laid[lane];
      if (!onLane.empty() && onLane.back().first == length) {
        ++onLane.back().second;
      } else {
        onLane.emplace_back(length, 1);
      }
      least.emplace(lengths[lane], lane);
    }
  }
  while (!laid.empty() && laid.back().empty()) {
    laid.pop_back();
  }
  layout.strips = grouped(laid);
  layout.tornStrips = static_cast<long long>(laid.size());
  layout.length = lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
  return layout;
}

}  // namespace vortell
