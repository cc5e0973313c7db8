// SdlBell sounds the bell as a short tone through SDL audio: an 800 Hz
// square wave for 150 ms. The audio device is opened at the first bell, on a
// thread of its own (see BackgroundBell), and kept; the first tone starts
// once it is open. The bell never waits for the device or for the tone to
// finish. A bell while the tone still sounds starts it again rather than
// adding to it.
//
// Unless the user names SDL's audio driver (SDL_AUDIODRIVER), the bell tries
// SDL's drivers in SDL's own order but only those that have something to
// play on: PulseAudio where its server's socket is (or PULSE_SERVER names
// one), PipeWire likewise (PIPEWIRE_REMOTE), ALSA where there is a playback
// device or an ALSA configuration of the user's or the system's (elsewhere
// ALSA would only print its errors and keep a device-watching thread that
// delays the program's end), sndio with ALSA or its server, OSS where
// /dev/dsp is. Drivers the bell does not know are tried. On a machine with
// none of them the bell opens nothing and loads no sound library: ring()
// says at once that there is no sound. Whatever the sound libraries write
// on standard error while the device is opened and closed (PulseAudio's
// complaints about an odd HOME among them) goes nowhere, the program's own
// writes meanwhile too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/BackgroundBell.h"
#include "platform/BellTone.h"

struct SDL_Thread;

namespace vortell {

inline constexpr int kBellRate = 48000;

// Where the sound drivers find something to play on: ALSA's device nodes
// and the configuration files that may name a device that has no node; the
// folder of the sndio server's sockets; the sockets of the PulseAudio and
// PipeWire servers, and whether the environment names a server of theirs;
// the OSS device.
struct SoundPlaces {
  std::filesystem::path devices = "/dev/snd";
  std::vector<std::filesystem::path> configurations;
  std::filesystem::path sndioSockets = "/tmp/sndio";
  std::vector<std::filesystem::path> pulseSockets;
  std::vector<std::filesystem::path> pipewireSockets;
  bool pulseServerNamed = false;
  bool pipewireServerNamed = false;
  std::filesystem::path ossDevice = "/dev/dsp";
  // The system's and the user's (under $HOME) ALSA configuration files, and
  // the servers' sockets where the environment (XDG_RUNTIME_DIR,
  // PULSE_RUNTIME_PATH, PIPEWIRE_RUNTIME_DIR), the user's PulseAudio
  // configuration and the system put them.
  static SoundPlaces ofThisMachine();
};

// True when places hold a playback device node (pcmC<card>D<device>p) or a
// configuration file.
bool alsaCanPlay(const SoundPlaces& places);

// True when places hold a socket of the sndio server.
bool sndioServerRuns(const SoundPlaces& places);

// What of the sound drivers' needs a machine has.
struct SoundServices {
  bool alsa = false;
  bool sndioServer = false;
  bool pulse = false;
  bool pipewire = false;
  bool oss = false;
  static SoundServices at(const SoundPlaces& places);
};

// SDL's audio drivers, in SDL's order, as a driver list for SDL's
// SDL_AUDIODRIVER hint: the ones SDL tries when no driver is named, less
// the known ones that found has nothing for (sndio counts with ALSA or its
// server). Empty when none is left.
std::string audioDriverList(const std::vector<std::string>& sdlDrivers, const SoundServices& found);

class SdlBell final : private BellSound {
 public:
  // unheard(n) is told, from the opening thread, of n bells rung while a
  // device was opened that then did not open.
  explicit SdlBell(SoundPlaces places = SoundPlaces::ofThisMachine(),
                   std::function<void(int)> unheard = {});
  ~SdlBell() override;
  SdlBell(const SdlBell&) = delete;
  SdlBell& operator=(const SdlBell&) = delete;
  SdlBell(SdlBell&&) = delete;
  SdlBell& operator=(SdlBell&&) = delete;

  // Starts the tone, or the opening of the device; false when there is no
  // audio to play it on.
  bool ring();
  // Waits until an opening under way has ended.
  void settle() { bell_.settle(); }
  // Closes the audio device; a later bell opens it again.
  void close() { bell_.close(); }
  // The bytes of tone waiting to be played; 0 with no device open.
  std::uint32_t queuedBytes();

 private:
  // SDL's own threads: SDL gives back what it kept for a thread (its
  // error text) only for a thread it made.
  void startThread(std::function<void()> work) override;
  void waitForThread() override;
  bool openDevice() override;
  bool startTone() override;
  void closeDevice() override;
  // Whether a driver is left to try, and SDL told which.
  bool chooseDrivers();

  SoundPlaces places_;
  std::vector<std::int16_t> tone_;
  std::uint32_t device_ = 0;
  std::function<void()> threadWork_;
  SDL_Thread* thread_ = nullptr;
  enum class Drivers { Unchosen, Chosen, None } drivers_ = Drivers::Unchosen;
  BackgroundBell bell_;
};

}  // namespace vortell
