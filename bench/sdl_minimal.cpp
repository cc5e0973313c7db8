// The least a program with a window can do: start SDL's video, open a 640 by
// 480 window with a software surface (no acceleration probed), show one
// black frame, close it and stop. The yardstick for the program's start in a
// window and for a whole headless run. When the frame is drawn and about to
// be shown it writes one line to standard output (bench/first_frame.py waits
// for it, as it waits for the program's first prompt snapshot).
#include <SDL.h>
#include <unistd.h>

int main(int /*argc*/, char* /*argv*/[]) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("Vortell", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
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
