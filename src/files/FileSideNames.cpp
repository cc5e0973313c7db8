/*
 * Makes, recognises and removes the side files of a save, and completes a rewrite from the record
 * an ended process left. createSideFile puts the process number into each name and ownerOf reads
 * it back, so the two must keep to one form. finishCutShortRewrite has to run before
 * removeLeftovers for the same name, because the latter deletes the records of ended processes as
 * well. No state is shared but the folder itself and a counter in randomBits.
 */
#include "files/FileSideNames.h"

#include <fcntl.h>
#include <unistd.h>

#include <cassert>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "files/WholeWrite.h"

namespace vortell {
namespace {

constexpr int kNameTries = 100;
// Must equal the width of %08x in createSideFile, or ownerOf would recognise none of the names
// made there.
constexpr std::size_t kHexDigits = 8;
constexpr std::size_t kCopyChunk = std::size_t{64} * 1024;

std::string stemOf(const std::string& name) { return "." + name + "."; }

// The process number in a side file's name, or 0 when the name is not one.
pid_t ownerOf(std::string_view entry, const std::string& stem) {
  if (entry.substr(0, stem.size()) != stem) {
    return 0;
  }
  entry.remove_prefix(stem.size());
  std::string_view suffix;
  for (std::string_view candidate : {kNewContentSuffix, kOldContentSuffix, kNewRecordSuffix}) {
    // Strictly longer, so that something is left before the suffix to hold the number and the
    // digits.
    if (entry.size() > candidate.size() &&
        entry.substr(entry.size() - candidate.size()) == candidate) {
      suffix = candidate;
    }
  }
  if (suffix.empty()) {
    return 0;
  }
  entry.remove_suffix(suffix.size());
  const std::size_t dash = entry.find('-');
  // For "12-0123abcd" the size is 11 and dash is 2, which leaves 11 - 2 - 1 = 8 digits.
  if (dash == std::string_view::npos || dash == 0 || entry.size() - dash - 1 != kHexDigits) {
    return 0;
  }
  long pid = 0;
  // Digits alone are taken, which also keeps similar names apart: for the file "a", the entry
  // ".a.txt.12-0123abcd.tmp" leaves "txt.12" here and gives 0.
  for (const char c : entry.substr(0, dash)) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0 || pid > 1'000'000'000L) {
      return 0;
    }
    pid = pid * 10 + (c - '0');
  }
  for (const char c : entry.substr(dash + 1)) {
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
      return 0;
    }
  }
  return static_cast<pid_t>(pid);
}

// Signal 0 sends nothing and only asks whether the process exists. EPERM means it runs under
// another user, so ESRCH alone counts as ended; a number since given to a new process counts as
// running, and its files stay.
bool hasEnded(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// 32 random bits for a side file's name: from the system's entropy, or,
// should that fail, from the clock (the name is tried with O_EXCL anyway).
std::uint32_t randomBits() {
  std::uint32_t bits = 0;
  if (getentropy(&bits, sizeof bits) == 0) {
    return bits;
  }
  // The counter makes two calls within one clock tick differ.
  static std::uint32_t calls = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint32_t>(now) ^ static_cast<std::uint32_t>(now >> 32) ^ ++calls;
}

}  // namespace

SideFile createSideFile(FileSystem& files, int folder, const std::string& name,
                        std::string_view suffix, mode_t mode) {
  SideFile side(files);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    // A 64-bit long takes at most 20 characters, the dash and the digits 9, the closing zero 1: 30
    // of the 32.
    char tail[32];
    std::snprintf(tail, sizeof tail, "%ld-%08x", static_cast<long>(::getpid()), randomBits());
    side.name = stemOf(name) + tail + std::string(suffix);
    side.file = FileDescriptor(files, retried([&] {
                                 return files.openAt(folder, side.name.c_str(),
                                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
                               }));
    side.error = side.file.valid() ? 0 : errno;
    // Only a taken name is worth another try with new bits. After kNameTries taken names the
    // caller gets EEXIST.
    if (side.error != EEXIST) {
      break;
    }
  }
  return side;
}

