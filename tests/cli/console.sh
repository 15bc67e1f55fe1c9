#!/usr/bin/env bash
# What the terminal shows. A normal run keeps its debug lines in the log file
# (pelmora.log in the data folder, or --log FILE) and prints none; --verbose
# prints them too; an outside action ("Open URL: …") is still shown. Without a
# display a windowed run ends at once with one line that says so.
set -uo pipefail
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
bad() {
  echo "FAIL: $1"
  shift
  for f in "$@"; do echo "--- $f"; head -20 "$f"; done
  fail=1
}

# the home screen's privacy-policy button: an address handed to the "browser"
printf '150 press ui PolicyButton\n151 release ui PolicyButton\n' >"$work/policy.input"
"$exe" --headless --seed 3 --frames 200 --data-dir "$work/quiet" --input "$work/policy.input" \
  >"$work/quiet.out" 2>"$work/quiet.err"
grep -q '^Adunit ' "$work/quiet/pelmora.log" || bad "the ads' debug lines are not in the data folder's log" "$work/quiet/pelmora.log"
grep -q '^Seed 3$' "$work/quiet/pelmora.log" || bad "no seed line in the log" "$work/quiet/pelmora.log"
grep -q '^Open URL: ' "$work/quiet.err" || bad "the opened address is not shown" "$work/quiet.err"
if grep -v '^Open URL: ' "$work/quiet.err" | grep -q .; then
  bad "a normal run printed more than the opened address" "$work/quiet.err"
fi

# --log FILE takes the lines instead; --verbose shows them on the terminal too
"$exe" --headless --seed 3 --frames 200 --data-dir "$work/verbose" --log "$work/chosen.log" \
  --verbose >/dev/null 2>"$work/verbose.err"
grep -q '^Adunit ' "$work/chosen.log" || bad "--log FILE lacks the debug lines" "$work/chosen.log"
[[ ! -e "$work/verbose/pelmora.log" ]] || bad "--log FILE still wrote the data folder's log"
grep -q '^Adunit ' "$work/verbose.err" || bad "--verbose does not show the debug lines" "$work/verbose.err"

# no display: one line, exit 1, at once (a run that waited would hit the timeout)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$exe" --data-dir "$work/nodisplay" \
  >"$work/nodisplay.out" 2>"$work/nodisplay.err"
rc=$?
[[ $rc -eq 1 ]] || bad "without a display the run ended with $rc, not 1" "$work/nodisplay.err"
[[ "$(wc -l <"$work/nodisplay.err")" -eq 1 ]] || bad "not one line without a display" "$work/nodisplay.err"
grep -q '^pelmora: no display found (.*); --headless runs without a window$' "$work/nodisplay.err" ||
  bad "the no-display line is not right" "$work/nodisplay.err"
# a named display that does not answer
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:7391 timeout 20 "$exe" --data-dir "$work/nodisplay" \
  >/dev/null 2>"$work/deaddisplay.err"
rc=$?
[[ $rc -eq 1 ]] || bad "with a dead display the run ended with $rc, not 1" "$work/deaddisplay.err"
grep -qx 'pelmora: no display found (the display :7391 could not be opened); --headless runs without a window' \
  "$work/deaddisplay.err" || bad "the dead-display line is not right" "$work/deaddisplay.err"
[[ $fail -eq 0 ]] && echo "the terminal shows only what it should; no display ends the run at once"
exit $fail
