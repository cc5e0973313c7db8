// SdlBell sounds the bell as a short tone through SDL audio: an 800 Hz
// square wave for 150 ms. The audio device is opened at the first bell and
// kept; where there is no audio device the bell stays silent, and it never
// waits for the tone to finish. A bell while the tone still sounds starts it
// again rather than adding to it.
#pragma once

#include <cstdint>
#include <vector>

namespace vortell {

inline constexpr int kBellRate = 48000;
inline constexpr int kBellHertz = 800;
inline constexpr int kBellMilliseconds = 150;
inline constexpr std::int16_t kBellLevel = 6000;

class SdlBell {
 public:
  SdlBell();
  ~SdlBell();
  SdlBell(const SdlBell&) = delete;
  SdlBell& operator=(const SdlBell&) = delete;

  // Starts the tone; false when there is no audio to play it on.
  bool ring();
  // Closes the audio device; a later bell opens it again.
  void close();

 private:
  bool openDevice();

  std::vector<std::int16_t> tone_;
  std::uint32_t device_ = 0;
  bool unavailable_ = false;
};

}  // namespace vortell
