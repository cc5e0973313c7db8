// The least a program with a window can do: start SDL's video, open and
// close a 640 by 480 window, stop. The yardstick for a whole headless run.
#include <SDL.h>

int main(int /*argc*/, char* /*argv*/[]) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("Vortell", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
  if (window != nullptr) {
    SDL_DestroyWindow(window);
  }
  SDL_Quit();
  return 0;
}
