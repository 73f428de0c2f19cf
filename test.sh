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
# A run that matches no test fails (ctest alone passes it).
# Arguments, when given, are ctest's (./test.sh -R Wizard): that run only, no fuzzing.
if [ $# -gt 0 ]; then
  ctest --output-on-failure --timeout 300 --no-tests=error "$@"
  exit $?
fi
# Every test once: a test that fails fails the run. The one retry is for a
# test whose environment (Xvfb, the Wine server or the prefix) failed to start
# before the test's own code ran, which the support code marks in its output
# with an OC-ENVIRONMENT-FAILED line; it is run once more and listed at the
# end, with the output of its first run in build/retried/.
retried_dir="$BUILD/retried"
temp_dir="$BUILD/Testing/Temporary"
rm -rf "$retried_dir"
rm -f "$temp_dir/LastTestsFailed.log"
ctest --output-on-failure -j "$(nproc)" --timeout 300 --no-tests=error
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
  failed=""
  while IFS= read -r name; do
    grep -q '^OC-ENVIRONMENT-FAILED: ' "$retried_dir/$name.log" 2>/dev/null || failed="$failed$name"$'\n'
  done <"$retried_dir/failed-first.txt"
  if [ -n "$failed" ]; then
    echo "Tests that failed (a failure on the first run fails the run):"
    printf '%s' "$failed" | sed 's/^/  /'
  else
    # Every failure was its environment's: those tests once more, and a
    # second failure of any kind fails the run.
    retried=$(cat "$retried_dir/failed-first.txt")$'\n'
    ctest --output-on-failure -j "$(nproc)" --timeout 300 --rerun-failed
    status=$?
  fi
fi
echo "Tests run again because their environment failed to start (first output in $retried_dir/):"
if [ -n "$retried" ]; then printf '%s' "$retried" | sed 's/^/  /'; else echo "  none"; fi
# The fuzz targets, natively, about 30 s each and all at once.
"$ROOT/tools/fuzz.sh" 30 || { [ "$status" -ne 0 ] || status=1; }
exit $status
