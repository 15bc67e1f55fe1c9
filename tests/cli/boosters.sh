#!/usr/bin/env bash
# The free first boosters of level 1 across two runs of the game on one data
# folder: the first run arms the multi-colour booster and applies it; the
# second run, on the same saved settings, is granted only the row booster.
# Then a row booster earned on level 2 by a watched rewarded video (the
# game's own house ads), armed and used.
set -euo pipefail
exe="$1"
fixtures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
run() {
  "$exe" --headless --level "${3:-1}" --seed 5 --data-dir "$work/data${3:-}" --ads house \
    --input "$fixtures/$1" --frames "${4:-200}" --dump-board --log "$work/log-$2.txt" \
    >"$work/board-$2.txt"
}
fail() {
  echo "$1"
  cat "$work/board-$2.txt" "$work/log-$2.txt"
  exit 1
}
run level1_boosters.input first
grep -qx 'Booster None' "$work/board-first.txt" || fail "the booster was not used" first
grep -qx 'Available 0 1' "$work/board-first.txt" || fail "the row booster is not left" first
grep -q '^jewel 1 name jewel' "$work/log-first.txt" || fail "no multi-colour tap" first
# cell (3, 4): the fourth entry of row 4 holds a multi-colour jewel (8:8)
cell="$(awk '$1 == "row" && $2 == "4:" { print $6 }' "$work/board-first.txt")"
[[ "$cell" == *=8:8 ]] || fail "cell (3, 4) holds $cell, not the multi-colour jewel" first

run level1_popup.input second
grep -qx 'Available 0 1' "$work/board-second.txt" || fail "the second run grants more than the row booster" second

run level2_reward.input reward 2 700
grep -q '^HandleRewardBasedVideoRewarded' "$work/log-reward.txt" || fail "no video was watched" reward
grep -qx 'Booster None' "$work/board-reward.txt" || fail "the earned booster was not used" reward
grep -qx 'Available 0 0' "$work/board-reward.txt" || fail "the earned booster is still there" reward
grep -q '^raw destroy Booster Selected' "$work/log-reward.txt" || fail "no row booster offer" reward
echo "level 1 granted both boosters once, then only the row booster; a video earned one on level 2"
