/*
 * Copies owner, group, mode and extended attributes from an open file to its replacement, in that
 * order, since each step can disturb what an earlier or later one sets. A refusal for lack of
 * rights or support ends the work with false, other failures throw, and in both cases what was
 * already set on the replacement stays set. Attributes are read by asking for the size first, so
 * both reading loops start over when the data has grown in between.
 */
#include "files/FileIdentity.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/FileDescriptor.h"

namespace vortell {
namespace {

constexpr mode_t kPermissionBits = 07777;

bool notAllowed(int error) {
  return error == EPERM || error == EACCES || error == ENOTSUP || error == EOPNOTSUPP;
}

// The names of old's extended attributes, or nothing where the file system
// keeps none.
std::vector<std::string> attributeNames(FileSystem& files, int old) {
  std::vector<char> list;
  for (;;) {
    const ssize_t size = retried([&] { return files.listAttributes(old, nullptr, 0); });
    if (size < 0) {
      // No attributes on the old file means nothing to carry, so this is an empty list and not a
      // refusal.
      if (errno == ENOTSUP || errno == EOPNOTSUPP) {
        return {};
      }
      failWith(errno);
    }
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got =
        retried([&] { return files.listAttributes(old, list.data(), list.size()); });
    if (got >= 0) {
      // The list may have shrunk since its size was asked.
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) {  // ERANGE: one was added meanwhile; ask again
      failWith(errno);
    }
  }
  std::vector<std::string> names;
  // The names stand one after another, each ended by a zero byte: with "user.a" and "user.bc"
  // start goes from 0 to 7 to 15, the end.
  for (std::size_t start = 0; start < list.size();) {
    std::string name(list.data() + start);
    start += name.size() + 1;
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

bool carryIdentity(FileSystem& files, int old, const struct stat& oldInfo, int replacement) {
  if (oldInfo.st_uid != ::geteuid() || oldInfo.st_gid != ::getegid()) {
    if (retried([&] { return files.changeOwner(replacement, oldInfo.st_uid, oldInfo.st_gid); }) !=
        0) {
      if (notAllowed(errno)) {
        return false;
      }
      failWith(errno);
    }
  }
  // After the owner, since a change of owner clears the set-id bits; before
  // the access control list, which sets the group bits as it had them.
  if (retried([&] { return files.changeMode(replacement, oldInfo.st_mode & kPermissionBits); }) !=
      0) {
    failWith(errno);
  }
  for (const std::string& name : attributeNames(files, old)) {
    std::vector<char> value;
    ssize_t size = 0;
    for (;;) {
      size = retried([&] { return files.getAttribute(old, name.c_str(), nullptr, 0); });
      if (size >= 0) {
        value.resize(static_cast<std::size_t>(size));
        size = retried(
            [&] { return files.getAttribute(old, name.c_str(), value.data(), value.size()); });
      }
      // errno means something only after a failure, so size is tested first.
      if (size >= 0 || errno != ERANGE) {
        break;
      }
    }
    if (size < 0) {
      if (errno == ENODATA) {
        continue;  // removed meanwhile
      }
      if (notAllowed(errno)) {
        return false;
      }
      failWith(errno);
    }
    // Uses the size of the second read, as value may be longer if the attribute shrank in between.
    if (retried([&] {
          return files.setAttribute(replacement, name.c_str(), value.data(),
                                    static_cast<std::size_t>(size));
        }) != 0) {
      if (notAllowed(errno)) {
        return false;
      }
      failWith(errno);
    }
  }
  return true;
}

}  // namespace vortell
