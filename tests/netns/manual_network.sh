#!/usr/bin/env bash
# Inside the test's namespace: the PC's adapter with 10.210.0.1/24 and, on the
# other end of its veth pair, the stand-in projector's 10.210.0.2/24.
set -e
ip link add oc0 type veth peer name oc1
ip addr add 10.210.0.1/24 dev oc0
ip addr add 10.210.0.2/24 dev oc1
ip link set oc0 up
ip link set oc1 up
