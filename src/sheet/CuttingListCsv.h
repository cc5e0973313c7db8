// CuttingListCsv is the cutting list as a spreadsheet table: a header row,
// then one row per strip and segment in cutting order, fields separated by
// commas, rows ended by CR LF. Every length is there twice: the exact figure
// (inches and centimetres, the program's own figure written out without an
// exponent) and the figure rounded as the sheet prints it, to the nearest
// 1/8 inch and the nearest millimetre, a piece's length the difference of
// its rounded marks. Every figure is a plain decimal number ("9.125", never
// "9 1/8", which spreadsheets read as a date or as text), so that every
// spreadsheet reads each as a number. Colour names contain no comma. Where
// the weaver named the fabrics of any colour (WeaversFabric), a last column,
// "fabric", holds the name of each row's fabric, in quotes with any quote
// in it doubled, and is empty for a colour without one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "sheet/CuttingList.h"
#include "sheet/WeaversFabric.h"

namespace vortell {

inline constexpr const char* kCuttingListCsvHeader =
    "strip,strip length (in),strip length (cm),segment,size (%),colour,colour name,"
    "start (in),length (in),start (cm),length (cm),"
    "strip length (in to 1/8),start (in to 1/8),length (in to 1/8),"
    "strip length (cm to mm),start (cm to mm),length (cm to mm)";

// The last column's heading, where the weaver named fabrics.
inline constexpr const char* kFabricColumn = ",fabric";

// Hands the table to take in order, in pieces of a few dozen kilobytes, so
// that a table of millions of rows is never held whole.
using CsvSink = std::function<void(std::string_view piece)>;
void writeCuttingListCsv(const CuttingList& list, const CsvSink& take,
                         const WeaversFabrics& fabrics = {});

// The table's length in bytes.
std::size_t cuttingListCsvSize(const CuttingList& list, const WeaversFabrics& fabrics = {});

// The whole table.
std::string cuttingListCsv(const CuttingList& list, const WeaversFabrics& fabrics = {});

}  // namespace vortell
