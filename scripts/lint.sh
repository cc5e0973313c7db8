#!/usr/bin/env bash
# Checks the sources the way the project keeps them: clang-format for the
# layout of every C++ file, clang-tidy 16 (the .clang-tidy checks) for src/.
#   lint.sh [build dir with compile_commands.json]   (default build/test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
cd "$root"
status=0
if ! clang-format --dry-run --Werror $(git ls-files '*.cpp' '*.h'); then
  status=1
fi
for file in $(git ls-files 'src/*.cpp'); do
  if clang-tidy-16 -p "$build" --quiet "$file" 2>/dev/null | grep -A3 'warning:'; then
    status=1
  fi
done
exit "$status"
