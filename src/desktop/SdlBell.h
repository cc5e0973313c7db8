// SdlBell sounds the bell as a short tone through SDL audio: an 800 Hz
// square wave for 150 ms. The audio device is opened at the first bell and
// kept; where there is no audio device the bell stays silent, and it never
// waits for the tone to finish. A bell while the tone still sounds starts it
// again rather than adding to it.
//
// Unless the user names SDL's audio driver (SDL_AUDIODRIVER), the bell tries
// SDL's drivers in SDL's own order but leaves out ALSA on a machine that has
// nothing for ALSA to play on (no playback device and no ALSA configuration
// of the user's or the system's): there ALSA would only print its errors on
// the terminal and keep a device-watching thread that delays the program's
// end. sndio is left out with it unless its server runs, since without the
// server it plays through ALSA. The sound servers of PulseAudio and PipeWire
// are still tried. Whatever the sound libraries write on standard error
// while the device is opened and closed (PulseAudio's complaints about an
// odd HOME among them) goes nowhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/BellTone.h"

namespace vortell {

inline constexpr int kBellRate = 48000;

// Where ALSA finds something to play on: its device nodes and the
// configuration files that may name a device that has no node; and where the
// sndio server keeps its sockets.
struct AlsaPlaces {
  std::filesystem::path devices = "/dev/snd";
  std::vector<std::filesystem::path> configurations;
  std::filesystem::path sndioSockets = "/tmp/sndio";
  // The system's and the user's (under $HOME) configuration files.
  static AlsaPlaces ofThisMachine();
};

// True when places hold a playback device node (pcmC<card>D<device>p) or a
// configuration file.
bool alsaCanPlay(const AlsaPlaces& places);

// True when places hold a socket of the sndio server.
bool sndioServerRuns(const AlsaPlaces& places);

// SDL's audio drivers, in SDL's order, as a driver list for SDL's
// SDL_AUDIODRIVER hint: the ones SDL tries when no driver is named, ALSA left
// out unless withAlsa, sndio unless withAlsa or withSndioServer. Empty when
// none is left.
std::string audioDriverList(const std::vector<std::string>& sdlDrivers, bool withAlsa,
                            bool withSndioServer);

class SdlBell {
 public:
  explicit SdlBell(AlsaPlaces alsa = AlsaPlaces::ofThisMachine());
  ~SdlBell();
  SdlBell(const SdlBell&) = delete;
  SdlBell& operator=(const SdlBell&) = delete;

  // Starts the tone; false when there is no audio to play it on.
  bool ring();
  // Closes the audio device; a later bell opens it again.
  void close();
  // The bytes of tone waiting to be played; 0 with no device open.
  std::uint32_t queuedBytes() const;

 private:
  bool openDevice();
  bool chooseDrivers();

  AlsaPlaces alsa_;
  std::vector<std::int16_t> tone_;
  std::uint32_t device_ = 0;
  bool unavailable_ = false;
};

}  // namespace vortell
