#!/usr/bin/env bash
# One data folder, several games. A bot's win is saved as a player's (not with
# --no-save); a second game on a folder that a first one holds is told so,
# runs, and saves nothing; a preference file the game may not read is left as
# it is, and the game runs without saving; a second game never empties the
# first one's log.
set -uo pipefail
exe="$1"
seed="$2"  # tools/prefs/seed_progress.py
work="$(mktemp -d)"
first=""
cleanup() {
  [[ -n "$first" ]] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
record() {  # folder, level: the level's saved record "Locked,Stars,Score,Background"
  python3 - "$1/prefs.txt" "$2" <<'PY'
import sys
line = next(l for l in open(sys.argv[1]) if l.startswith("s DATA "))
tokens = line.split(" ", 2)[2].strip().split(",")
n = int(sys.argv[2]) - 1
print(",".join(tokens[4 * n:4 * n + 4]))
PY
}
level_complete() { sed -n 's/^i LevelComplete //p' "$1/prefs.txt"; }
won="autoplay level=1 seed=9 policy=greedy result=won"

# a bot's win is saved: level 2 opens; --no-save writes nothing
out="$("$exe" --autoplay --level 1 --seed 9 --data-dir "$work/bot")"
[[ "$out" == "$won "* ]] || { echo "FAIL: level 1 not won: $out"; exit 1; }
[[ "$(record "$work/bot" 1)" == False,3,* && "$(record "$work/bot" 2)" == False,0,0,0 &&
  "$(level_complete "$work/bot")" == 1 ]] || { echo "FAIL: the bot's win was not saved"; fail=1; }
"$exe" --autoplay --level 1 --seed 9 --data-dir "$work/nosave" --no-save >/dev/null
[[ -z "$(ls -A "$work/nosave" 2>/dev/null)" ]] || { echo "FAIL: --no-save wrote"; fail=1; }

# two games on one folder: the first holds it, the second is told and saves nothing
python3 "$seed" "$work/shared" 3 || exit 1
cp "$work/shared/prefs.txt" "$work/before.txt"
"$exe" --headless --scene MapScene --frames 1000000000 --cache-dir off --data-dir "$work/shared" \
  --log "$work/first.log" >/dev/null 2>&1 &
first=$!
# until the first game shows its map (at most two minutes); a probe of the lock
# itself could be what the first game finds taken
for _ in $(seq 1 1200); do
  grep -q '^x - ' "$work/first.log" 2>/dev/null && break
  sleep 0.1
done
"$exe" --autoplay --level 4 --seed 9 --data-dir "$work/shared" --log "$work/second.log" \
  >"$work/second.out" 2>/dev/null
rc=$?
[[ $rc -eq 0 ]] || { echo "FAIL: the second game ended with $rc"; fail=1; }
grep -qF "Another game is using the data folder $work/shared; this one runs without saving its progress" \
  "$work/second.log" || { echo "FAIL: the second game was not told"; fail=1; }
grep -q "^autoplay level=4 " "$work/second.out" || { echo "FAIL: the second game did not play"; fail=1; }
cmp -s "$work/before.txt" "$work/shared/prefs.txt" || { echo "FAIL: the second game saved"; fail=1; }
kill "$first"
wait "$first" 2>/dev/null
first=""
# once the first game is gone, the next one saves again
"$exe" --autoplay --level 1 --seed 9 --data-dir "$work/shared" >/dev/null
[[ "$(level_complete "$work/shared")" == 1 && "$(record "$work/shared" 4)" == False,0,0,* ]] ||
  { echo "FAIL: the folder was not saved to after the first game ended"; fail=1; }
[[ "$(record "$work/shared" 3)" == False,1,41800,* ]] || { echo "FAIL: level 3 was lowered"; fail=1; }

# two games' logs: the second never empties the first's pelmora.log, it keeps
# its own lines in pelmora-2.log; once the first is gone, pelmora.log is free
"$exe" --headless --scene MapScene --frames 1000000000 --cache-dir off --seed 4 \
  --data-dir "$work/logs" >/dev/null 2>&1 &
first=$!
for _ in $(seq 1 1200); do
  grep -q '^x - ' "$work/logs/pelmora.log" 2>/dev/null && break
  sleep 0.1
done
"$exe" --autoplay --level 1 --seed 9 --data-dir "$work/logs" >/dev/null 2>&1
grep -q '^Seed 4$' "$work/logs/pelmora.log" && grep -q '^x - ' "$work/logs/pelmora.log" ||
  { echo "FAIL: the second game emptied the first one's log"; head -5 "$work/logs/pelmora.log"; fail=1; }
grep -q '^Seed 9$' "$work/logs/pelmora.log" && { echo "FAIL: the second game wrote into the first one's log"; fail=1; }
grep -q '^Seed 9$' "$work/logs/pelmora-2.log" 2>/dev/null &&
  grep -qF "Another game is writing $work/logs/pelmora.log; this one's debug lines are in $work/logs/pelmora-2.log" \
    "$work/logs/pelmora-2.log" || { echo "FAIL: the second game's lines are not in pelmora-2.log"; fail=1; }
kill "$first"
wait "$first" 2>/dev/null
first=""
"$exe" --autoplay --level 1 --seed 5 --data-dir "$work/logs" >/dev/null 2>&1
grep -q '^Seed 5$' "$work/logs/pelmora.log" && ! grep -q '^Seed 4$' "$work/logs/pelmora.log" ||
  { echo "FAIL: the next game did not start pelmora.log afresh"; fail=1; }

# a preference file the game may not read (owned by root, as after a sudo run)
python3 "$seed" "$work/closed" 3 || exit 1
cp "$work/closed/prefs.txt" "$work/closed-before.txt"
chmod 000 "$work/closed/prefs.txt"
run_as_user=()
if [[ $(id -u) -eq 0 ]]; then  # root reads everything: play as nobody
  chown 65534:65534 "$work/closed"
  chmod 755 "$work"
  run_as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${run_as_user[@]}" "$exe" --autoplay --level 1 --seed 9 --data-dir "$work/closed" \
  --log "$work/closed/log.txt" >/dev/null 2>&1
rc=$?
[[ $rc -eq 0 ]] || { echo "FAIL: the game on an unreadable save ended with $rc"; fail=1; }
grep -qF "Preferences file $work/closed/prefs.txt cannot be read: permission denied; it is left as it is and this game runs without saving its progress" \
  "$work/closed/log.txt" || { echo "FAIL: no line for the unreadable save"; head -5 "$work/closed/log.txt"; fail=1; }
chmod 644 "$work/closed/prefs.txt"
cmp -s "$work/closed-before.txt" "$work/closed/prefs.txt" || { echo "FAIL: the unreadable save changed"; fail=1; }
ls "$work/closed" | grep -q damaged && { echo "FAIL: the unreadable save was moved aside"; fail=1; }
exit $fail
