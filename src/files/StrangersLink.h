// StrangersLink is the error of a symbolic link that the program will not
// follow: one owned by neither this user nor the owner of the folder it
// stands in, in a folder that others may write (world- or group-writable,
// sticky or not). Anyone who may write there could have planted it to
// lead a save or an output onto another file. The error is EACCES to every
// test of its kind (so that it is "Permission denied" where only the kind
// counts) and says what it is in its own words.
#pragma once

#include <sys/stat.h>

#include <system_error>

namespace vortell {

const std::error_category& strangersLinkCategory();

// The error_code of such a link.
std::error_code strangersLinkError();

// Whether error is that of such a link.
bool isStrangersLink(const std::error_code& error);

// Whether a link of this owner in that folder may be followed.
bool mayFollowLink(const struct stat& link, const struct stat& folder);

}  // namespace vortell
