// The standard streams the program talks through, and how each one is
// connected. A stream counts as redirected only when it is a regular file or
// a pipe; a terminal, /dev/null, a socket or anything else (a closed
// descriptor included) counts as the weaver's own keyboard or screen.
#pragma once

#include <cstddef>

namespace vortell {

// The descriptors of standard input and output; tests hand in their own.
struct StandardStreams {
  int input = 0;
  int output = 1;
  int error = 2;
};

// Whether fd is a regular file or a pipe.
bool isRedirected(int fd);

// Whether fd is a terminal.
bool isTerminal(int fd);

// Writes all of bytes to fd, going on after interruptions; gives up quietly
// when the stream fails (there is nowhere left to report it).
void writeAllTo(int fd, const char* bytes, std::size_t size);

}  // namespace vortell
