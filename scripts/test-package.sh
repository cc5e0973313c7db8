#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian (no error, no warning),
# the AppStream metainfo and the desktop entry it holds; then, as root,
# installs it with apt-get, makes a sheet and a headless plan of the example
# with the installed program and launcher, purges it and checks that no file
# is left behind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(bash "$root/scripts/build-package.sh")
echo "Built $deb"

echo "-- lintian"
said="$root/build/package/lintian.txt"
lintian_status=0
lintian --fail-on error,warning "$deb" >"$said" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$said" || true
if [[ $lintian_status -ne 0 ]]; then
  echo "lintian found errors or warnings" >&2
  exit 1
fi

# Every object of the program and of its PDF module compiled with the
# package's hardening flags (the fortified functions among them).
log="$root/build/package/build.log"
compiled=$(grep -cE '^cd .*obj-[^ ]*/src && /usr/bin/c\+\+ .* -c ' "$log" || true)
hardened=$(grep -E '^cd .*obj-[^ ]*/src && /usr/bin/c\+\+ .* -c ' "$log" |
  grep -c -- '-fstack-protector-strong .*-D_FORTIFY_SOURCE=2' || true)
if [[ "$compiled" -eq 0 || "$hardened" -ne "$compiled" ]]; then
  echo "$hardened of the $compiled compiled sources have the hardening flags" >&2
  exit 1
fi
echo "All $compiled sources compiled with the hardening flags"

contents="$root/build/package/contents"
rm -rf "$contents"
dpkg-deb -x "$deb" "$contents"
echo "-- appstreamcli validate, desktop-file-validate"
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$contents/usr/share/applications/vortell.desktop"
rm -rf "$contents"

if [[ $(id -u) -ne 0 ]]; then
  echo "Not root: the package is not installed here."
  exit 0
fi
if dpkg-query -W -f='${Status}' vortell 2>/dev/null | grep -q "install ok installed"; then
  echo "A vortell package is installed already; remove it first (apt-get purge vortell)." >&2
  exit 1
fi

# The system's files, names only; caches rewritten in place do not count.
listing() {
  find /usr /etc /opt /var/lib/dpkg/info -xdev 2>/dev/null | LC_ALL=C sort
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
listing >"$work/before"

echo "-- apt-get install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "$deb" >/dev/null
# A check that fails leaves the machine as it was.
purge() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=600 vortell >/dev/null
}
trap 'purge; rm -rf "$work"' EXIT

echo "-- the installed program"
mkdir "$work/sheet" "$work/pictures" "$work/home"
cp /usr/share/vortell/vortell.txt "$work/sheet/"
(cd "$work/sheet" && /usr/bin/vortell --sheet && pdfinfo vortell-sheet.pdf | grep -q '^Pages:')
echo "vortell --sheet wrote a PDF"
# The example planned headless by the desktop menu's launcher: ENTER on
# every screen, no save, no other run.
printf '\r\r\r\r\r\r\r\r\r1\r1\r' >"$work/keys"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/vortell.desktop)
launcher=${exec_line% %f}
[[ "$exec_line" == "$launcher %f" ]] || {
  echo "The desktop entry's Exec takes no file: $exec_line" >&2
  exit 1
}
HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORTELL_SNAPSHOTS="$work/pictures" \
  "$launcher" <"$work/keys" >/dev/null
pictures=$(find "$work/pictures" -name '*.png' | wc -l)
[[ "$pictures" -eq 11 && -f "$work/home/Vortell/vortell.txt" ]] || {
  echo "The headless run wrote $pictures pictures (11 expected)" >&2
  exit 1
}
echo "The launcher planned the example headless: $pictures screens"

echo "-- a design in another folder, as a file manager sees it and opens it"
mkdir "$work/elsewhere" "$work/home2"
# The example with its width written without blanks: a save writes it back
# in the program's own layout, the example's.
sed 's/^ 30 \r$/30\r/' /usr/share/vortell/vortell.txt >"$work/elsewhere/vortell.txt"
if cmp -s "$work/elsewhere/vortell.txt" /usr/share/vortell/vortell.txt; then
  echo "The changed design is the example" >&2
  exit 1
fi
type=$(XDG_CURRENT_DESKTOP=XFCE xdg-mime query filetype "$work/elsewhere/vortell.txt")
handler=$(XDG_CURRENT_DESKTOP=XFCE xdg-mime query default "$type")
[[ "$type" == text/x-vortell-design && "$handler" == vortell.desktop ]] || {
  echo "vortell.txt is of type '$type', opened by '$handler'" >&2
  exit 1
}
echo "vortell.txt is $type, opened by $handler"
# The entry's Exec with %f: ENTER on every screen, save, no other run.
printf '\r\r\r\r\r\r\r\r\r\r1\r' >"$work/keys"
(cd / && HOME="$work/home2" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$launcher" "$work/elsewhere/vortell.txt" <"$work/keys" >/dev/null)
cmp "$work/elsewhere/vortell.txt" /usr/share/vortell/vortell.txt
[[ ! -e "$work/home2/Vortell" ]]
echo "The entry's Exec planned and saved the design in its own folder"

if command -v autopkgtest >/dev/null; then
  echo "-- autopkgtest (debian/tests) with the null runner"
  # autopkgtest's own byte code, written at its first run, is none of the
  # package's leavings.
  PYTHONDONTWRITEBYTECODE=1 autopkgtest --quiet "$deb" "$root" -- null >"$work/autopkgtest.log" 2>&1 || {
    cat "$work/autopkgtest.log" >&2
    echo "autopkgtest failed" >&2
    exit 1
  }
  grep -E '^smoke ' "$work/autopkgtest.log"
fi

echo "-- apt-get purge"
purge
trap 'rm -rf "$work"' EXIT
listing >"$work/after"
if ! diff "$work/before" "$work/after"; then
  echo "The package left the files above behind (> added, < gone)" >&2
  exit 1
fi
echo "Nothing left behind."
