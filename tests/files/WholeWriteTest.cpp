// writeWhole hands on every byte however the write call takes them: a few
// at a time, after interruptions; and it stops with the error of a write
// that fails or takes nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "files/WholeWrite.h"

namespace vortell {
namespace {

// One scripted answer of the write call: bytes taken, or -1 with an error.
struct Answer {
  ssize_t taken;
  int error = 0;
};

TEST(WholeWrite, GoesOnUntilEveryByteIsTakenOrAWriteFails) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    int expected;
    std::string received;
  };
  const Case cases[] = {
      {"at once", {{10}}, 0, "0123456789"},
      {"short writes", {{3}, {3}, {4}}, 0, "0123456789"},
      {"interrupted", {{-1, EINTR}, {4}, {-1, EINTR}, {6}}, 0, "0123456789"},
      {"disk full part-way", {{4}, {-1, ENOSPC}}, ENOSPC, "0123"},
      {"a write that takes nothing", {{5}, {0}}, EIO, "01234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string received;
    std::size_t next = 0;
    const int result = writeWhole(
        "0123456789", [&](const char* bytes, std::size_t size, std::size_t done) -> ssize_t {
          EXPECT_EQ(done, received.size());
          const Answer answer = c.answers.at(next++);
          if (answer.taken < 0) {
            errno = answer.error;
            return -1;
          }
          const auto taken = std::min(static_cast<std::size_t>(answer.taken), size);
          received.append(bytes, taken);
          return static_cast<ssize_t>(taken);
        });
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(received, c.received);
    EXPECT_EQ(next, c.answers.size());
  }
}

}  // namespace
}  // namespace vortell
