#!/usr/bin/env bash
# The game in a real window: its own Xvfb on a free display with a window
# manager (fullscreen and window frames need one), then the window tests of
# the test binary and the game itself: --fullscreen at the desktop's
# resolution, the remembered size and place, a damaged one, and a given size
# that leaves it alone. Skips (77) when Xvfb, openbox or xprop is missing
# (scripts/install-deps brings them).
#   real_window.sh GAME TEST_BINARY
set -euo pipefail
game="$1"
tests="$2"
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }
command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }
command -v xprop >/dev/null || { echo "skipped: xprop is not installed"; exit 77; }
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# -displayfd: Xvfb picks a free display and tells its number
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# the window manager is up once it has put its mark on the root window
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "openbox did not start:"; cat "$work/openbox.log"; exit 1; }

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# the display's libraries leave allocations behind that no code of ours made
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
PELMORA_REAL_WINDOW=1 "$tests" --gtest_filter='RealWindowTest.*' --gtest_brief=1

size() {  # a PNG's width x height
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}
play() {  # play NAME ARGS...: 40 frames in a window, a screenshot of the last
  local name="$1"
  shift
  "$game" --frames 40 --seed 3 --ads off --cache-dir off --data-dir "$work/data" \
    --screenshot "$work/$name.png" "$@" >"$work/$name.out" 2>"$work/$name.log" || {
    echo "$name: the game failed"
    cat "$work/$name.log"
    exit 1
  }
}
expect_size() {
  local got
  got="$(size "$work/$1.png")"
  [ "$got" = "$2" ] || { echo "$1: the window showed $got, not $2"; cat "$work/$1.log"; exit 1; }
}
mkdir -p "$work/data"

play full --fullscreen
expect_size full 1280x1024  # the desktop's resolution
grep -qx 'fullscreen 1' "$work/data/window.txt" || { echo "fullscreen not remembered"; exit 1; }

printf 'x 50\ny 60\nwidth 600\nheight 700\nfullscreen 0\n' >"$work/data/window.txt"
play remembered
expect_size remembered 600x700
grep -qx 'width 600' "$work/data/window.txt" || { echo "the size was not kept"; exit 1; }

cp "$work/data/window.txt" "$work/kept.txt"
play given --width 300 --height 500
expect_size given 300x500
cmp -s "$work/data/window.txt" "$work/kept.txt" || { echo "a given size changed the remembered place"; exit 1; }

printf 'x 50\ny 60\nwidth 0\nheight -9\nfullscreen 7\n' >"$work/data/window.txt"
play damaged
expect_size damaged 540x900
grep -q '^Window place .*; the window opens at its default size$' "$work/damaged.log" || {
  echo "no log line for the damaged place:"
  cat "$work/damaged.log"
  exit 1
}

# A 2x screen: Weston (when installed) scales its output by 2 on the Xvfb
# display; the window is 540x900 points and its pictures are drawn at the
# drawable's 1080x1800 pixels.
if command -v weston >/dev/null; then
  mkdir -m 700 "$work/runtime"
  XDG_RUNTIME_DIR="$work/runtime" weston --backend=x11-backend.so --width=1200 --height=1000 \
    --scale=2 --socket=pelmora-test --use-pixman --no-config --idle-time=0 >"$work/weston.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$work/runtime/pelmora-test" ] && break; sleep 0.05; done
  rm -f "$work/data/window.txt"
  XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=pelmora-test SDL_VIDEODRIVER=wayland play double
  expect_size double 1080x1800
  grep -qx 'width 540' "$work/data/window.txt" || { echo "the size is not kept in points"; exit 1; }
  echo "a 2x screen: the window's 540x900 points drawn at 1080x1800 pixels"
else
  echo "the 2x screen check needs weston (not installed): skipped"
fi
echo "real window: F11 and --fullscreen, the remembered size and place, damaged and given sizes"
