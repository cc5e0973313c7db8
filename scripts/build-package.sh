#!/usr/bin/env bash
# Builds the Debian package of Vortell, build/package/vortell_<version>_<arch>.deb,
# with dpkg-buildpackage from a copy of the sources (the package build writes
# beside its source folder, so the copy keeps that inside build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" package

# The package's version is the program's.
program_version=$(sed -n 's/^project(Vortell VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
package_version=$(cd "$root" && dpkg-parsechangelog -S Version)
if [[ "$program_version" != "$package_version" ]]; then
  echo "debian/changelog says $package_version, CMakeLists.txt $program_version" >&2
  exit 1
fi

out="$root/build/package"
rm -rf "$out"
mkdir -p "$out/vortell-$package_version"
tar -C "$root" --exclude=./build --exclude=./.git --exclude=./tests/web/node_modules -cf - . |
  tar -C "$out/vortell-$package_version" -xf -
if ! (cd "$out/vortell-$package_version" &&
      DEB_BUILD_OPTIONS="parallel=${VORTELL_JOBS:-$(nproc)} noautodbgsym" \
        dpkg-buildpackage -b -us -uc) >"$out/build.log" 2>&1; then
  tail -40 "$out/build.log" >&2
  echo "The package build failed; its whole log is $out/build.log" >&2
  exit 1
fi
rm -rf "$out/vortell-$package_version"
ls "$out"/vortell_*.deb
