// The cost of the weft picture: the strip schedule and the whole picture of
// the worked example and of a large rug, per box of weft, against filling
// the same pixels with memset.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "design/RugDesign.h"
#include "plan/RugViewport.h"
#include "plan/SegmentList.h"
#include "plan/StripPlan.h"
#include "plan/WeftLayout.h"
#include "plan/WeftPicture.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "support/DenseDesign.h"
#include "support/ExampleDesign.h"
#include "support/FakePlatform.h"

namespace vortell {
namespace {

// The example design with its increment of 0.2 % draws 481 picks with six
// halved segments.
using test::exampleDesign;

// 600 inches long at 40 picks per inch (24000 picks), 40 inches wide, 60
// segments of 1.5 and 2 %.
using test::denseDesign;

struct Screen {
  test::FakePlatform platform;
  GraphicsScreen screen{platform};
  Console console{screen, platform};
  Screen() { screen.select(); }
};

// The pixel rectangles of a design's boxes, clipped to the screen, as the
// picture fills them.
struct PixelBox {
  int left, top, right, bottom;
  std::uint8_t color;
};

struct BoxCollector {
  RugViewport viewport;
  std::vector<PixelBox> boxes;
  void fillBox(float x1, float y1, float x2, float y2, float color) {
    const Point a = viewport.map(x1, y1);
    const Point b = viewport.map(x2, y2);
    const auto whole = [](float v) { return static_cast<int>(std::nearbyint(v)); };
    PixelBox box{std::min(whole(a.x), whole(b.x)), std::min(whole(a.y), whole(b.y)),
                 std::max(whole(a.x), whole(b.x)), std::max(whole(a.y), whole(b.y)),
                 static_cast<std::uint8_t>(whole(color))};
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    box.right = std::min(box.right, kScreenWidth - 1);
    box.bottom = std::min(box.bottom, kScreenHeight - 1);
    if (box.left <= box.right && box.top <= box.bottom) boxes.push_back(box);
  }
};

std::vector<PixelBox> boxesOf(const RugDesign& design) {
  Screen s;
  StripPlan plan = *planStrips(design);
  SegmentList list = segmentListOf(design);
  const float longest =
      design.increment != 0 ? *findLongestStrip(design, plan) : plan.firstStripLength;
  fitSegments(list, longest, design.width);
  const WeftGeometry rug = weftGeometry(design, plan);
  BoxCollector collector{RugViewport(s.screen, rug.bottomEdge), {}};
  layWeft(rug, list, collector);
  return collector.boxes;
}

void reportBoxes(benchmark::State& state, std::size_t boxes, std::int64_t pixels) {
  const auto n = static_cast<double>(boxes);
  state.counters["boxes"] = n;
  state.counters["pixels"] = static_cast<double>(pixels);
  state.counters["boxes/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_box"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::int64_t areaOf(const std::vector<PixelBox>& boxes) {
  std::int64_t area = 0;
  for (const PixelBox& b : boxes) {
    area += static_cast<std::int64_t>(b.right - b.left + 1) * (b.bottom - b.top + 1);
  }
  return area;
}

// The schedule is made once, as the program makes it before the picture
// (BM_ExampleStripPlan measures it); each picture starts from a copy.
void picture(benchmark::State& state, const RugDesign& design) {
  const std::vector<PixelBox> boxes = boxesOf(design);
  const StripPlan planned = *planStrips(design);
  Screen s;
  for (auto _ : state) {
    StripPlan plan = planned;
    drawWeftPicture(design, plan, s.console, s.screen);
    benchmark::DoNotOptimize(s.screen.pixels().data());
    benchmark::DoNotOptimize(plan);
  }
  reportBoxes(state, boxes.size(), areaOf(boxes));
}

// The same boxes filled row by row with memset into a plain framebuffer:
// the floor under the picture's cost.
void memsetSameBoxes(benchmark::State& state, const RugDesign& design) {
  const std::vector<PixelBox> boxes = boxesOf(design);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  for (auto _ : state) {
    std::memset(pixels.data(), 0, pixels.size());
    for (const PixelBox& b : boxes) {
      for (int y = b.top; y <= b.bottom; ++y) {
        std::memset(pixels.data() + static_cast<std::size_t>(y) * kScreenWidth + b.left, b.color,
                    static_cast<std::size_t>(b.right - b.left + 1));
      }
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  reportBoxes(state, boxes.size(), areaOf(boxes));
}

void BM_ExamplePicture(benchmark::State& state) { picture(state, exampleDesign()); }
void BM_ExampleMemset(benchmark::State& state) { memsetSameBoxes(state, exampleDesign()); }
void BM_LargePicture(benchmark::State& state) { picture(state, denseDesign()); }
void BM_LargeMemset(benchmark::State& state) { memsetSameBoxes(state, denseDesign()); }

void BM_ExampleStripPlan(benchmark::State& state) {
  const RugDesign design = exampleDesign();
  for (auto _ : state) {
    StripPlan plan = *planStrips(design);
    benchmark::DoNotOptimize(plan);
  }
}

// The fixed part of every picture besides the schedule: the clear and the
// outline.
void BM_ClearAndOutline(benchmark::State& state) {
  Screen s;
  RugViewport viewport(s.screen, 78);
  for (auto _ : state) {
    s.console.clear();
    viewport.drawLine(200, 30, 230, 30);
    viewport.drawLine(230, 30, 230, 78);
    viewport.drawLine(230, 78, 200, 78);
    viewport.drawLine(200, 78, 200, 30);
    benchmark::DoNotOptimize(s.screen.pixels().data());
  }
}

// The layout alone, every piece handed to a sink that only counts them.
struct CountingSink {
  std::int64_t boxes = 0;
  void fillBox(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, float /*color*/) { ++boxes; }
};

void layoutAlone(benchmark::State& state, const RugDesign& design) {
  const StripPlan plan = *planStrips(design);
  SegmentList list = segmentListOf(design);
  fitSegments(list, design.increment != 0 ? *findLongestStrip(design, plan) : plan.firstStripLength,
              design.width);
  const WeftGeometry rug = weftGeometry(design, plan);
  for (auto _ : state) {
    CountingSink sink;
    benchmark::DoNotOptimize(layWeft(rug, list, sink));
    benchmark::DoNotOptimize(sink.boxes);
  }
}
void BM_ExampleLayout(benchmark::State& state) { layoutAlone(state, exampleDesign()); }
void BM_LargeLayout(benchmark::State& state) { layoutAlone(state, denseDesign()); }

BENCHMARK(BM_ExampleLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExampleStripPlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearAndOutline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExamplePicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExampleMemset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeMemset)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vortell

BENCHMARK_MAIN();
