#!/usr/bin/env bash
# Builds the fuzz targets natively (clang, libFuzzer, address and
# undefined-behaviour sanitizers) in build/fuzz and runs them all at once for
# SECONDS each (default 30), starting from their committed corpora. Fails on
# any crash, leak, sanitizer report or time-out and prints each reproducer.
# Usage: tools/fuzz.sh [SECONDS]
set -uo pipefail
. "$(dirname "$0")/common.sh"
SECONDS_EACH=${1:-30}
FUZZ_SRC="$ROOT/tests/fuzz"
FUZZ_BUILD="$BUILD/fuzz"
TARGETS="engine_wire control_answer passcode search_reply stored_value"

mkdir -p "$FUZZ_BUILD"
cmake -S "$FUZZ_SRC" -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_COMPILER=clang++ >"$FUZZ_BUILD.configure.log" 2>&1 \
  || { cat "$FUZZ_BUILD.configure.log"; echo "fuzz: configure failed" >&2; exit 1; }
cmake --build "$FUZZ_BUILD" || { echo "fuzz: build failed" >&2; exit 1; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A folder per run, kept only when something was found.
RUN_DIR="$FUZZ_BUILD/run-$$"
rm -rf "$RUN_DIR"
pids=()
for t in $TARGETS; do
  work="$RUN_DIR/$t"
  mkdir -p "$work/corpus" "$work/artifacts"
  # New inputs go to the work corpus; the committed one is only read.
  "$FUZZ_BUILD/$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" "$FUZZ_SRC/$t/corpus" >"$work/log.txt" 2>&1 &
  pids+=($!)
done

status=0
i=0
for t in $TARGETS; do
  wait "${pids[$i]}"
  rc=$?
  i=$((i + 1))
  work="$RUN_DIR/$t"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log.txt" | tail -1)
  found=$(find "$work/artifacts" -type f | sort)
  if [ "$rc" -ne 0 ] || [ -n "$found" ]; then
    status=1
    echo "fuzz $t: FAILED (exit $rc), log $work/log.txt"
    grep -E '^==[0-9]+==ERROR|runtime error|check failed|^SUMMARY' "$work/log.txt" | head -5 \
      || tail -3 "$work/log.txt"
    for f in $found; do echo "fuzz $t: reproducer $f"; done
  else
    echo "fuzz $t: ${runs:-?} inputs in ${SECONDS_EACH} s, nothing found"
  fi
done
[ "$status" -eq 0 ] && rm -rf "$RUN_DIR"
exit $status
