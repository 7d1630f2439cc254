#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzing in depth, by hand: runs each fuzz target for a given time (or number of executions) on
# a scratch copy of its corpus, then merges what it found back into fuzz/corpus/<target>,
# minimised, so coverage accumulates from run to run. The hand-named seeds always stay; the
# found inputs (named by their SHA-1) are kept only where they add coverage. Prints executions,
# coverage and corpus before and after.
#
#   bash tools/fuzz-depth.sh [--seconds S] [--runs N] [--build DIR] [TARGET...]
#
# Defaults: 3600 s, no limit on executions, build-fuzz, every target. One target at a time, on
# one core, niced. An input counts as hung after 60 s: niced on a busy machine, the strongest
# `think` (under a second alone) has taken over 10. A broken invariant stops the run; the input
# is left in the work folder (printed) as crash-*, and nothing is merged for that target.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=3600
runs=-1
build=build-fuzz
targets=()
usage() { echo "usage: $0 [--seconds S] [--runs N] [--build DIR] [TARGET...]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) [ $# -ge 2 ] || usage; seconds=$2; shift 2 ;;
    --runs) [ $# -ge 2 ] || usage; runs=$2; shift 2 ;;
    --build) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    -h | --help) sed -n '3,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option: $1" >&2; usage ;;
    *) targets+=("$1"); shift ;;
  esac
done
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "--seconds: a whole number above 0" >&2; exit 2; }
[[ "$runs" =~ ^(-1|[1-9][0-9]*)$ ]] || { echo "--runs: a whole number above 0" >&2; exit 2; }

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_CXX_COMPILER=clang++ -DZELVARY_FUZZ=ON \
    -DZELVARY_GUI=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
fi
cmake --build "$build" --target zelvary_fuzzers >/dev/null
# Every target, as fuzz/CMakeLists.txt lists them, unless named.
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/bin/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zelvary-fuzz.XXXXXX")
echo "work folder: $work"

# "cov: N ft: N" of a corpus as the fuzzer loads it.
coverage_of() {
  nice -n 19 "$1" -runs=0 -max_len=4096 "$2" 2>&1 | sed -n 's/.*INITED cov: \([0-9]*\) ft: \([0-9]*\).*/cov \1, ft \2/p' | tail -1
}
corpus_of() {
  printf '%s files, %s bytes' "$(find "$1" -type f | wc -l)" \
    "$(find "$1" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')"
}

status=0
for target in "${targets[@]}"; do
  fuzzer=$build/bin/fuzz_$target
  corpus=fuzz/corpus/$target
  [ -x "$fuzzer" ] || { echo "$target: no fuzzer $fuzzer" >&2; exit 2; }
  [ -d "$corpus" ] || { echo "$target: no corpus $corpus" >&2; exit 2; }
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")

  echo "== $target"
  echo "before: $(corpus_of "$corpus"); $(coverage_of "$fuzzer" "$corpus")"
  scratch=$work/$target
  mkdir -p "$scratch"
  cp "$corpus"/* "$scratch"/
  [ -d "fuzz/regressions/$target" ] && cp "fuzz/regressions/$target"/* "$scratch"/
  log=$work/$target.log
  # A few inputs cost far more than the rest (in sim_protocol a deep think: a quarter of a
  # second, against a millisecond for most), and mutating them ate most of the run; scaled by
  # execution time, the schedule picks them less often. Every input is still checked the same.
  if ! nice -n 19 "$fuzzer" -max_total_time="$seconds" -runs="$runs" -timeout=60 -rss_limit_mb=2048 \
    -max_len=4096 -entropic_scale_per_exec_time=1 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$work/" "$scratch" \
    >"$log" 2>&1; then
    echo "$target: the fuzzer stopped on a fault, see $log and $work/crash-*" >&2
    status=1
    continue
  fi
  echo "run: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") executions," \
    "$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log") a second;" \
    "$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | sed 's/ *lim:.*//;s/^#[0-9]*[[:space:]]*DONE *//')"

  # The hand-named seeds first, then whatever of the old corpus and the new finds adds coverage.
  merged=$work/$target.merged
  mkdir -p "$merged"
  find "$corpus" -maxdepth 1 -type f ! -regex '.*/[0-9a-f]\{40\}$' -exec cp {} "$merged"/ \;
  nice -n 19 "$fuzzer" -merge=1 -max_len=4096 -timeout=60 -rss_limit_mb=2048 "$merged" "$corpus" \
    "$scratch" >"$work/$target.merge.log" 2>&1
  find "$corpus" -maxdepth 1 -type f -regex '.*/[0-9a-f]\{40\}$' -delete
  cp -n "$merged"/* "$corpus"/
  echo "after: $(corpus_of "$corpus"); $(coverage_of "$fuzzer" "$corpus")"
  # The merged corpus must still pass the replay, as the suite runs it.
  "$build/bin/zelvary_fuzz_replay" "$target" "$corpus" >/dev/null 2>&1 ||
    { echo "$target: the merged corpus fails the replay" >&2; status=1; }
done
exit $status