std::string sideNameWith(const std::string& side, std::string_view suffix) {
  const std::size_t dot = side.rfind('.');
  assert(dot != std::string::npos);
  return side.substr(0, dot) + std::string(suffix);
}

std::string finishCutShortRewrite(FileSystem& files, int folder, const std::string& name) {
  std::vector<std::string> entries;
  if (retried([&] { return files.listNames(folder, entries); }) != 0) {
    failWith(errno);
  }
  const std::string stem = stemOf(name);
  for (const std::string& entry : entries) {
    const pid_t owner = ownerOf(entry, stem);
    // Only a record is known to be whole; a ".tmp" may have been cut short. The record of a
    // running process belongs to a rewrite still under way.
    if (owner <= 0 || !entry.ends_with(kNewRecordSuffix) || !hasEnded(owner)) {
      continue;
    }
    FileDescriptor record(files, retried([&] {
                            return files.openAt(folder, entry.c_str(),
                                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0);
                          }));
    // The open descriptor is examined, not the name, so the file judged is the one read below.
    struct stat info {};
    if (!record.valid() || retried([&] { return files.statFile(record.get(), &info); }) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
      continue;  // not a record this user's save made
    }
    FileDescriptor file(files, retried([&] {
                          return files.openAt(folder, name.c_str(),
                                              O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
                        }));
    struct stat fileInfo {};
    if (!file.valid() || retried([&] { return files.statFile(file.get(), &fileInfo); }) != 0) {
      failWith(errno);
    }
    if (!S_ISREG(fileInfo.st_mode)) {
      continue;
    }
    // These four errors mean that no lock can be had here, and the copy goes on without one.
    if (retried([&] { return files.lock(file.get(), FileLock::Exclusive); }) != 0 &&
        errno != EINVAL && errno != ENOLCK && errno != ENOSYS && errno != EOPNOTSUPP) {
      failWith(errno);
    }
    std::vector<char> chunk(kCopyChunk);
    off_t done = 0;
    for (;;) {
      const ssize_t got =
          retried([&] { return files.readAt(record.get(), chunk.data(), chunk.size(), done); });
      if (got < 0) {
        failWith(errno);
      }
      if (got == 0) {
        break;
      }
      writeWholeAt(files, file.get(), {chunk.data(), static_cast<std::size_t>(got)}, done);
      done += got;
    }
    // done is now the record's length: a record of 5 bytes over a file of 9 cuts the last 4. The
    // sync must come before the record is unlinked, since until then the record may be the only
    // whole copy.
    if (retried([&] { return files.truncate(file.get(), done); }) != 0 ||
        retried([&] { return files.sync(file.get()); }) != 0) {
      failWith(errno);
    }
    file.closeChecked();
    record = FileDescriptor(files);
    retried([&] { return files.unlinkAt(folder, entry.c_str()); });
    retried([&] { return files.unlinkAt(folder, sideNameWith(entry, kOldContentSuffix).c_str()); });
    // Until the folder is synced, a power cut may bring the record's name back.
    retried([&] { return files.sync(folder); });
    return entry;
  }
  return {};
}

void removeLeftovers(FileSystem& files, int folder, const std::string& name) {
  std::vector<std::string> entries;
  if (retried([&] { return files.listNames(folder, entries); }) != 0) {
    return;
  }
  const std::string stem = stemOf(name);
  for (const std::string& entry : entries) {
    const pid_t owner = ownerOf(entry, stem);
    struct stat info {};
    // statAt does not follow a link, so a link with such a name is not a regular file and stays.
    if (owner > 0 && hasEnded(owner) &&
        retried([&] { return files.statAt(folder, entry.c_str(), &info); }) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
      retried([&] { return files.unlinkAt(folder, entry.c_str()); });
    }
  }
}

void removeSideFile(FileSystem& files, int folder, SideFile& side) {
  if (!side.name.empty()) {
    side.file = FileDescriptor(files);
    // The result is dropped and errno may change, so a caller that needs an earlier errno reads it
    // first.
    retried([&] { return files.unlinkAt(folder, side.name.c_str()); });
    side.name.clear();
  }
}

}  // namespace vortell
