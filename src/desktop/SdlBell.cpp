#include "desktop/SdlBell.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>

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

namespace {

bool isSocket(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::is_socket(file, error);
}

// The value of an environment variable, empty when it is not set.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

SoundPlaces SoundPlaces::ofThisMachine() {
  SoundPlaces places;
  places.configurations.emplace_back("/etc/asound.conf");
  if (const std::string home = environment("HOME"); !home.empty()) {
    places.configurations.push_back(std::filesystem::path(home) / ".asoundrc");
  }
  const std::string runtime = environment("XDG_RUNTIME_DIR");
  const std::string pulseRuntime = environment("PULSE_RUNTIME_PATH");
  if (!pulseRuntime.empty()) {
    places.pulseSockets.push_back(std::filesystem::path(pulseRuntime) / "native");
  }
  if (!runtime.empty()) {
    places.pulseSockets.push_back(std::filesystem::path(runtime) / "pulse" / "native");
  }
  places.pulseSockets.emplace_back("/run/pulse/native");  // the system-wide server
  // Without XDG_RUNTIME_DIR the server's folder is named by a link in the
  // user's configuration (<machine id>-runtime).
  if (const std::string home = environment("HOME"); runtime.empty() && !home.empty()) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(home) / ".config" / "pulse";
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().filename().native().ends_with("-runtime")) {
        places.pulseSockets.push_back(entry.path() / "native");
      }
    }
  }
  const std::string pipewireRuntime = environment("PIPEWIRE_RUNTIME_DIR");
  for (const std::string& folder : {pipewireRuntime, runtime}) {
    if (!folder.empty()) {
      places.pipewireSockets.push_back(std::filesystem::path(folder) / "pipewire-0");
    }
  }
  places.pulseServerNamed = !environment("PULSE_SERVER").empty();
  places.pipewireServerNamed = !environment("PIPEWIRE_REMOTE").empty();
  return places;
}

bool alsaCanPlay(const SoundPlaces& places) {
  std::error_code error;
  const auto exists = [&error](const std::filesystem::path& file) {
    return std::filesystem::exists(file, error);
  };
  return std::ranges::any_of(places.configurations, exists) ||
         anyEntry(places.devices, [](const std::filesystem::directory_entry& entry) {
           return isPlaybackNode(entry.path().filename().native());
         });
}

bool sndioServerRuns(const SoundPlaces& places) {
  return anyEntry(places.sndioSockets, [](const std::filesystem::directory_entry& entry) {
    std::error_code error;
    return entry.is_socket(error);
  });
}

SoundServices SoundServices::at(const SoundPlaces& places) {
  std::error_code error;
  SoundServices found;
  found.alsa = alsaCanPlay(places);
  found.sndioServer = sndioServerRuns(places);
  found.pulse = places.pulseServerNamed || std::ranges::any_of(places.pulseSockets, isSocket);
  found.pipewire =
      places.pipewireServerNamed || std::ranges::any_of(places.pipewireSockets, isSocket);
  found.oss = std::filesystem::exists(places.ossDevice, error);
  return found;
}

std::string audioDriverList(const std::vector<std::string>& sdlDrivers,
                            const SoundServices& found) {
  const auto nothingFor = [&found](std::string_view driver) {
    return (driver == "alsa" && !found.alsa) ||
           (driver == "sndio" && !found.alsa && !found.sndioServer) ||
           (driver == "pulseaudio" && !found.pulse) || (driver == "pipewire" && !found.pipewire) ||
           (driver == "dsp" && !found.oss);
  };
  std::string list;
  for (const std::string& driver : sdlDrivers) {
    if (onlyWhenNamed(driver) || nothingFor(driver)) {
      continue;
    }
    if (!list.empty()) {
      list += ',';
    }
    list += driver;
  }
  return list;
}

SdlBell::SdlBell(SoundPlaces places, std::function<void(int)> unheard)
    : places_(std::move(places)), bell_(*this, std::move(unheard)) {
  const int samples = kBellRate * kBellMilliseconds / 1000;
  const int halfPeriod = kBellRate / kBellHertz / 2;
  tone_.resize(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    tone_[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? kBellLevel : -kBellLevel;
  }
}

// The device is closed while everything it plays is still here.
SdlBell::~SdlBell() { bell_.close(); }

void SdlBell::startThread(std::function<void()> work) {
  threadWork_ = std::move(work);
  thread_ = SDL_CreateThread(
      [](void* bell) {
        static_cast<SdlBell*>(bell)->threadWork_();
        return 0;
      },
      "vortell-bell", this);
  if (thread_ == nullptr) {
    threadWork_();  // no thread to be had: the opening runs here
  }
}

void SdlBell::waitForThread() {
  if (thread_ != nullptr) {
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
  }
}

void SdlBell::closeDevice() {
  if (device_ != 0) {
    const SoundLibrariesQuiet quiet;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
}

bool SdlBell::chooseDrivers() {
  if (drivers_ == Drivers::Unchosen) {
    drivers_ = Drivers::Chosen;
    if (SDL_getenv("SDL_AUDIODRIVER") == nullptr) {  // else the user's choice, as SDL takes it
      std::vector<std::string> drivers;
      drivers.reserve(static_cast<std::size_t>(std::max(0, SDL_GetNumAudioDrivers())));
      for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        drivers.emplace_back(SDL_GetAudioDriver(i));
      }
      const std::string list = audioDriverList(drivers, SoundServices::at(places_));
      if (list.empty() || SDL_SetHint(SDL_HINT_AUDIODRIVER, list.c_str()) != SDL_TRUE) {
        drivers_ = Drivers::None;
      }
    }
  }
  return drivers_ == Drivers::Chosen;
}

bool SdlBell::openDevice() {
  const SoundLibrariesQuiet quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kBellRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  // A short buffer: closing the device waits for the one being played.
  wanted.samples = 256;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SdlBell::startTone() {
  SDL_ClearQueuedAudio(device_);
  return SDL_QueueAudio(device_, tone_.data(),
                        static_cast<Uint32>(tone_.size() * sizeof(tone_[0]))) == 0;
}

// The drivers are chosen here, on the owner's thread: SDL's hints are not
// to be changed from two threads.
bool SdlBell::ring() { return chooseDrivers() && bell_.ring(); }

std::uint32_t SdlBell::queuedBytes() {
  return bell_.isOpen() ? SDL_GetQueuedAudioSize(device_) : 0;
}

}  // namespace vortell
