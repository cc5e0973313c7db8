// StdinKeys reads the keys of redirected standard input (a regular file or
// a pipe): every byte is one character key, in order, and the end of the
// stream is Key::endOfInput(), from then on at every read. Reads wait with
// poll(), so a caller can keep a window alive and look at its signals while
// a pipe is quiet.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/Platform.h"

namespace vortell {

class StdinKeys {
 public:
  // Reads from fd, which must stay open while this object reads.
  explicit StdinKeys(int fd) : fd_(fd) {}

  // The next key, waiting up to timeoutMs milliseconds (0: not at all) for
  // it; nothing when none came in time.
  std::optional<Key> next(int timeoutMs);

 private:
  int fd_;
  std::array<char, 4096> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

}  // namespace vortell
