#!/usr/bin/env bash
# Installs the Debian packages Vortell needs that are missing.
#   deps.sh run    what building and running the program needs
#   deps.sh web    that, and what building the web page needs
#   deps.sh package  that, and what building and checking the Debian package needs
#   deps.sh test   all of these, and what the test suite needs
# As root the missing packages are installed with apt-get, which waits (up
# to ten minutes) for another package manager's lock; otherwise the exact
# install line is printed and the script fails. Any other argument is
# refused.
set -euo pipefail
what=${1:-run}
case "$what" in
  run | web | package | test) ;;
  *)
    echo "deps.sh: unknown argument '$what'; use run, web, package or test" >&2
    exit 2
    ;;
esac
if [[ $# -gt 1 ]]; then
  echo "deps.sh: one argument only: run, web, package or test" >&2
  exit 2
fi

# librsvg2-bin renders the icons from their SVG at build time.
run_packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev unifont libcairo2-dev fonts-dejavu-core
              fonts-urw-base35 librsvg2-bin)
# The Debian package: dpkg-buildpackage with debhelper (build-essential is
# what every package build assumes), and the checks of what it holds.
# The installed package's checks: its smoke test under autopkgtest, and the
# design file's type as the desktops' gio sees it, through xdg-mime.
package_packages=(build-essential debhelper lintian appstream desktop-file-utils autopkgtest
                  shared-mime-info xdg-utils libglib2.0-bin poppler-utils)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang-16 clang-tidy-16 libclang-rt-16-dev
               xvfb xdotool x11-apps desktop-file-utils clang-format git acl attr poppler-utils
               python3 time strace shellcheck libx11-dev libreoffice-calc-nogui)
web_packages=(emscripten nodejs node-terser chromium librsvg2-bin)
# npm comes with some builds of Node.js; Debian's own is a package of its own.
command -v npm >/dev/null || web_packages+=(npm)

wanted=("${run_packages[@]}")
if [[ "$what" == "web" || "$what" == "test" ]]; then
  wanted+=("${web_packages[@]}")
fi
if [[ "$what" == "package" || "$what" == "test" ]]; then
  wanted+=("${package_packages[@]}")
fi
if [[ "$what" == "test" ]]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Vortell needs these packages. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
