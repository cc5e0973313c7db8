// Where a row of the picture differs from the row shown before it, so that
// a back end brings only that part of its window or canvas up to date: at a
// key wait that is a cell or two of a row, not all 640 pixels.
#pragma once

#include <cstdint>
#include <utility>

namespace vortell {

// The columns [begin, end) of a row of kScreenWidth pixels outside which now
// and before agree. REQUIRES: the rows differ somewhere.
std::pair<int, int> changedColumns(const std::uint8_t* now, const std::uint8_t* before);

}  // namespace vortell
