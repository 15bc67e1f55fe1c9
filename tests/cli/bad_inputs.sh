#!/usr/bin/env bash
# The executable on hostile command lines: out-of-range numbers and files that
# cannot be read end the run with exit 2 and one message naming the problem;
# an unusable jewel layout or preference file is logged once and the game runs.
set -uo pipefail
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
expect_exit2() {  # message, then the options
  local want="$1"
  shift
  "$exe" --headless --data-dir "$work/data" "$@" >"$work/out.txt" 2>"$work/err.txt"
  local rc=$?
  if [[ $rc -ne 2 ]] || ! grep -qF -- "$want" "$work/err.txt"; then
    echo "FAIL: $* -> exit $rc, wanted 2 with '$want'; stderr:"
    head -5 "$work/err.txt"
    fail=1
  fi
}
expect_exit2 "--frames 99999999999999999999 is out of range" --frames 99999999999999999999
expect_exit2 "--seed 99999999999999999999 is out of range" --seed 99999999999999999999
printf '9223372036854775807 back\n' >"$work/huge.input"
expect_exit2 "line 1: the frame number 9223372036854775807 is out of range" --input "$work/huge.input"
printf '99999999999999999999 back\n' >"$work/huger.input"
expect_exit2 "line 1: the frame number 99999999999999999999 is out of range" --input "$work/huger.input"
expect_exit2 "input script: /dev/zero is not a regular file" --input /dev/zero
mkfifo "$work/fifo"
expect_exit2 "input script: $work/fifo is not a regular file" --input "$work/fifo"
expect_exit2 "input script: $work is a directory" --input "$work"

# a level that is not on the map, and an assets folder without the game's assets
for bad in 721 0 -3 abc 4abc 1e3 '' ' 4'; do
  expect_exit2 "--level '$bad' is not a level: a number from 1 to 720 or 'classic'" --level "$bad"
done
expect_exit2 "--level 'abc' is not a level" --autoplay --level abc
expect_exit2 "--assets /nonexistent is not the game's assets folder" --assets /nonexistent
expect_exit2 "--assets $work is not the game's assets folder" --assets "$work"
for args in "--level abc" "--assets /nonexistent"; do
  "$exe" --headless --data-dir "$work/data" $args 2>"$work/err.txt" >/dev/null
  [[ $(wc -l <"$work/err.txt") -eq 1 ]] || { echo "FAIL: $args said more than one line"; fail=1; }
done
# a script's numbers that no pixel or level can be: refused before they are made whole numbers
for bad in 1e30 -1e10 nan inf; do
  printf '1 press level %s\n' "$bad" >"$work/float.input"
  expect_exit2 "line 1: the number $bad is out of range (-1000000 to 1000000)" --input "$work/float.input"
  printf '1 press 300 %s\n' "$bad" >"$work/float.input"
  expect_exit2 "line 1: the number $bad is out of range" --input "$work/float.input"
done

# the game goes on: a jewel layout that is a device, a preference file that
# is a pipe, a folder for the pictures it keeps that is a file
mkdir -p "$work/data2"
mkfifo "$work/data2/prefs.txt"
touch "$work/not-a-folder"
"$exe" --headless --level 1 --seed 3 --frames 120 --data-dir "$work/data2" --jewels /dev/zero \
  --log "$work/log.txt" --dump-board --cache-dir "$work/not-a-folder" \
  --screenshot "$work/shot.png" >"$work/board.txt" 2>/dev/null
rc=$?
if [[ $rc -ne 0 ]] || ! grep -q '^row 8:' "$work/board.txt" || [[ ! -s "$work/shot.png" ]]; then
  echo "FAIL: the game did not run on with unusable files (exit $rc)"
  fail=1
fi
for want in "Jewel layout /dev/zero is not a regular file; the board is filled at random" \
  "Preferences file $work/data2/prefs.txt is not a regular file; moved it to" \
  "Pictures are not kept: the folder $work/not-a-folder cannot be made"; do
  if [[ $(grep -cF -- "$want" "$work/log.txt") -ne 1 ]]; then
    echo "FAIL: wanted one log line '$want'; log:"
    head -20 "$work/log.txt"
    fail=1
  fi
done
[[ -p "$work/data2/prefs.txt.damaged" ]] || { echo "FAIL: the pipe was not moved aside"; fail=1; }

# assets that are pipes (every sound here) are no sounds: the game never waits on them
assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
mkdir -p "$work/assets/sounds"
for e in "$assets"/*; do [[ "$(basename "$e")" == sounds ]] || ln -s "$e" "$work/assets/"; done
for e in "$assets"/sounds/*; do mkfifo "$work/assets/sounds/$(basename "$e")"; done
timeout 120 "$exe" --headless --scene HomeScene --frames 30 --cache-dir off --assets "$work/assets" \
  --data-dir "$work/data" --log "$work/pipes.log" >/dev/null 2>&1
rc=$?
[[ $rc -eq 0 ]] || { echo "FAIL: sounds that are pipes -> exit $rc (124: it blocked)"; fail=1; }
grep -q "^Sound could not be read: " "$work/pipes.log" || { echo "FAIL: no line for the pipes"; fail=1; }

# a window larger than the renderer is made to hold is capped, screenshot and all
"$exe" --headless --frames 1 --width 16384 --height 48 --cache-dir off --data-dir "$work/data" \
  --log "$work/huge.log" --screenshot "$work/huge.png" >/dev/null 2>&1 ||
  { echo "FAIL: a huge window did not run"; fail=1; }
size="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/huge.png")"
[[ "$size" == 4096x48 ]] || { echo "FAIL: the huge window's screenshot is $size"; fail=1; }
grep -qF "The window is at most 4096 pixels a side: 16384 x 48 is made 4096 x 48" "$work/huge.log" ||
  { echo "FAIL: the cap was not logged"; fail=1; }
"$exe" --help | grep -q -- "--width PIXELS .*above 4096 it is made 4096" ||
  { echo "FAIL: --help does not tell the cap"; fail=1; }
exit $fail
