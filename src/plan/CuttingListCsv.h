// CuttingListCsv is the cutting list as a spreadsheet table: a header row,
// then one row per strip and segment in cutting order, fields separated by
// commas, rows ended by CR LF. Lengths in inches and centimetres; numbers
// as the sheet writes them (SheetText); colour names contain no comma.
#pragma once

#include <string>

#include "plan/CuttingList.h"

namespace vortell {

inline constexpr const char* kCuttingListCsvHeader =
    "strip,strip length (in),strip length (cm),segment,size (%),colour,colour name,"
    "start (in),length (in),start (cm),length (cm)";

std::string cuttingListCsv(const CuttingList& list);

}  // namespace vortell
