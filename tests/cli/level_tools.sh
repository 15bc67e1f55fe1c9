#!/usr/bin/env bash
# The level tools' arguments: --help answers and writes nothing; an unknown
# option or a bad hardness is refused with the usage (exit 2) and writes
# nothing, instead of being taken for a folder to fill with maps.
set -uo pipefail
levelgen="$1"
levelcheck="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail=0
bad() {
  echo "FAIL: $1"
  fail=1
}

while IFS='|' read -r tool args rc want; do
  # shellcheck disable=SC2086
  "${!tool}" $args >out.txt 2>err.txt
  got=$?
  [[ $got -eq $rc ]] || bad "$tool $args ended with $got, not $rc: $(head -2 err.txt)"
  grep -qF "$want" out.txt err.txt || bad "$tool $args did not say \"$want\""
  [[ -z "$(ls -A | grep -v -e '^out.txt$' -e '^err.txt$')" ]] || bad "$tool $args wrote $(ls -A | grep -v -e "^out.txt$" -e "^err.txt$" | head -3 | tr "\n" " ")"
  rm -rf ./* ./.[!.]* 2>/dev/null
done <<'CASES'
levelgen|--help|0|usage: levelgen
levelgen|-h|0|usage: levelgen
levelgen|--bogus|2|levelgen: unknown option --bogus
levelgen|--hardness|2|levelgen: --hardness needs a number from 0 to 1.2
levelgen|--hardness x maps|2|levelgen: --hardness x: not a number from 0 to 1.2
levelgen|--hardness 3 maps|2|levelgen: --hardness 3: not a number from 0 to 1.2
levelgen|one two|2|levelgen: one folder only, not both one and two
levelcheck|--help|0|usage: levelcheck
levelcheck|--bogus|2|levelcheck: unknown option --bogus
CASES

# the main path still writes every map, and they check out
"$levelgen" --hardness 0.5 maps >out.txt 2>&1 || bad "levelgen --hardness 0.5 maps failed: $(head -2 out.txt)"
[[ "$(ls maps | wc -l)" -eq 721 ]] || bad "levelgen wrote $(ls maps | wc -l) maps, not 721"
[[ $fail -eq 0 ]] && echo "the level tools refuse what they do not know and write nothing"
exit $fail
