// SdlWindow shows the 640 by 480 picture in a window of its own, titled
// "Vortell": opened at the largest whole-number scale that fits the desktop,
// resizable, the picture always in square pixels at a whole-number scale,
// centred with a black border, in the colours of StandardPalette.
//
// Drawing tells the window after every operation; presenting each time would
// cost a screen refresh per box, so the window presents at most once per
// display frame (1/60 s) and otherwise remembers that the picture is behind.
// Even reading the clock costs as much as drawing a small box, so the clock
// is read only every few changes. The owner presents whatever is behind
// before it waits for a key and before the window closes.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace vortell {

// The largest whole-number scale at which the picture fits an area of the
// given size; at least 1.
int largestScale(int areaWidth, int areaHeight);

class SdlWindow {
 public:
  // Opens the window showing pixels, which must outlive it; nothing when
  // SDL cannot provide a display.
  static std::unique_ptr<SdlWindow> open(const Framebuffer& pixels);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The pixels have changed: presents when a frame has passed since the last
  // present; returns whether it presented.
  bool changed();
  // Presents when the picture is behind and a frame has passed.
  void presentIfDue();
  // Presents when the picture is behind.
  void presentIfBehind();
  // Presents now (the window was uncovered or resized).
  void present();

  std::uint32_t id() const;

 private:
  using Clock = std::chrono::steady_clock;

  SdlWindow(const Framebuffer& pixels, SDL_Window* window, SDL_Renderer* renderer,
            SDL_Texture* texture);
  bool frameHasPassed() const;

  const Framebuffer& pixels_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  // What the texture holds: the pixels last presented, and their texture
  // form, so that a present converts and uploads only the rows that changed.
  Framebuffer shown_{};
  std::vector<std::uint32_t> converted_;
  bool textureFilled_ = false;
  bool behind_ = false;
  int changesUnchecked_ = 0;
  Clock::time_point lastPresent_{};
};

}  // namespace vortell
