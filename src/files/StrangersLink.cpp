/*
 * Judges a link by its owner and its folder's mode, and gives refusals their own category, which
 * tells them from any other EACCES.
 */
#include "files/StrangersLink.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace vortell {
namespace {

// The value is the system's own for the kind, for callers that look at it alone.
constexpr int kStrangersLink = EACCES;

class StrangersLinkCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "vortell-link"; }
  std::string message(int /*value*/) const override {
    return "another user's link in a folder others may write; not followed";
  }
  std::error_condition default_error_condition(int /*value*/) const noexcept override {
    return std::errc::permission_denied;
  }
};

}  // namespace

const std::error_category& strangersLinkCategory() {
  // Categories compare by address, so every such error must share this one object.
  static const StrangersLinkCategory category;
  return category;
}

std::error_code strangersLinkError() { return {kStrangersLink, strangersLinkCategory()}; }

bool isStrangersLink(const std::error_code& error) {
  return error.category() == strangersLinkCategory();
}

// link must come from lstat; stat would give the target's owner. With folder mode 1777 and owner
// 0, user 1000 follows links of 0 and 1000, not 1001.
bool mayFollowLink(const struct stat& link, const struct stat& folder) {
  const bool othersMayWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  const uid_t me = ::geteuid();
  return !othersMayWrite || link.st_uid == me || link.st_uid == folder.st_uid;
}

}  // namespace vortell
