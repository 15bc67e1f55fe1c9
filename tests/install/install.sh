#!/usr/bin/env bash
# `make install` into a scratch DESTDIR: every file where the menu entry and
# the metadata say, and the installed game, run from another folder, reaches
# the home screen with its installed assets (showing what the built one shows).
#   install.sh BUILD_DIR BUILT_EXE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/common.sh"
build="$(realpath "$1")"
built="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/root" cmake --install "$build" --prefix /usr/local >"$work/install.txt"
python3 "$here/check_layout.py" "$work/root" /usr/local bin share/pelmora
same_home "$work/root/usr/local/bin/pelmora" "$built" "$work"
# a tree moved elsewhere still finds its assets: nothing is tied to the prefix
mv "$work/root/usr/local" "$work/moved"
home_run "$work/moved/bin/pelmora" moved "$work"
cmp -s "$work/home-moved.png" "$work/home-built.png" || { echo "the moved tree's home screen differs"; exit 1; }
echo "install: the layout checks out; the installed game reaches its home screen from any folder"
