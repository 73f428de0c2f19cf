#!/usr/bin/env bash
# Inside the test's namespace: one adapter with 10.210.0.1/24, a veth pair
# whose other end holds no address, so what is sent there stays here.
set -e
ip link add oc0 type veth peer name oc1
ip link set oc1 up
ip addr add 10.210.0.1/24 dev oc0
ip link set oc0 up
