// BackgroundBell rings a bell whose sound device is slow to open (a sound
// server is connected to, its libraries loaded) without making the caller
// wait: the first ring opens the device on a thread of its own and returns
// at once, and the tone of every ring made while it opens is started when
// it is open. A ring while the device is open starts the tone at once. When
// the device cannot be opened, the rings made meanwhile are handed to the
// unheard callback (from the opening thread), and every later ring says
// there is no sound.
//
// Rings, settle and close come from one thread, the owner's.
#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace vortell {

// The sound device a bell plays on, and the thread its opening runs on.
class BellSound {
 public:
  virtual ~BellSound() = default;
  // Runs work on a thread of its own (a std::thread unless the device's
  // library wants threads of its own making); waitForThread() waits for it
  // to end.
  virtual void startThread(std::function<void()> work) { thread_ = std::thread(std::move(work)); }
  virtual void waitForThread() { thread_.join(); }
  // Opens the device; may take long. Called on the opening thread.
  virtual bool openDevice() = 0;
  // Starts the tone, again from its start if it still sounds.
  virtual bool startTone() = 0;
  // Closes the open device.
  virtual void closeDevice() = 0;

 private:
  std::thread thread_;
};

class BackgroundBell {
 public:
  // Plays on sound, which must outlive the bell; unheard(n) is told of the n
  // rings that found no device after all.
  BackgroundBell(BellSound& sound, std::function<void(int)> unheard);
  // Closes the device (see close).
  ~BackgroundBell();
  BackgroundBell(const BackgroundBell&) = delete;
  BackgroundBell& operator=(const BackgroundBell&) = delete;

  // Starts the tone, or its device's opening; false when the device is known
  // not to open.
  bool ring();
  // Waits until an opening under way has ended.
  void settle();
  // Settles, then closes the device; a later ring opens it again. A device
  // that did not open is not tried again.
  void close();
  bool isOpen();

 private:
  enum class State { Closed, Opening, Open, Failed };
  void openAndPlay();

  BellSound& sound_;
  std::function<void(int)> unheard_;
  std::mutex mutex_;
  State state_ = State::Closed;
  int waitingRings_ = 0;
  bool threadStarted_ = false;  // and not yet waited for
};

}  // namespace vortell
