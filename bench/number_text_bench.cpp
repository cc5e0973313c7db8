// How long one number takes to print and to read: the values and texts are
// those of a typical design file and summary (whole numbers, percentages,
// strip lengths with decimals, large and small values in exponent form).

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string_view>

#include "services/NumberText.h"

namespace {

using vortell::NumberText;

constexpr std::array<float, 8> kValues = {36.0F,       100.0F, 12.5F,       33.33F,
                                          1.0F / 3.0F, 0.001F, 12345678.0F, -123.456F};
constexpr std::array<std::string_view, 8> kTexts = {
    " 36 ", " 100 ", " 12.5 ", " 33.33 ", " .3333333 ", " .001 ", " 1.234568E+07 ", "-123.456 "};

void BM_Format(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberText::format(kValues[i]));
    i = (i + 1) % kValues.size();
  }
}
BENCHMARK(BM_Format);

void BM_Printed(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberText::printed(kValues[i]));
    i = (i + 1) % kValues.size();
  }
}
BENCHMARK(BM_Printed);

void BM_Scan(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberText::scan(kTexts[i]));
    i = (i + 1) % kTexts.size();
  }
}
BENCHMARK(BM_Scan);

// A keyboard entry with blanks inside and a suffix, and a radix form.
void BM_ScanUnusual(benchmark::State& state) {
  constexpr std::array<std::string_view, 2> kUnusual = {"  1 000.25 ! ", "&H7FFF"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberText::scan(kUnusual[i]));
    i ^= 1;
  }
}
BENCHMARK(BM_ScanUnusual);

}  // namespace

BENCHMARK_MAIN();
