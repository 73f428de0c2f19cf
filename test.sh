#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine.
set -uo pipefail
. "$(dirname "$0")/tools/common.sh"
if [ -z "${OC_TEST_NS:-}" ]; then
  install_missing || exit 1
  "$ROOT/build.sh" || exit 1
  # As root the tests run in a network namespace of their own: what the
  # program sends (its projector search goes out from every local address)
  # reaches only that namespace's loopback, never the machine's network.
  if [ "$(id -u)" = 0 ] && command -v ip >/dev/null; then
    ns="oc-test-$$"
    ip netns add "$ns" || exit 1
    trap 'ip netns del "$ns" 2>/dev/null' EXIT
    ip netns exec "$ns" ip link set lo up
    OC_TEST_NS="$ns" ip netns exec "$ns" "$0" "$@"
    exit $?
  fi
  echo "not root: the tests run without a network namespace of their own" >&2
fi
find_wine || exit 1

cleanup() { stop_xvfb; drop_prefix; }
trap cleanup EXIT
start_xvfb || exit 1
make_prefix
cd "$BUILD"
# Arguments, when given, are ctest's (./test.sh -R Wizard): that run only, no fuzzing.
if [ $# -gt 0 ]; then
  ctest --output-on-failure --timeout 300 "$@"
  exit $?
fi
# Every test once. One that fails is run once more (Wine on a busy machine
# can fail a start or a window of its own); what passed only then is listed
# at the end, with the output of its first failure in build/retried/.
retried_dir="$BUILD/retried"
temp_dir="$BUILD/Testing/Temporary"
rm -rf "$retried_dir"
rm -f "$temp_dir/LastTestsFailed.log"
ctest --output-on-failure -j "$(nproc)" --timeout 300
status=$?
retried=""
if [ "$status" -ne 0 ] && [ -s "$temp_dir/LastTestsFailed.log" ]; then
  mkdir -p "$retried_dir"
  cut -d: -f2- "$temp_dir/LastTestsFailed.log" >"$retried_dir/failed-first.txt"
  cp "$temp_dir/LastTest.log" "$retried_dir/first-run.log"
  # Each failed test's part of the first run's log, in a file of its own.
  awk -v dir="$retried_dir" '
    FNR == NR { failed[$0] = 1; next }
    /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name)
                                  out = (name in failed) ? dir "/" name ".log" : "" }
    out != "" { print > out }' "$retried_dir/failed-first.txt" "$retried_dir/first-run.log"
  ctest --output-on-failure -j "$(nproc)" --timeout 300 --rerun-failed
  status=$?
  still=""
  [ "$status" -ne 0 ] && still=$(cut -d: -f2- "$temp_dir/LastTestsFailed.log")
  while IFS= read -r name; do
    printf '%s\n' "$still" | grep -qxF -- "$name" || retried="$retried$name"$'\n'
  done <"$retried_dir/failed-first.txt"
fi
echo "Tests that failed and then passed on the retry (first output in $retried_dir/):"
if [ -n "$retried" ]; then printf '%s' "$retried" | sed 's/^/  /'; else echo "  none"; fi
# The fuzz targets, natively, about 30 s each and all at once.
"$ROOT/tools/fuzz.sh" 30 || { [ "$status" -ne 0 ] || status=1; }
exit $status
