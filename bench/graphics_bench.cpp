// How fast the graphics screen fills: a filled box against a plain memset of
// the same rows, a full-screen clear, and a weft picture's worth of small
// boxes, all on the fake platform so that only the drawing is measured.

#include <benchmark/benchmark.h>

#include <cstring>

#include "services/GraphicsScreen.h"
#include "support/FakePlatform.h"

namespace {

using vortell::GraphicsScreen;
using vortell::Point;
using vortell::ShapeKind;

// A square box of the given side, corners inside the screen.
void BM_FilledBox(benchmark::State& state) {
  vortell::test::FakePlatform platform;
  GraphicsScreen screen(platform);
  screen.select();
  const auto side = static_cast<float>(state.range(0));
  std::int16_t color = 1;
  for (auto _ : state) {
    screen.draw({10, 10}, {10 + side - 1, 10 + side - 1}, color, vortell::kSolidLine,
                ShapeKind::FilledBox);
    color = static_cast<std::int16_t>(color % 15 + 1);
    benchmark::DoNotOptimize(screen.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_FilledBox)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Arg(460);

// The same rows written with memset: the floor a filled box can reach.
void BM_MemsetSameArea(benchmark::State& state) {
  vortell::Framebuffer pixels{};
  const auto side = static_cast<std::size_t>(state.range(0));
  int color = 1;
  for (auto _ : state) {
    for (std::size_t y = 10; y < 10 + side; ++y) {
      std::memset(pixels.data() + y * vortell::kScreenWidth + 10, color, side);
    }
    color = color % 15 + 1;
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_MemsetSameArea)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Arg(460);

void BM_FullScreenClear(benchmark::State& state) {
  vortell::test::FakePlatform platform;
  GraphicsScreen screen(platform);
  screen.select();
  for (auto _ : state) {
    screen.clear();
    benchmark::DoNotOptimize(screen.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * vortell::kScreenWidth * vortell::kScreenHeight);
}
BENCHMARK(BM_FullScreenClear);

// 10,000 pieces of weft, 6 by 2 pixels each, laid row after row as the
// picture lays them.
void BM_TenThousandSmallBoxes(benchmark::State& state) {
  vortell::test::FakePlatform platform;
  GraphicsScreen screen(platform);
  screen.select();
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      const auto x = static_cast<float>(300 + (i % 50) * 6);
      const auto y = static_cast<float>(30 + (i / 50) % 200 * 2);
      screen.draw(Point{x, y}, Point{x + 5.4F, y + 1.4F}, static_cast<std::int16_t>(i % 15 + 1),
                  vortell::kSolidLine, ShapeKind::FilledBox);
    }
    benchmark::DoNotOptimize(screen.pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandSmallBoxes);

}  // namespace

BENCHMARK_MAIN();
