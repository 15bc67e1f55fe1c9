#!/usr/bin/env bash
# The Debian package: its file list, lintian without errors, and the game
# unpacked from it into a scratch root reaching the home screen from another
# folder, with what its own build shows.
#   deb.sh PACKAGE.deb BUILT_EXE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
deb="$1"
built="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents.txt"
for want in /usr/games/pelmora /usr/share/applications/com.pelmora.match3.desktop \
  /usr/share/metainfo/com.pelmora.match3.metainfo.xml /usr/share/icons/hicolor/scalable/apps/pelmora.svg \
  /usr/share/icons/hicolor/48x48/apps/pelmora.png /usr/share/icons/hicolor/256x256/apps/pelmora.png \
  /usr/share/man/man6/pelmora.6.gz /usr/share/doc/pelmora/copyright /usr/share/doc/pelmora/changelog.gz \
  /usr/share/games/pelmora/Maps/1 /usr/share/games/pelmora/Maps/classic; do
  grep -qx "$want" "$work/contents.txt" || { echo "the package lacks $want"; exit 1; }
done
depends="$(dpkg-deb --field "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 fonts-quicksand; do
  grep -q "$lib" <<<"$depends" || { echo "the package does not depend on $lib: $depends"; exit 1; }
done
echo "package: $(wc -l <"$work/contents.txt") entries; Depends: $depends"

if command -v lintian >/dev/null; then
  lintian --fail-on error --info "$deb" | tee "$work/lintian.txt" || {
    echo "lintian reports errors"
    exit 1
  }
  echo "lintian: $(grep -c '^E:' "$work/lintian.txt" || true) errors, $(grep -c '^W:' "$work/lintian.txt" || true) warnings"
else
  echo "lintian is not installed (scripts/install-deps brings it)"
  exit 1
fi

dpkg-deb -x "$deb" "$work/root"
python3 "$here/check_layout.py" "$work/root" /usr games share/games/pelmora
same_home "$work/root/usr/games/pelmora" "$built" "$work"
echo "deb: the package's files, lintian and the unpacked game check out"
