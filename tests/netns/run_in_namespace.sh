#!/usr/bin/env bash
# Runs tests of a test program inside a network namespace of its own, with a
# Wine server and prefix of their own there (Wine makes sockets in its
# server): what they send reaches only that namespace's loopback.
#   run_in_namespace.sh <common.sh> <test program> <gtest filter> [network set-up]
# The set-up script, when given, runs inside the namespace first. With
# --projector in its place the namespace is the PC's of the stand-in
# projector's network (tools/projector_network.sh), with the stand-in
# projector in its own namespace; the tests find its address, passcode and
# transcript in OC_PROJECTOR_ADDRESS, OC_PROJECTOR_PASSCODE and
# OC_PROJECTOR_TRANSCRIPT.
set -u
common=$1 program=$2 filter=$3 setup=${4:-}
# What failed before the tests began is marked as their environment's (test.sh).
env_failed() { echo "OC-ENVIRONMENT-FAILED: $*"; exit 1; }
if [ "$setup" = --projector ]; then
  . "$common"
  . "$(dirname "$common")/projector_network.sh"
  find_wine || exit 1
  work=$(mktemp -d /tmp/orbicast-road.XXXXXX)
  trap 'pn_down; rm -rf "$work"' EXIT
  pn_up "t$$" || env_failed "cannot make the projector's network"
  pn_start_projector "$work/prefix" "$(dirname "$program")/ProjectorSim.exe" "$work/transcript.txt" </dev/null ||
    env_failed "the stand-in projector did not start"
  ns=$PN_PC_NS
  export OC_PC_ADDRESS=$PN_PC_ADDRESS OC_PROJECTOR_ADDRESS=$PN_PROJECTOR_ADDRESS OC_PROJECTOR_PASSCODE=$PN_PASSCODE
  export OC_PROJECTOR_TRANSCRIPT="Z:${work//\//\\}\\transcript.txt"
else
  ns="oc-test-$$"
  ip netns add "$ns" || env_failed "cannot make a network namespace"
  trap 'ip netns del "$ns" 2>/dev/null' EXIT
  ip netns exec "$ns" ip link set lo up
  if [ -n "$setup" ]; then
    ip netns exec "$ns" bash "$setup" || env_failed "network set-up failed"
  fi
fi
ip netns exec "$ns" bash -c '
  . "$1"
  find_wine || exit 1
  make_prefix </dev/null >/dev/null 2>&1
  out=$(mktemp)
  "$(dirname "$1")/wine_test.sh" "$WINE" "$2" --gtest_filter="$3" --gtest_color=no </dev/null | tee "$out"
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
