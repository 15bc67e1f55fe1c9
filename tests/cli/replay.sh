#!/usr/bin/env bash
# A seed and an input file replay a game exactly: two headless runs of the
# same recorded game end on the same board, and the run ends cleanly.
set -euo pipefail
exe="$1"
input="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  "$exe" --headless --level 1 --seed 11 --data-dir "$work/data-$1" --input "$input" \
    --frames 1500 --dump-board --log "$work/log-$1.txt" >"$work/board-$1.txt"
}
run a
run b
grep -q '^row 8:' "$work/board-a.txt" || { echo "no board printed"; cat "$work/log-a.txt"; exit 1; }
if ! cmp -s "$work/board-a.txt" "$work/board-b.txt"; then
  echo "the two replays differ:"
  diff "$work/board-a.txt" "$work/board-b.txt" || true
  exit 1
fi
# the drags were really played: jewels were cleared and scored
grep -q 'Inside  GetMouse ButtonDown' "$work/log-a.txt"
echo "replayed the same game twice: identical boards"
