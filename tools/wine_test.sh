#!/usr/bin/env bash
# Runs a test program under Wine (the tests' emulator). The test support code
# creates the file named by OC_TEST_BEGAN once the program begins its tests;
# when Wine ends with an error before that, the test's environment failed to
# start and the line below says so (test.sh may run such a test once more).
#   wine_test.sh <wine> <program> [arguments]
wine=$1
shift
began=$(mktemp /tmp/orbicast-began.XXXXXX) || exit 1
rm -f "$began"
OC_TEST_BEGAN="Z:${began//\//\\}" "$wine" "$@"
rc=$?
if [ "$rc" -ne 0 ] && [ ! -e "$began" ]; then
  echo "OC-ENVIRONMENT-FAILED: Wine ended with $rc before the test program began"
fi
rm -f "$began"
exit "$rc"
