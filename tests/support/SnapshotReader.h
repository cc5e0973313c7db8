// SnapshotReader reads a picture that the program saved as a PNG file back
// into colour numbers, so that a whole-program test can look at it as the
// screen reader looks at the framebuffer.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/Platform.h"

namespace vortell::test {

// The 640 by 480 picture in the file, as colour numbers of the standard
// palette; nothing when the file cannot be read, has another size, or holds
// a colour outside the palette.
std::optional<Framebuffer> readSnapshot(const std::filesystem::path& file);

}  // namespace vortell::test
