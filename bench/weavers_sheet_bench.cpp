// The cost of the weaver's sheet: the cutting list, its CSV and the whole
// PDF (by the desktop's cairo writer and by the web page's plain writer), for
// the worked example (256 strips of 3 segments) and the dense design (6247
// strips of 60 segments), from a plan whose picture is drawn.
#include <benchmark/benchmark.h>

#include <string>

#include "desktop/cairo/PdfPageWriter.h"
#include "documents/PlainPdfPageWriter.h"
#include "plan/StripPlan.h"
#include "plan/WeftPicture.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "sheet/CuttingList.h"
#include "sheet/CuttingListCsv.h"
#include "sheet/WeaversSheet.h"
#include "support/DenseDesign.h"
#include "support/ExampleDesign.h"
#include "support/FakePlatform.h"

namespace vortell {
namespace {

// Member order matters: screen is built from platform and console from both, so they must be
// declared in this order. Being built before the timed loops, the whole object costs the
// measurements nothing.
struct PlannedRug {
  RugDesign design;
  StripPlan plan;
  test::FakePlatform platform;
  GraphicsScreen screen{platform};
  Console console{screen, platform};

  // The design must be one that planStrips accepts, because its optional result is dereferenced
  // unchecked. The picture is drawn from the stored plan itself, not a copy, so the benchmarks see
  // the plan as drawing leaves it.
  explicit PlannedRug(const RugDesign& rug) : design(rug), plan(*planStrips(rug)) {
    screen.select();
    drawWeftPicture(design, plan, console, screen);
  }
};

void cuttingList(benchmark::State& state, const RugDesign& design) {
  const PlannedRug rug(design);
  for (auto _ : state) {
    const CuttingList list = cuttingListOf(rug.design, rug.plan);
    // Handing over the pointer keeps the compiler from dropping a list that nothing else reads.
    benchmark::DoNotOptimize(list.stripLengths.data());
  }
}

// Each pass builds the cutting list again before writing it as text, so the cost of the text alone
// is this time less that of cuttingList for the same design.
void csv(benchmark::State& state, const RugDesign& design) {
  const PlannedRug rug(design);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = cuttingListCsv(cuttingListOf(rug.design, rug.plan));
    // Overwritten, not summed: after two passes the counter still gives the size of one text.
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// makeWriter is used on every pass. If a temporary is made to bind it, that lives until the call
// to sheet returns, which covers the loop.
void sheet(benchmark::State& state, const RugDesign& design, Paper paper,
           const PageWriterMaker& makeWriter = makePdfPageWriter) {
  const PlannedRug rug(design);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // The pixels come from the picture drawn in the constructor, so only the document is timed.
    const std::string pdf =
        weaversSheet(rug.design, rug.plan, rug.screen.pixels(), SheetOptions{.paper = paper},
                     makeWriter, SheetOrigin{"vortell.txt", 0});
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ExampleCuttingList(benchmark::State& state) { cuttingList(state, test::exampleDesign()); }
void BM_DenseCuttingList(benchmark::State& state) { cuttingList(state, test::denseDesign()); }
void BM_ExampleCsv(benchmark::State& state) { csv(state, test::exampleDesign()); }
void BM_DenseCsv(benchmark::State& state) { csv(state, test::denseDesign()); }
void BM_ExampleSheetA4(benchmark::State& state) { sheet(state, test::exampleDesign(), Paper::A4); }
void BM_DenseSheetA4(benchmark::State& state) { sheet(state, test::denseDesign(), Paper::A4); }
void BM_DenseSheetLetter(benchmark::State& state) {
  sheet(state, test::denseDesign(), Paper::Letter);
}
void BM_ExamplePlainSheetA4(benchmark::State& state) {
  sheet(state, test::exampleDesign(), Paper::A4, makePlainPdfPageWriter);
}
void BM_DensePlainSheetA4(benchmark::State& state) {
  sheet(state, test::denseDesign(), Paper::A4, makePlainPdfPageWriter);
}

BENCHMARK(BM_ExampleCuttingList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DenseCuttingList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExampleCsv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DenseCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExampleSheetA4)->Unit(benchmark::kMillisecond);
// Iterations(2) fixes the count at two passes instead of letting the library choose one, which
// bounds the run but averages over just two.
BENCHMARK(BM_DenseSheetA4)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DenseSheetLetter)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExamplePlainSheetA4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensePlainSheetA4)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace vortell

BENCHMARK_MAIN();
