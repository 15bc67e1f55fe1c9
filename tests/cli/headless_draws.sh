#!/usr/bin/env bash
# A headless run draws no frame unless a screenshot is asked for, and then
# only that one; drawing it changes nothing in the game (the same board).
set -euo pipefail
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  "$exe" --headless --level 1 --seed 5 --data-dir "$work/data-$1" --frames 240 --dump-board \
    --render-stats "${@:2}" >"$work/out-$1.txt" 2>"$work/log-$1.txt"
}
run plain
run shot --screenshot "$work/shot.png" --cache-dir off
grep -q '^Frames drawn 0 ' "$work/out-plain.txt" || { echo "a plain run drew:"; cat "$work/out-plain.txt"; exit 1; }
grep -q '^Frames drawn 1 ' "$work/out-shot.txt" || { echo "the screenshot run drew:"; cat "$work/out-shot.txt"; exit 1; }
[ -s "$work/shot.png" ] || { echo "no screenshot"; exit 1; }
if ! cmp -s <(grep -v '^Frames drawn' "$work/out-plain.txt") <(grep -v '^Frames drawn' "$work/out-shot.txt"); then
  echo "the screenshot changed the game:"
  diff "$work/out-plain.txt" "$work/out-shot.txt" || true
  exit 1
fi
# the pictures it rasterised are kept, and a later run that reads them back
# draws the same screenshot
run kept --screenshot "$work/kept-1.png" --cache-dir "$work/pictures"
ls "$work/pictures"/*.px >/dev/null 2>&1 || { echo "no picture was kept in $work/pictures"; exit 1; }
run kept-again --screenshot "$work/kept-2.png" --cache-dir "$work/pictures"
for f in kept-1 kept-2; do
  cmp -s "$work/shot.png" "$work/$f.png" || { echo "$f.png differs from a screenshot without kept pictures"; exit 1; }
done
echo "headless: nothing drawn, one frame for the screenshot, the same board, the same pictures read back"
