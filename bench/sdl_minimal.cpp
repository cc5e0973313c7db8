// The least a program with a window can do: start SDL's video, open a window
// with a software surface (no acceleration probed) as large as the
// program's own (640 by 480 at the largest whole-number scale that fits the
// desktop), show one black frame, close it and stop. The yardstick for the program's start in a
// window and for a whole headless run. When the frame is drawn and about to
// be shown it writes one line to standard output (bench/first_frame.py waits
// for it, as it waits for the program's first prompt snapshot).
#include <SDL.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The program's window scale: the largest whole number at which 640 by 480
// fits the desktop's usable area, at least 1.
int desktopScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    return std::max(1, std::min(usable.w / kWidth, usable.h / kHeight));
  }
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    return std::max(1, std::min(mode.w / kWidth, mode.h / kHeight));
  }
  return 1;
}

}  // namespace

int main(int /*argc*/, char* /*argv*/[]) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return 1;
  }
  const int scale = desktopScale();
  SDL_Window* window = SDL_CreateWindow("Vortell", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kWidth * scale, kHeight * scale, 0);
  int status = 1;
  if (window != nullptr) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface != nullptr && SDL_FillRect(surface, nullptr, 0) == 0) {
      static constexpr char kReady[] = "frame\n";
      const bool told = write(STDOUT_FILENO, kReady, sizeof kReady - 1) >= 0;
      status = told && SDL_UpdateWindowSurface(window) == 0 ? 0 : 1;
    }
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return status;
}
