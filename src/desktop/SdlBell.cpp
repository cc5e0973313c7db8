/*
 * Plays a square wave, computed once in the constructor, by queueing it on an SDL audio device.
 * The first ring() runs openDevice(), which picks drivers through chooseDrivers(), starts SDL's
 * audio subsystem and opens the device; later bells reuse it until close(). A device_ of 0 means
 * that none is open. A failed opening sets unavailable_, which close() does not clear, so that
 * object does not try again.
 */
#include "desktop/SdlBell.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace vortell {
namespace {

// Drivers that SDL uses only when they are named.
bool onlyWhenNamed(std::string_view driver) { return driver == "disk" || driver == "dummy"; }

// pcmC0D0p is a playback node and passes; pcmC0D0c, which records, and controlC0 do not.
bool isPlaybackNode(std::string_view name) {
  return name.size() > 4 && name.starts_with("pcmC") && name.ends_with('p');
}

// Whether some entry of the folder is one that wanted; false for a folder
// that cannot be read.
template <class Wanted>
bool anyEntry(const std::filesystem::path& folder, Wanted wanted) {
  std::error_code error;
  const std::filesystem::directory_iterator entries(folder, error);
  return !error && std::any_of(begin(entries), end(entries), wanted);
}

// While it lives, standard error goes nowhere: the sound libraries SDL
// loads write their complaints there (PulseAudio's about a HOME it cannot
// use, ALSA's about cards it cannot open), and none of them is the
// weaver's business. The program itself writes nothing meanwhile.
class SoundLibrariesQuiet {
 public:
  SoundLibrariesQuiet() : kept_(::dup(STDERR_FILENO)) {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Without a saved copy standard error could not be brought back, so it is then left as it is.
    if (kept_ >= 0 && nowhere >= 0) {
      ::dup2(nowhere, STDERR_FILENO);
    }
    if (nowhere >= 0) {
      ::close(nowhere);
    }
  }
  ~SoundLibrariesQuiet() {
    if (kept_ >= 0) {
      ::dup2(kept_, STDERR_FILENO);
      ::close(kept_);
    }
  }
  // A copy would restore and close the same descriptor a second time.
  SoundLibrariesQuiet(const SoundLibrariesQuiet&) = delete;
  SoundLibrariesQuiet& operator=(const SoundLibrariesQuiet&) = delete;
  SoundLibrariesQuiet(SoundLibrariesQuiet&&) = delete;
  SoundLibrariesQuiet& operator=(SoundLibrariesQuiet&&) = delete;

 private:
  int kept_;
};

}  // namespace

AlsaPlaces AlsaPlaces::ofThisMachine() {
  AlsaPlaces places;
  places.configurations.emplace_back("/etc/asound.conf");
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    places.configurations.push_back(std::filesystem::path(home) / ".asoundrc");
  }
  return places;
}

bool alsaCanPlay(const AlsaPlaces& places) {
  // A file that cannot be examined counts as missing: given an error code, exists() returns false
  // instead of throwing.
  std::error_code error;
  const auto exists = [&error](const std::filesystem::path& file) {
    return std::filesystem::exists(file, error);
  };
  return std::ranges::any_of(places.configurations, exists) ||
         anyEntry(places.devices, [](const std::filesystem::directory_entry& entry) {
           return isPlaybackNode(entry.path().filename().native());
         });
}

bool sndioServerRuns(const AlsaPlaces& places) {
  return anyEntry(places.sndioSockets, [](const std::filesystem::directory_entry& entry) {
    std::error_code error;
    return entry.is_socket(error);
  });
}

std::string audioDriverList(const std::vector<std::string>& sdlDrivers, bool withAlsa,
                            bool withSndioServer) {
  // For pulseaudio, alsa, sndio, disk and dummy with both flags false, the list is "pulseaudio";
  // with only withSndioServer true it is "pulseaudio,sndio".
  std::string list;
  for (const std::string& driver : sdlDrivers) {
    const bool left =
        (driver == "alsa" && !withAlsa) || (driver == "sndio" && !withAlsa && !withSndioServer);
    if (onlyWhenNamed(driver) || left) {
      continue;
    }
    if (!list.empty()) {
      list += ',';
    }
    list += driver;
  }
  return list;
}

SdlBell::SdlBell(AlsaPlaces alsa) : alsa_(std::move(alsa)) {
  // At 48000 samples a second, 150 ms makes 7200 samples, and 800 Hz a half period of 30: samples
  // 0 to 29 are high, 30 to 59 low, and so on.
  const int samples = kBellRate * kBellMilliseconds / 1000;
  const int halfPeriod = kBellRate / kBellHertz / 2;
  tone_.resize(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    tone_[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? kBellLevel : -kBellLevel;
  }
}

SdlBell::~SdlBell() { close(); }

void SdlBell::close() {
  if (device_ != 0) {
    const SoundLibrariesQuiet quiet;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
}

bool SdlBell::chooseDrivers() {
  if (SDL_getenv("SDL_AUDIODRIVER") != nullptr) {
    return true;  // the user's choice, as SDL takes it
  }
  std::vector<std::string> drivers;
  drivers.reserve(static_cast<std::size_t>(std::max(0, SDL_GetNumAudioDrivers())));
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    drivers.emplace_back(SDL_GetAudioDriver(i));
  }
  const std::string list = audioDriverList(drivers, alsaCanPlay(alsa_), sndioServerRuns(alsa_));
  // SDL reads the hint when its audio subsystem starts, so it must be set before
  // SDL_InitSubSystem(). With no driver left the result is false, and the subsystem is not
  // started.
  return !list.empty() && SDL_SetHint(SDL_HINT_AUDIODRIVER, list.c_str()) == SDL_TRUE;
}

bool SdlBell::openDevice() {
  const SoundLibrariesQuiet quiet;
  if (!chooseDrivers() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kBellRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  // A short buffer: closing the device waits for the one being played.
  wanted.samples = 256;
  // No callback is given, so the tone can be queued; no changes are allowed, so SDL converts from
  // the wanted format where the device differs.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    // Balances the start above, since close() does nothing while device_ is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused; unpaused once here, it plays whatever is queued later.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SdlBell::ring() {
  if (device_ == 0) {
    if (unavailable_ || !openDevice()) {
      unavailable_ = true;
      return false;
    }
  }
  SDL_ClearQueuedAudio(device_);
  // The length is in bytes, 14400 for 7200 samples of two bytes. SDL copies them and returns
  // without waiting for the sound.
  return SDL_QueueAudio(device_, tone_.data(),
                        static_cast<Uint32>(tone_.size() * sizeof(tone_[0]))) == 0;
}

std::uint32_t SdlBell::queuedBytes() const {
  return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_);
}

}  // namespace vortell
