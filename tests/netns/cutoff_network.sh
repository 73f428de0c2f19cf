#!/usr/bin/env bash
# Inside the test's namespace: the PC's adapter with 10.212.0.1/24 on a veth
# pair whose other end holds no address. 10.212.0.9 is on the link with no
# host: its address resolution fails within 200 ms and the PC itself answers
# a ping with "host unreachable". 10.212.0.8 has a neighbour entry that no one
# owns: what is sent to it is dropped without an answer.
set -e
ip link add oc-cut0 type veth peer name oc-cut1
ip addr add 10.212.0.1/24 dev oc-cut0
sysctl -qw net.ipv4.neigh.oc-cut0.mcast_solicit=1 net.ipv4.neigh.oc-cut0.retrans_time_ms=200
ip link set oc-cut0 up
ip link set oc-cut1 up
ip neigh replace 10.212.0.8 lladdr 02:00:0a:d4:00:08 dev oc-cut0 nud permanent
