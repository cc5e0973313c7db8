// RunLength compresses bytes for the run-length filter of PDF and PostScript
// (RunLengthDecode): a length byte 0 to 127 is followed by that many plus
// one bytes to copy, a length byte 129 to 255 by one byte to repeat 257
// minus that many times, and 128 ends the data. The pictures of a plan are
// long runs of one colour, which this filter keeps small with no library.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vortell {

// The encoded bytes, with the end marker.
std::string runLengthEncoded(std::span<const std::uint8_t> bytes);

}  // namespace vortell
