#!/usr/bin/env bash
# Runs tests of a test program inside a network namespace of its own, with a
# Wine server and prefix of their own there (Wine makes sockets in its
# server): what they send reaches only that namespace's loopback.
#   run_in_namespace.sh <common.sh> <test program> <gtest filter> [network set-up]
# The set-up script, when given, runs inside the namespace first.
set -u
common=$1 program=$2 filter=$3 setup=${4:-}
ns="oc-test-$$"
ip netns add "$ns" || { echo "cannot make a network namespace" >&2; exit 1; }
trap 'ip netns del "$ns" 2>/dev/null' EXIT
ip netns exec "$ns" ip link set lo up
if [ -n "$setup" ]; then
  ip netns exec "$ns" bash "$setup" || { echo "network set-up failed" >&2; exit 1; }
fi
ip netns exec "$ns" bash -c '
  . "$1"
  find_wine || exit 1
  make_prefix </dev/null >/dev/null 2>&1
  out=$(mktemp)
  "$WINE" "$2" --gtest_filter="$3" --gtest_color=no </dev/null | tee "$out"
  rc=${PIPESTATUS[0]}
  drop_prefix </dev/null >/dev/null 2>&1
  # gtest ends with 0 for a filter that matches nothing and for skipped tests.
  if [ "$rc" = 0 ] && ! grep -q "^\[  PASSED  \] [1-9]" "$out"; then
    echo "no test of $3 ran" >&2; rc=1
  fi
  if [ "$rc" = 0 ] && grep -q "^\[  SKIPPED \]" "$out"; then
    echo "a test of $3 was skipped" >&2; rc=1
  fi
  rm -f "$out"
  exit $rc' bash "$common" "$program" "$filter"
