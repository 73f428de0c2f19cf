#!/usr/bin/env bash
# Compares Orbicast, started from a copy of dist/, with a trivial Win32 window
# under the same Wine: start to visible window, close to process ended, idle
# CPU over 10 s and resident memory. Prints the medians and their ratios.
#
#   tools/benchmark.sh [-n RUNS] [--managed]
#
# RUNS (default 5) of each program, alternating. The virtual display has no
# window manager, so the prefix tells Wine so (X11 Driver Managed=N); with
# --managed Wine keeps its default and waits up to 2 s on every hidden
# window for a window manager that never answers.
# As root it runs in a network namespace of its own (private loopback).
set -uo pipefail
. "$(dirname "$0")/common.sh"

RUNS=5
MANAGED=0
while [ $# -gt 0 ]; do
  case "$1" in
    -n) RUNS=$2; shift 2 ;;
    --managed) MANAGED=1; shift ;;
    *) echo "usage: $0 [-n RUNS] [--managed]" >&2; exit 2 ;;
  esac
done
case "$RUNS" in '' | *[!0-9]* | 0) echo "RUNS must be a positive number" >&2; exit 2 ;; esac

if [ -z "${OC_BENCH_NS:-}" ] && [ "$(id -u)" = 0 ] && command -v ip >/dev/null; then
  ns="oc-bench-$$"
  ip netns add "$ns" || exit 1
  trap 'ip netns del "$ns"' EXIT
  trap 'exit 130' INT TERM
  ip netns exec "$ns" ip link set lo up
  args=(-n "$RUNS"); [ "$MANAGED" = 1 ] && args+=(--managed)
  OC_BENCH_NS="$ns" ip netns exec "$ns" "$0" "${args[@]}"
  exit $?
fi

install_missing >/dev/null || exit 1
"$ROOT/build.sh" >/dev/null || exit 1
find_wine || exit 1
for f in BenchProbe.exe TrivialWindow.exe; do
  [ -f "$BUILD/bin/$f" ] || { echo "$BUILD/bin/$f is missing" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/orbicast-bench.XXXXXX)
cleanup() {
  [ -n "${PROBE_PID:-}" ] && kill "$PROBE_PID" 2>/dev/null
  drop_prefix
  stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$WORK/app"
cp "$DIST"/* "$WORK/app/"
cp "$BUILD/bin/BenchProbe.exe" "$BUILD/bin/TrivialWindow.exe" "$WORK/"

start_xvfb || exit 1
make_prefix
if [ "$MANAGED" = 0 ]; then
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  # The desktop process reads it at its start.
  "$WINESERVER" -k
  "$WINESERVER" -p
  "$WINE" wineboot </dev/null >/dev/null 2>&1
fi

winpath() { echo "Z:$1" | tr / '\\'; }
CLK_TCK=$(getconf CLK_TCK)

# The Linux process of the Windows program started by the probe with this tag.
unix_pid() {
  local tag=$1 exe=$2 p
  for p in /proc/[0-9]*; do
    grep -qz "^OC_BENCH_TAG=$tag\$" "$p/environ" 2>/dev/null || continue
    tr '\0' ' ' <"$p/cmdline" 2>/dev/null | grep -q "$exe" || continue
    tr '\0' ' ' <"$p/cmdline" 2>/dev/null | grep -q BenchProbe && continue
    echo "${p#/proc/}"
    return 0
  done
  return 1
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null; }

# One run: appends "start_ms close_ms idle_cpu_ms rss_kb" to the program's file.
run_once() {
  local name=$1 exe=$2 title=$3 tag out pid before after rss line start close
  tag="$name-$RANDOM$RANDOM"
  out="$WORK/probe-$tag.txt"
  rm -f "$WORK/go"
  : >"$out"
  (cd "$WORK" && OC_BENCH_TAG=$tag exec "$WINE" BenchProbe.exe "$(winpath "$exe")" "$title" "$(winpath "$WORK/go")" \
     >"$out" 2>&1 </dev/null) &
  PROBE_PID=$!
  for _ in $(seq 600); do
    grep -q '^visible' "$out" && break
    kill -0 "$PROBE_PID" 2>/dev/null || break
    sleep 0.1
  done
  line=$(grep '^visible' "$out") || { echo "$name: no window: $(cat "$out")" >&2; return 1; }
  start=${line##*start_ms=}
  pid=$(unix_pid "$tag" "$(basename "$exe")") || { echo "$name: process not found" >&2; return 1; }
  sleep 2  # settle, so that start-up work does not count as idle
  before=$(cpu_ticks "$pid")
  sleep 10
  after=$(cpu_ticks "$pid")
  rss=$(rss_kb "$pid")
  touch "$WORK/go"
  wait "$PROBE_PID"
  PROBE_PID=
  line=$(grep '^ended' "$out") || { echo "$name: did not end: $(cat "$out")" >&2; return 1; }
  close=${line##*close_ms=}
  echo "$start $close $(( (after - before) * 1000 / CLK_TCK )) $rss" >>"$WORK/$name.runs"
  echo "  $name run: start ${start} ms, close ${close} ms, idle CPU $(( (after - before) * 1000 / CLK_TCK )) ms, RSS ${rss} kB" >&2
}

echo "Wine $("$WINE" --version), $RUNS runs each, window manager mode: $([ "$MANAGED" = 1 ] && echo managed || echo none)" >&2
for i in $(seq "$RUNS"); do
  run_once trivial "$WORK/TrivialWindow.exe" Trivial || exit 1
  run_once orbicast "$WORK/app/Orbicast.exe" Orbicast || exit 1
done

median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
column_median() { awk -v c="$2" '{print $c}' "$WORK/$1.runs" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

printf '%-34s %10s %10s %8s\n' "median of $RUNS" Orbicast trivial ratio
row() {
  local label=$1 col=$2 scale=$3 o t
  o=$(column_median orbicast "$col"); t=$(column_median trivial "$col")
  o=$(awk -v v="$o" -v s="$scale" 'BEGIN {printf "%.1f", v / s}')
  t=$(awk -v v="$t" -v s="$scale" 'BEGIN {printf "%.1f", v / s}')
  printf '%-34s %10s %10s %8s\n' "$label" "$o" "$t" "$(ratio "$o" "$t")"
}
row "start to visible window (ms)" 1 1
row "close to process ended (ms)" 2 1
row "idle CPU over 10 s (ms)" 3 1
row "resident memory (MB)" 4 1024
