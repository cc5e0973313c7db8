// Signals turns the operating system's stop requests into keys. While a
// Signals object lives, SIGINT (Ctrl+C typed at the terminal) is noted as a
// break key and SIGTERM and SIGHUP as a request to close the program; nothing
// is interrupted, the key reader collects them at its next read. The handlers
// that were in force come back when the object goes. One object at a time.
//
// A signal handler can reach only static storage, so the two flags behind
// this class (in Signals.cpp) are the program's one piece of process-wide
// state.
#pragma once

#include <csignal>

namespace vortell {

class Signals {
 public:
  Signals();
  ~Signals();
  Signals(const Signals&) = delete;
  Signals& operator=(const Signals&) = delete;

  // True once for every run of SIGINTs noted since the last call.
  bool takeBreak();
  // True from the first SIGTERM or SIGHUP on.
  bool closeRequested() const;

 private:
  struct sigaction oldInterrupt_ {};
  struct sigaction oldTerminate_ {};
  struct sigaction oldHangUp_ {};
};

}  // namespace vortell
