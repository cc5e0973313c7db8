#include "desktop/Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace vortell {
namespace {

// Written by the handlers, taken by the key reader. Lock-free atomics are
// safe in a handler, and an exchange takes a note without losing one that
// arrives between the read and the reset.
std::atomic<int> interruptNoted{0};
std::atomic<int> closeNoted{0};
std::atomic<int> stopNoted{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The self-pipe: the handlers write a byte to wake a waiting reader.
int wakeRead = -1;
int wakeWrite = -1;

void wake() {
  const int saved = errno;
  if (wakeWrite >= 0) {
    const char byte = 1;
    // A full pipe is awake already.
    [[maybe_unused]] const ssize_t n = write(wakeWrite, &byte, 1);
  }
  errno = saved;
}

extern "C" void noteInterrupt(int /*signal*/) {
  interruptNoted.store(1);
  wake();
}
extern "C" void noteClose(int /*signal*/) {
  closeNoted.store(1);
  wake();
}
extern "C" void noteStop(int /*signal*/) {
  stopNoted.store(1);
  wake();
}

void openWakePipe() {
  int ends[2] = {-1, -1};  // NOLINT(modernize-avoid-c-arrays): pipe2's own form
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    return;  // no wake-ups: the waits still end on their other descriptors
  }
  // Kept clear of the standard descriptors: started with one of them closed,
  // the program must not take its own pipe for standard input or output.
  constexpr int kFirstFree = 3;
  for (int& end : ends) {
    if (end < kFirstFree) {
      const int moved = fcntl(end, F_DUPFD_CLOEXEC, kFirstFree);
      close(end);
      end = moved;
    }
  }
  wakeRead = ends[0];
  wakeWrite = ends[1];
}

}  // namespace

Signals::Signals() {
  interruptNoted.store(0);
  closeNoted.store(0);
  stopNoted.store(0);
  openWakePipe();
  install(interrupt_, noteInterrupt);
  install(terminate_, noteClose);
  install(hangUp_, noteClose);
  install(terminalStop_, noteStop);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &oldPipe_);
}

void Signals::install(Handler& handler, void (*note)(int)) {
  struct sigaction current {};
  if (sigaction(handler.signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes go on by themselves; the waits block on
  // the wake descriptor as well, so a noted signal is seen at once.
  action.sa_flags = SA_RESTART;
  handler.installed = sigaction(handler.signal, &action, &handler.old) == 0;
}

Signals::~Signals() {
  sigaction(SIGPIPE, &oldPipe_, nullptr);
  for (Handler* handler : {&terminalStop_, &hangUp_, &terminate_, &interrupt_}) {
    if (handler->installed) {
      sigaction(handler->signal, &handler->old, nullptr);
    }
  }
  if (wakeRead >= 0) {
    close(wakeRead);
    close(wakeWrite);
    wakeRead = -1;
    wakeWrite = -1;
  }
}

// The notes belong to the handlers this object installed, hence members.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
bool Signals::takeBreak() {
  return interruptNoted.load(std::memory_order_relaxed) != 0 && interruptNoted.exchange(0) != 0;
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
bool Signals::closeRequested() const { return closeNoted.load() != 0; }

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
bool Signals::takeStop() {
  return stopNoted.load(std::memory_order_relaxed) != 0 && stopNoted.exchange(0) != 0;
}

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
int Signals::wakeDescriptor() const { return wakeRead; }

// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
void Signals::drainWake() {
  if (wakeRead < 0) {
    return;
  }
  char bytes[64];  // NOLINT(modernize-avoid-c-arrays)
  while (read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

void Signals::stopHere() { kill(getpid(), SIGSTOP); }

}  // namespace vortell
