// A whole present of the picture in a real window, scaled 1 and 2 times, two
// ways: the way the program does it (its SdlWindow converting the
// framebuffer into the window's software surface, scaled, and putting that
// on the screen), and through an SDL renderer of the name given (a streaming
// texture of 640 by 480 filled from the framebuffer, stretched by the
// renderer to the window). It needs a display: run it under an X server,
// e.g. `xvfb-run -s "-screen 0 1280x1024x24" build/bench/bench/scaled_present_bench`.
// Without one every case is skipped.
//
// A renderer that is not the software one opens a GL context: its opening
// costs what the window's start does not pay (see first_frame.py); this
// benchmark times only the presents once it is open.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/SdlWindow.h"
#include "platform/Palette.h"

namespace vortell {
namespace {

Framebuffer stripedPicture() {
  Framebuffer pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>(i / 97 % 16);
  }
  return pixels;
}

bool haveDisplay(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display");
    return false;
  }
  return true;
}

void BM_SurfacePresent(benchmark::State& state) {
  if (!haveDisplay(state)) {
    return;
  }
  const auto scale = static_cast<int>(state.range(0));
  const Framebuffer pixels = stripedPicture();
  {
    const auto window = SdlWindow::open(pixels);
    if (window == nullptr) {
      state.SkipWithError("no window");
      return;
    }
    SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), kScreenWidth * scale,
                      kScreenHeight * scale);
    for (auto _ : state) {
      window->present();
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void rendererPresents(benchmark::State& state, const char* driver) {
  if (!haveDisplay(state)) {
    return;
  }
  const auto scale = static_cast<int>(state.range(0));
  const Framebuffer pixels = stripedPicture();
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
  SDL_Window* window = SDL_CreateWindow("present", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        kScreenWidth * scale, kScreenHeight * scale, 0);
  SDL_Renderer* renderer = window == nullptr ? nullptr : SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* texture = renderer == nullptr ? nullptr
                                             : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                 SDL_TEXTUREACCESS_STREAMING,
                                                                 kScreenWidth, kScreenHeight);
  SDL_RendererInfo info{};
  if (texture == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::string(info.name) != driver) {
    state.SkipWithError("no such renderer");
  } else {
    std::array<std::uint32_t, 16> colors{};
    for (std::size_t i = 0; i < colors.size(); ++i) {
      const Rgb c = StandardPalette[i];
      colors[i] =
          0xFF000000U | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }
    for (auto _ : state) {
      void* out = nullptr;
      int pitch = 0;
      SDL_LockTexture(texture, nullptr, &out, &pitch);
      for (int y = 0; y < kScreenHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(  // NOLINT: texture rows are aligned
            static_cast<std::uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * pitch);
        const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) {
          row[x] = colors[source[x] & 0x0F];
        }
      }
      SDL_UnlockTexture(texture);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
  }
  if (texture != nullptr) {
    SDL_DestroyTexture(texture);
  }
  if (renderer != nullptr) {
    SDL_DestroyRenderer(renderer);
  }
  if (window != nullptr) {
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_RendererPresent_Software(benchmark::State& state) { rendererPresents(state, "software"); }
void BM_RendererPresent_OpenGL(benchmark::State& state) { rendererPresents(state, "opengl"); }

BENCHMARK(BM_SurfacePresent)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RendererPresent_Software)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_RendererPresent_OpenGL)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vortell

BENCHMARK_MAIN();
