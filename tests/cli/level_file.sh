#!/usr/bin/env bash
# A player's own level file: the levelcheck tool passes it, `--level FILE`
# plays it (the bot wins this one) and `--edit FILE` opens it; a file that is
# not a playable level is refused with its reason and never played.
set -euo pipefail
exe="$1"
levelcheck="$2"
fixtures="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
level="$fixtures/boss-castle.txt"
"$levelcheck" "$level" | grep -qx "1 maps checked, 0 faults"
out="$("$exe" --autoplay --level "$level" --seed 1 --data-dir "$work/data")"
echo "$out"
[[ "$out" == "autoplay level=0 seed=1 policy=greedy result=won "* ]] || { echo "not won"; exit 1; }
"$exe" --headless --level "$level" --frames 5 --data-dir "$work/data" --log "$work/log" >/dev/null
grep -q "^Playing the level file $level$" "$work/log"
grep -q "^Boss Level$" "$work/log"  # the boss values after the codes make it a boss level
# the editor opens it
"$exe" --headless --edit "$level" --frames 5 --data-dir "$work/data" --log "$work/edit.log" >/dev/null
grep -q "^Editor: Opened $level$" "$work/edit.log"
# tried from the editor: Play, then the pause panel's Home goes back to the
# editor with the result, and no interstitial comes between
# (the first Escape closes the boss popup, the second pauses)
printf '%s\n' "5 press ui PlayButton" "6 release ui PlayButton" "200 key Escape" "215 key Escape" \
  "240 press ui HomeButton" "241 release ui HomeButton" >"$work/try.input"
"$exe" --headless --edit "$level" --input "$work/try.input" --frames 300 --data-dir "$work/data" \
  --log "$work/try.log" >/dev/null
grep -q "^Editor: Your level: Left before the end$" "$work/try.log"
if grep -q "HandleInterstitialOpened" "$work/try.log"; then
  echo "an interstitial came between the try-out and the editor"
  exit 1
fi
# a text that is not a level is refused, whatever its name, and nothing runs
printf '1\t2\t3\n' >"$work/short.txt"
if "$exe" --headless --level "$work/short.txt" --frames 5 --data-dir "$work/data" 2>"$work/err" >/dev/null; then
  echo "a broken level file was played"
  exit 1
fi
grep -q "nor a level map file (it is not a playable level: 4 pieces, a map needs 63 cell codes)" "$work/err"
if "$exe" --headless --level "$work/none.txt" --frames 5 --data-dir "$work/data" 2>"$work/err" >/dev/null; then
  echo "a missing level file was accepted"
  exit 1
fi
grep -q "nor a level map file ($work/none.txt is missing)" "$work/err"
echo "level files: ok"
