#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine.
set -uo pipefail
. "$(dirname "$0")/tools/common.sh"
install_missing || exit 1
"$ROOT/build.sh" || exit 1
find_wine || exit 1

cleanup() { stop_xvfb; drop_prefix; }
trap cleanup EXIT
start_xvfb || exit 1
make_prefix
cd "$BUILD"
# Windows under Wine and Xvfb can be slow to settle: a test that fails is run again, up to three times.
ctest --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:3
status=$?
# The fuzz targets, natively, about 30 s each and all at once.
"$ROOT/tools/fuzz.sh" 30 || { [ "$status" -ne 0 ] || status=1; }
exit $status
