#!/usr/bin/env bash
# A save whose checksum is right but whose map position is no place on the map
# (nan, inf, the largest floats): the map opens at the default position, as
# for a save without one, and the log says which value was set aside.
set -uo pipefail
exe="$1"
seed="$2"  # tools/prefs/seed_progress.py
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
shot() {  # data folder, screenshot
  "$exe" --headless --scene MapScene --frames 30 --seed 1 --data-dir "$1" --cache-dir off \
    --log "$1/log.txt" --screenshot "$2" >/dev/null 2>"$1/err.txt"
}
python3 "$seed" "$work/plain" 7 1 || exit 1
shot "$work/plain" "$work/plain.png" || { echo "FAIL: the plain save did not run"; exit 1; }
for v in nan inf -inf 3.4e38 -3.4e38; do
  d="$work/bad$v"
  python3 "$seed" "$d" 7 1 "f:LASTPOS=$v" "f:LASTPOSX=$v" || exit 1
  shot "$d" "$d.png"
  rc=$?
  if [[ $rc -ne 0 ]]; then
    echo "FAIL: LASTPOS $v -> exit $rc"
    head -5 "$d/err.txt"
    fail=1
    continue
  fi
  cmp -s "$work/plain.png" "$d.png" || { echo "FAIL: LASTPOS $v shows another map"; fail=1; }
  for key in LASTPOS LASTPOSX; do
    grep -q "Preference $key .* is off the map; read as" "$d/log.txt" ||
      { echo "FAIL: no log line for $key $v"; fail=1; }
  done
done
exit $fail
