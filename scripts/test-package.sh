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

echo "-- the installed program"
mkdir "$work/sheet" "$work/pictures" "$work/home"
cp /usr/share/vortell/vortell.txt "$work/sheet/"
(cd "$work/sheet" && /usr/bin/vortell --sheet && pdfinfo vortell-sheet.pdf | grep -q '^Pages:')
echo "vortell --sheet wrote a PDF"
# The example planned headless by the desktop menu's launcher: ENTER on
# every screen, no save, no other run.
printf '\r\r\r\r\r\r\r\r\r1\r1\r' >"$work/keys"
HOME="$work/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORTELL_SNAPSHOTS="$work/pictures" \
  "$(sed -n 's/^Exec=//p' /usr/share/applications/vortell.desktop)" <"$work/keys" >/dev/null
pictures=$(ls "$work/pictures" | wc -l)
[[ "$pictures" -eq 11 && -f "$work/home/Vortell/vortell.txt" ]] || {
  echo "The headless run wrote $pictures pictures (11 expected)" >&2
  exit 1
}
echo "The launcher planned the example headless: $pictures screens"

echo "-- apt-get purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=600 vortell >/dev/null
listing >"$work/after"
if ! diff "$work/before" "$work/after"; then
  echo "The package left the files above behind (> added, < gone)" >&2
  exit 1
fi
echo "Nothing left behind."
