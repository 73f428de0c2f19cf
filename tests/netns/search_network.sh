#!/usr/bin/env bash
# A PC's network inside the test's own namespace: a veth pair whose ends are
# the PC's adapter (10.211.0.1) and the stand-in projector's (10.211.0.2),
# both here, with the multicast route of the projector search. Each end takes
# what the other sends from a local address. Nothing leaves the namespace.
set -e
ip link add oc-pc type veth peer name oc-pj
ip addr add 10.211.0.1/24 dev oc-pc
ip addr add 10.211.0.2/24 dev oc-pj
for dev in all oc-pc oc-pj; do
  sysctl -qw net.ipv4.conf.$dev.rp_filter=0 net.ipv4.conf.$dev.accept_local=1
done
ip link set oc-pc up
ip link set oc-pj up
ip route add 224.0.0.0/4 dev oc-pc
