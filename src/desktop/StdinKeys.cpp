/*
 * Hands out a 4096-byte buffer one byte per call, so poll() and read() run only once it is empty.
 */
#include "desktop/StdinKeys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vortell {

std::optional<Key> StdinKeys::next(int timeoutMs) {
  if (begin_ == end_ && !ended_) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) {
      return std::nullopt;
    }
    const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
    // Neither error ends the stream; a read of zero bytes or another failure sets ended_ for good.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      return std::nullopt;
    }
    if (n <= 0) {
      ended_ = true;
    } else {
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
  }
  if (begin_ < end_) {
    return Key::character(static_cast<std::uint8_t>(buffer_[begin_++]));
  }
  return Key::endOfInput();
}

}  // namespace vortell
