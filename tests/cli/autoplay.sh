#!/usr/bin/env bash
# The bot through the executable: --autoplay plays a shipped level headless to
# its end and prints one result line; a policy it does not know is refused.
set -euo pipefail
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
line_re='^autoplay level=[0-9]+ seed=[0-9]+ policy=(greedy|random) result=(won|lost) score=[0-9]+ time_left=[0-9]+ stars=[0-3] moves=[0-9]+ seconds=[0-9]+\.[0-9]$'
for args in "1 greedy" "3 random"; do
  set -- $args
  out="$("$exe" --autoplay "$2" --level "$1" --seed 5 --data-dir "$work/data")"
  echo "$out"
  [[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ]] || { echo "more than the result line"; exit 1; }
  [[ "$out" =~ $line_re ]] || { echo "not a result line"; exit 1; }
  [[ "$out" == "autoplay level=$1 seed=5 policy=$2 "* ]] || { echo "wrong level or seed"; exit 1; }
done
# the first level is won by the greedy bot
"$exe" --autoplay --level 1 --seed 9 --data-dir "$work/data" | grep -q ' result=won '
# the same seed plays the same game
a="$("$exe" --autoplay --level 2 --seed 4 --data-dir "$work/data")"
b="$("$exe" --autoplay --level 2 --seed 4 --data-dir "$work/data")"
[[ "$a" == "$b" ]] || { echo "two runs differ: $a / $b"; exit 1; }
if "$exe" --autoplay clever --level 1 2>"$work/err"; then
  echo "an unknown policy was accepted"
  exit 1
fi
grep -q "plays 'greedy' or 'random'" "$work/err"
# a person's pace: thinking stretches the game time of a level, the same seed
# still plays the same game, and a pace it does not know is refused
fast="$("$exe" --autoplay --level 1 --seed 9 --data-dir "$work/data")"
slow="$("$exe" --autoplay --level 1 --seed 9 --bot-pace player --data-dir "$work/data")"
again="$("$exe" --autoplay --level 1 --seed 9 --bot-pace player --data-dir "$work/data")"
[[ "$slow" =~ $line_re && "$slow" == "$again" ]] || { echo "player pace: $slow / $again"; exit 1; }
per_move() { awk '{ for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
  print (f["moves"] > 0 ? f["seconds"] / f["moves"] : 0) }' <<<"$1"; }
awk -v f="$(per_move "$fast")" -v p="$(per_move "$slow")" 'BEGIN { exit !(p > f + 1.4) }' ||
  { echo "the player pace did not think: $fast / $slow"; exit 1; }
if "$exe" --autoplay --bot-pace quick --level 1 2>"$work/err"; then
  echo "an unknown pace was accepted"
  exit 1
fi
grep -q "bot-pace is fast, player or slow" "$work/err"
echo "autoplay result lines are right"
