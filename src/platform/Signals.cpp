#include "platform/Signals.h"

namespace vortell {
namespace {

// Written by the handlers, read by the key reader; sig_atomic_t is the one
// type a handler may store to safely.
volatile std::sig_atomic_t interruptNoted = 0;
volatile std::sig_atomic_t closeNoted = 0;

extern "C" void noteInterrupt(int /*signal*/) { interruptNoted = 1; }
extern "C" void noteClose(int /*signal*/) { closeNoted = 1; }

void install(int signal, void (*handler)(int), struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Interrupted reads go on by themselves; the waits poll with a short
  // timeout, so a noted signal is seen soon all the same.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, &old);
}

}  // namespace

Signals::Signals() {
  interruptNoted = 0;
  closeNoted = 0;
  install(SIGINT, noteInterrupt, oldInterrupt_);
  install(SIGTERM, noteClose, oldTerminate_);
  install(SIGHUP, noteClose, oldHangUp_);
}

Signals::~Signals() {
  sigaction(SIGHUP, &oldHangUp_, nullptr);
  sigaction(SIGTERM, &oldTerminate_, nullptr);
  sigaction(SIGINT, &oldInterrupt_, nullptr);
}

// The flags belong to the handlers this object installed, hence members.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
bool Signals::takeBreak() {
  if (interruptNoted == 0) {
    return false;
  }
  interruptNoted = 0;
  return true;
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
bool Signals::closeRequested() const { return closeNoted != 0; }

}  // namespace vortell
