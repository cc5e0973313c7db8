/*
 * Rings a bell without making the caller wait for its device. The first ring moves state_ from
 * Closed to Opening and starts openAndPlay, which ends in Open or Failed; rings in between are
 * only counted. The mutex guards state_ and waitingRings_, which both threads use.
 */
#include "desktop/BackgroundBell.h"

#include <cassert>
#include <utility>

namespace vortell {

BackgroundBell::BackgroundBell(BellSound& sound, std::function<void(int)> unheard)
    : sound_(sound), unheard_(std::move(unheard)) {}

BackgroundBell::~BackgroundBell() { close(); }

bool BackgroundBell::ring() {
  {
    const std::scoped_lock lock(mutex_);
    switch (state_) {
      case State::Failed:
        return false;
      case State::Open:
        return sound_.startTone();
      case State::Opening:
        ++waitingRings_;
        return true;
      case State::Closed:
        break;
    }
    assert(!threadStarted_);  // waited for by the last close
    state_ = State::Opening;
    waitingRings_ = 1;
  }
  // Started without the lock: where no thread can be had, the opening runs
  // here and takes the lock itself.
  threadStarted_ = true;
  sound_.startThread([this] { openAndPlay(); });
  return true;
}

void BackgroundBell::openAndPlay() {
  const bool opened = sound_.openDevice();
  int unheard = 0;
  {
    const std::scoped_lock lock(mutex_);
    assert(state_ == State::Opening);
    if (opened) {
      state_ = State::Open;
      // One tone answers all the waiting rings: three rings during the opening start it once.
      static_cast<void>(sound_.startTone());
    } else {
      state_ = State::Failed;
      unheard = waitingRings_;
    }
    waitingRings_ = 0;
  }
  // Called after the lock is released, so the callback may use isOpen without a deadlock.
  if (unheard > 0 && unheard_) {
    unheard_(unheard);
  }
}

void BackgroundBell::settle() {
  if (threadStarted_) {
    sound_.waitForThread();
    threadStarted_ = false;
  }
}

void BackgroundBell::close() {
  // Must come before the lock, because openAndPlay needs the mutex to finish.
  settle();
  const std::scoped_lock lock(mutex_);
  if (state_ == State::Open) {
    sound_.closeDevice();
    state_ = State::Closed;
  }
}

bool BackgroundBell::isOpen() {
  const std::scoped_lock lock(mutex_);
  return state_ == State::Open;
}

}  // namespace vortell
