#!/usr/bin/env bash
# What a run is asked to write: a pipe nobody reads, a device, a full file
# system (a file size limit), an unwritable path or data folder. The run never
# blocks, never exits 0 without writing, and tells each failure on stderr with
# exit 3.
set -uo pipefail
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
mkfifo "$work/fifo"
expect_exit3() {  # message, then the options
  local want="$1"
  shift
  timeout 60 "$exe" --headless --frames 5 --cache-dir off "$@" >/dev/null 2>"$work/err.txt"
  local rc=$?
  if [[ $rc -ne 3 ]] || ! grep -qF -- "pelmora: $want" "$work/err.txt"; then
    echo "FAIL: $* -> exit $rc (124: it blocked), wanted 3 with '$want'; stderr:"
    grep 'pelmora:' "$work/err.txt" | head -5
    fail=1
  fi
}
for target in "$work/fifo" /dev/full "$work"; do
  what="is not a regular file"
  [[ -d "$target" ]] && what="is a directory"
  expect_exit3 "the log $target $what" --no-save --log "$target"
  expect_exit3 "the recording $target $what" --no-save --record "$target"
  expect_exit3 "could not write the screenshot $target: $what" --no-save --screenshot "$target"
done
expect_exit3 "the log $work/none/log.txt cannot be written: no such file or directory" --no-save \
  --log "$work/none/log.txt"
# a file size limit stands for a full disk: the writes themselves fail
(
  trap '' XFSZ
  ulimit -f 1
  exec timeout 60 "$exe" --headless --frames 5 --cache-dir off --no-save \
    --screenshot "$work/big.png" >/dev/null 2>"$work/err.txt"
)
rc=$?
[[ $rc -eq 3 ]] && grep -qF "could not write the screenshot $work/big.png: cannot be written: file too large" \
  "$work/err.txt" || { echo "FAIL: a screenshot cut short -> exit $rc"; fail=1; }
head -c 1000 /dev/zero | tr '\0' '#' >"$work/big.log"  # the log is appended to
(
  trap '' XFSZ
  ulimit -f 1
  exec timeout 60 "$exe" --headless --frames 200 --cache-dir off --no-save \
    --log "$work/big.log" >/dev/null 2>"$work/err.txt"
)
rc=$?
[[ $rc -eq 3 ]] && grep -qF "the log $work/big.log cannot be written: file too large" "$work/err.txt" ||
  { echo "FAIL: a log cut short -> exit $rc"; fail=1; }
# a win whose save never reaches the disk: a file for a data folder, a full disk
touch "$work/a-file"
expect_exit3 "progress could not be saved to $work/a-file/prefs.txt" --autoplay --level 1 --seed 9 \
  --frames 3000 --data-dir "$work/a-file"
mkdir "$work/data"
(
  trap '' XFSZ
  ulimit -f 1
  exec timeout 60 "$exe" --autoplay --level 1 --seed 9 --data-dir "$work/data" \
    >/dev/null 2>"$work/err.txt"
)
rc=$?
[[ $rc -eq 3 ]] && grep -qF "progress could not be saved to $work/data/prefs.txt" "$work/err.txt" ||
  { echo "FAIL: a save cut short -> exit $rc"; fail=1; }
# the exit status is listed
"$exe" --help | grep -q "^file; 3 something the run was to write was not written" ||
  { echo "FAIL: --help does not list exit 3"; fail=1; }
# and a run that writes everything still ends with 0
timeout 60 "$exe" --headless --frames 5 --cache-dir off --data-dir "$work/ok" --log "$work/ok.log" \
  --record "$work/ok.input" --screenshot "$work/ok.png" >/dev/null 2>&1 ||
  { echo "FAIL: a good run did not exit 0"; fail=1; }
[[ -s "$work/ok.png" && -s "$work/ok.log" && -s "$work/ok.input" ]] || { echo "FAIL: outputs missing"; fail=1; }
exit $fail
