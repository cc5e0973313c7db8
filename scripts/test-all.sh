#!/usr/bin/env bash
# Builds Vortell and runs every test: the suite, the same suite with the
# extended intermediates computed in software, the service and plan tests
# built with a long double that is not the x87 format (as on processors
# without it), the Debian package built, checked, installed and removed, the
# web page in a browser, the suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# and a short run of each fuzz target when clang 16 is present.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" test
jobs=$(nproc)

build() {  # build <dir> <cmake options...>
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

echo "== The build"
build "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DVORTELL_BENCH=ON

echo "== Lint: the layout of the sources, and clang-tidy over them"
VORTELL_JOBS=$jobs bash "$root/scripts/lint.sh" "$root/build/test"

echo "== Tests"
ctest --test-dir "$root/build/test" --output-on-failure -j"$jobs"

echo "== Tests with the extended type in software"
build "$root/build/soft-wide" -DCMAKE_BUILD_TYPE=Debug -DVORTELL_SOFT_WIDE=ON
ctest --test-dir "$root/build/soft-wide" --output-on-failure -j"$jobs"

# long double as IEEE quad (as on ARM64 and in WebAssembly) and as double (as
# on macOS and Windows): the software type is chosen by itself. Only the
# service tests (the number text and the arithmetic among them) and the plan
# tests are built; they hold every formula.
for width in 128 64; do
  echo "== Service and plan tests with a $width-bit long double"
  dir="$root/build/long-double-$width"
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-mlong-double-$width" >/dev/null
  cmake --build "$dir" -j"$jobs" --target services_tests plan_tests
  "$dir/tests/services_tests" --gtest_brief=1
  "$dir/tests/plan_tests" --gtest_brief=1
done

echo "== The Debian package"
VORTELL_JOBS=$jobs bash "$root/scripts/test-package.sh"

echo "== The web page in a real browser"
VORTELL_JOBS=$jobs bash "$root/scripts/build-web.sh"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
# The driver's pinned version runs on Debian's own Node.js (18) and later.
VORTELL_BINARY="$root/build/test/src/vortell" \
  node --test --test-concurrency=1 "$root"/tests/web/*.test.js

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
build "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DVORTELL_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build/sanitize" --output-on-failure -j"$jobs"

if command -v clang++-16 >/dev/null; then
  echo "== Fuzzing, a short fixed time per target"
  # The libraries are instrumented for coverage too, so the fuzzer sees into them.
  fuzz_build="$root/build/fuzz"
  CC=clang-16 CXX=clang++-16 cmake -S "$root" -B "$fuzz_build" -DCMAKE_BUILD_TYPE=Debug \
    -DVORTELL_FUZZ=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  targets=()
  for target in "$root"/fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$target" .cpp)")
  done
  cmake --build "$fuzz_build" -j"$jobs" --target "${targets[@]}"
  for name in "${targets[@]}"; do
    corpus="$root/fuzz/corpus/$name"
    scratch="$fuzz_build/corpus-$name"
    mkdir -p "$scratch"
    echo "-- $name"
    corpora=("$scratch")
    if [[ -d "$corpus" ]]; then
      corpora+=("$corpus")
    fi
    "$fuzz_build/fuzz/$name" -max_total_time="${VORTELL_FUZZ_SECONDS:-20}" -timeout=10 \
      -print_final_stats=0 "${corpora[@]}"
  done
fi
echo "All tests passed."
