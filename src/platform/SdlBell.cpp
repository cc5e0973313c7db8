/*
 * Builds the tone once in the constructor, then queues it on an SDL device that ring() opens on
 * demand and close() gives back together with the audio subsystem.
 */
#include "platform/SdlBell.h"

#include <SDL.h>

namespace vortell {

SdlBell::SdlBell() {
  const int samples = kBellRate * kBellMilliseconds / 1000;
  // 48000 / 800 / 2 gives 30 samples per half wave, so the 7200 samples hold 120 full waves.
  const int halfPeriod = kBellRate / kBellHertz / 2;
  tone_.resize(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    tone_[static_cast<std::size_t>(i)] = (i / halfPeriod) % 2 == 0 ? kBellLevel : -kBellLevel;
  }
}

SdlBell::~SdlBell() { close(); }

void SdlBell::close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
}

bool SdlBell::openDevice() {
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
  // SDL opens a device paused; without this the queued tone would never sound.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool SdlBell::ring() {
  if (device_ == 0) {
    if (unavailable_ || !openDevice()) {
      // close() leaves this set, so after one failed opening no later bell tries again.
      unavailable_ = true;
      return false;
    }
  }
  SDL_ClearQueuedAudio(device_);
  return SDL_QueueAudio(device_, tone_.data(),
                        static_cast<Uint32>(tone_.size() * sizeof(tone_[0]))) == 0;
}

}  // namespace vortell
