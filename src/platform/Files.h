// Whole-file reading and safe replacement of a file in the working
// directory. Failures throw std::system_error carrying the operating
// system's error code.
#pragma once

#include <string>
#include <string_view>

namespace vortell {

// The file's whole content, byte for byte.
std::string readWholeFile(const std::string& name);

// Replaces the file's content with bytes so that a failure part-way leaves
// the old content intact: the bytes go to a new file beside it, which is
// flushed and then renamed over the old one. The old file's permission bits
// are kept and a symbolic link is written through to its target. Where no
// file can be created beside it, and where the target is not a regular file
// (a device, a pipe), the file is rewritten in place.
void replaceWholeFile(const std::string& name, std::string_view bytes);

}  // namespace vortell
