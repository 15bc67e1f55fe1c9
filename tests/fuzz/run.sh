#!/usr/bin/env bash
# `make fuzz`: builds the libFuzzer targets with clang and runs each for a while.
#   run.sh BUILD_DIR SECONDS JOBS
set -uo pipefail
dir="$1"
seconds="$2"
jobs="$3"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "make fuzz: clang++ is not installed (apt-get install clang); the fuzz targets are skipped"
  exit 0
fi
src="$(cd "$(dirname "$0")/../.." && pwd)"
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "make fuzz: this clang has no libFuzzer runtime; the fuzz targets are skipped"
  exit 0
fi
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_FUZZ=ON \
    >/dev/null || exit 1
fi
cmake --build "$dir" -j "$jobs" --target pelmora_fuzz_targets || exit 1
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
status=0
summary=""
for corpus in "$src"/tests/fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  exe="$dir/fuzz_$name"
  [[ -x "$exe" ]] || { echo "no fuzz target for the corpus $name"; status=1; continue; }
  found="$dir/corpus/$name"
  crashes="$dir/crashes/$name"
  mkdir -p "$found" "$crashes"
  log="$dir/fuzz_$name.log"
  echo "== fuzz $name for $seconds s"
  "$exe" "$found" "$corpus" -max_total_time="$seconds" -max_len=70000 -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  line="$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -1)"
  execs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')"
  if [[ $rc -ne 0 ]]; then
    echo "   CRASH (exit $rc); see $log and $crashes"
    grep -E 'ERROR|fuzz '"$name"':|runtime error' "$log" | head -5
    status=1
  fi
  echo "   ${execs:-?} executions; last status: $line"
  summary+="$name: ${execs:-?} executions, $(sed -E 's/.*(cov: [0-9]+ ft: [0-9]+).*/\1/' <<<"$line")"$'\n'
done
echo
echo "fuzz summary ($seconds s each):"
printf '%s' "$summary"
exit $status
