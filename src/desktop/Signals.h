// Signals turns the operating system's requests into notes the key reader
// collects. While a Signals object lives, SIGINT (Ctrl+C typed at the
// terminal) is noted as a break key, SIGTERM and SIGHUP as a request to close
// the program, and SIGTSTP (Ctrl+Z at the terminal) as a request to stop for
// a while; nothing is interrupted. A signal that was ignored when the object
// was made stays ignored (a program started with nohup survives a hangup).
// SIGPIPE is ignored while the object lives, so that writing to a closed
// pipe fails as a write instead of killing the program.
//
// Every noted signal also makes the wake descriptor readable, so a wait can
// block on it together with its input and wake at once for a signal; nothing
// has to look at the notes on a clock.
//
// A signal handler can reach only static storage, so the notes behind this
// class (in Signals.cpp) are the program's one piece of process-wide state.
// REQUIRES: one object at a time.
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
  // True once for every run of SIGTSTPs noted since the last call.
  bool takeStop();
  // Readable while a signal noted since the last drainWake() is unread.
  int wakeDescriptor() const;
  // Empties the wake descriptor; the notes themselves stay until taken.
  void drainWake();
  // Stops the process as the terminal's Ctrl+Z would, until it is continued.
  static void stopHere();

 private:
  struct Handler {
    int signal = 0;
    bool installed = false;
    struct sigaction old {};
  };
  static void install(Handler& handler, void (*note)(int));

  Handler interrupt_{SIGINT};
  Handler terminate_{SIGTERM};
  Handler hangUp_{SIGHUP};
  Handler terminalStop_{SIGTSTP};
  struct sigaction oldPipe_ {};
};

}  // namespace vortell
