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
# Windows under Wine and Xvfb can be slow to settle: a test that fails is run again, up to three times.
ctest --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:3
status=$?
# The fuzz targets, natively, about 30 s each and all at once.
"$ROOT/tools/fuzz.sh" 30 || { [ "$status" -ne 0 ] || status=1; }
exit $status
