// Drawing through the desktop back end: 10,000 small filled boxes, the size
// of the pieces of a weft picture, each shown as soon as it is drawn. With
// SDL's dummy video driver the window does the real work of presenting
// (palette conversion, texture upload, scaling); against the fake platform,
// which presents nothing, the difference is what presenting costs the
// drawing. It must stay well inside a factor of two.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "desktop/SdlPlatform.h"
#include "desktop/SdlWindow.h"
#include "services/GraphicsScreen.h"
#include "support/FakePlatform.h"

namespace vortell {
namespace {

constexpr int kBoxes = 10'000;

void drawBoxes(GraphicsScreen& screen) {
  for (int i = 0; i < kBoxes; ++i) {
    const float x = static_cast<float>((i * 7) % 600);
    const float y = static_cast<float>((i / 86) % 460);
    screen.draw({x, y}, {x + 6, y + 3}, static_cast<std::int16_t>(1 + i % 15), kSolidLine,
                ShapeKind::FilledBox);
  }
}

void BM_BoxesOnTheFakePlatform(benchmark::State& state) {
  test::FakePlatform platform;
  GraphicsScreen screen(platform);
  screen.select();
  for (auto _ : state) {
    drawBoxes(screen);
    benchmark::DoNotOptimize(screen.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_BoxesOnTheFakePlatform)->Unit(benchmark::kMillisecond);

void BM_BoxesInTheSdlWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int null = open("/dev/null", O_RDWR);
  {
    SdlPlatform platform({null, null});
    GraphicsScreen screen(platform);
    screen.select();
    for (auto _ : state) {
      drawBoxes(screen);
      benchmark::DoNotOptimize(screen.pixels().data());
    }
  }
  close(null);
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_BoxesInTheSdlWindow)->Unit(benchmark::kMillisecond);

// A whole present, as the first frame and an uncovered window take it, with
// the window at the scale of the argument: every pixel of the surface
// written once, then handed to SDL.
void BM_WholePresent(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const auto scale = static_cast<int>(state.range(0));
  Framebuffer pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<std::uint8_t>(i / 97 % 16);
  }
  const auto window = SdlWindow::open(pixels);
  if (window == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  SDL_SetWindowSize(SDL_GetWindowFromID(window->id()), kScreenWidth * scale, kScreenHeight * scale);
  for (auto _ : state) {
    window->present();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * scale * kScreenHeight * scale * 4);
}
BENCHMARK(BM_WholePresent)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vortell

BENCHMARK_MAIN();
