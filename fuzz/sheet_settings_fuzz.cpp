// Feeds arbitrary bytes to the sheet's settings reader as the whole of a
// settings file. A read ends either in settings whose every value lies in
// its range, or in a refusal that names its line; nothing else.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sheet/SheetSettings.h"

namespace {

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vortell::SheetSettingsRead read = vortell::sheetSettingsOf(bytes);
  if (!read.error.empty()) {
    check(read.error.starts_with("line "));
    check(read.settings.lines.empty() && !read.settings.warp.sett);
    return 0;
  }
  const vortell::SheetSettings& s = read.settings;
  check(!s.fabricWidth || (*s.fabricWidth >= 1 && *s.fabricWidth <= 400));
  check(s.warp.rugs >= 1 && s.warp.rugs <= 100);
  check(s.warp.edgeEnds >= 0 && s.warp.edgeEnds <= 500);
  check(s.warp.fringe == 0 || s.warp.hem == 0);
  check(s.warp.loomWaste >= 0 && s.warp.loomWaste <= 360);
  for (const auto& colour : s.colours) {
    if (colour) {
      check(!colour->name.empty());
      check(!colour->width || (*colour->width >= 1 && *colour->width <= 400));
      check(!colour->onHand || *colour->onHand >= 0);
    }
  }
  return 0;
}
