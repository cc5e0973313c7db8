#!/usr/bin/env bash
# Checks the sources the way the project keeps them: shellcheck over the
# shell scripts, clang-format for the layout of every C++ file, clang-tidy 16 (the .clang-tidy checks) for the
# sources of src/ that the build compiles, their headers with them. Fails on
# any layout difference, on any warning or error clang-tidy reports, and on
# a file clang-tidy cannot run on (a missing compile command among them).
#   lint.sh [build dir with compile_commands.json]   (default build/test)
# VORTELL_JOBS files are checked at once (default: every processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
jobs=${VORTELL_JOBS:-$(nproc)}
cd "$root"
status=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  status=1
fi

# The shell scripts, with shellcheck: the commands, the package's smoke test
# and the desktop menu's launcher (a template the install fills in).
if ! shellcheck "$root"/scripts/*.sh "$root/debian/tests/smoke" "$root/data/vortell-desktop.in"; then
  status=1
fi

database="$build/compile_commands.json"
if [[ ! -f "$database" ]]; then
  echo "lint: no $database (configure the build first)" >&2
  exit 1
fi
# The sources of src/ that this build compiles; those of the other back end
# (the web page's, under emscripten) are named, not checked.
compiled=$(python3 -c '
import json, os, sys
print("\n".join(sorted({os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))})))' \
  "$database")
files=()
for file in $(git ls-files 'src/*.cpp'); do
  if grep -qxF "$root/$file" <<<"$compiled"; then
    files+=("$file")
  else
    echo "lint: $file is not compiled in $build, not checked"
  fi
done

# One clang-tidy per file, several at once; a file fails when clang-tidy
# ends with an error status or reports anything. Each report is printed
# whole, after the run, so reports of files checked at once do not mix.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export build reports
# Run by the shells xargs starts, through its exported definition.
# shellcheck disable=SC2317
check() {
  local file=$1 report
  report="$reports/$(tr / _ <<<"$file")"
  if ! clang-tidy-16 -p "$build" --quiet "$file" >"$report" 2>&1 ||
    grep -qE '(warning|error):' "$report"; then
    mv "$report" "$report.failed"
  fi
}
export -f check
# The file is the argument of the started shell, expanded there.
# shellcheck disable=SC2016
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} bash -c 'check "$1"' _ {}
for failed in "$reports"/*.failed; do
  [[ -e "$failed" ]] || continue
  grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$failed" || true
  status=1
done
if ((status == 0)); then
  echo "lint: ${#files[@]} sources clean"
fi
exit "$status"
