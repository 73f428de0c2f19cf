# The stand-in projector's network, for ./run.sh and the end-to-end test of
# the connection road: a "PC" and a "projector" network namespace of their
# own, joined by a veth pair with a private address pair. Nothing of it
# touches the machine's own interfaces. Needs root; sourced after common.sh.
PN_PC_ADDRESS=192.168.27.1
PN_PROJECTOR_ADDRESS=192.168.27.2
PN_PC_DEVICE=ocpc
PN_PC_NS= PN_PJ_NS= PN_PASSCODE=

# pn_up <tag>: makes oc-pc-<tag> and oc-pj-<tag> and the link between them.
pn_up() {
  PN_PC_NS="oc-pc-$1"
  ip netns add "$PN_PC_NS" || { PN_PC_NS=; return 1; }
  PN_PJ_NS="oc-pj-$1"
  ip netns add "$PN_PJ_NS" || { PN_PJ_NS=; return 1; }
  ip -n "$PN_PC_NS" link add "$PN_PC_DEVICE" type veth peer name ocpj netns "$PN_PJ_NS" &&
    ip -n "$PN_PC_NS" addr add "$PN_PC_ADDRESS/24" dev "$PN_PC_DEVICE" &&
    ip -n "$PN_PJ_NS" addr add "$PN_PROJECTOR_ADDRESS/24" dev ocpj &&
    ip -n "$PN_PC_NS" link set lo up && ip -n "$PN_PJ_NS" link set lo up &&
    ip -n "$PN_PC_NS" link set "$PN_PC_DEVICE" up && ip -n "$PN_PJ_NS" link set ocpj up &&
    # The projector search goes out as multicast on the PC's adapter.
    ip -n "$PN_PC_NS" route add 224.0.0.0/4 dev "$PN_PC_DEVICE"
}

# pn_down: ends what runs in the two namespaces (only what was started there)
# and removes them, and the veth pair with them.
pn_down() {
  local ns pids i
  for ns in $PN_PC_NS $PN_PJ_NS; do
    pids=$(ip netns pids "$ns" 2>/dev/null)
    [ -n "$pids" ] && kill $pids 2>/dev/null
  done
  for i in $(seq 50); do
    pids=$(for ns in $PN_PC_NS $PN_PJ_NS; do ip netns pids "$ns" 2>/dev/null; done)
    [ -z "$pids" ] && break
    sleep 0.1
  done
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  for ns in $PN_PC_NS $PN_PJ_NS; do ip netns del "$ns" 2>/dev/null; done
  PN_PC_NS= PN_PJ_NS=
}

# pn_wine_projector <prefix> <args...>: Wine in the projector namespace, with
# a prefix and server of its own there (Wine makes sockets in its server).
pn_wine_projector() {
  local prefix=$1
  shift
  ip netns exec "$PN_PJ_NS" env WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all \
    WINEDLLOVERRIDES="mscoree,mshtml=" "$@"
}

# pn_start_projector <prefix> <ProjectorSim.exe> <transcript>: starts the
# stand-in projector and waits for it to listen; sets PN_PASSCODE.
pn_start_projector() {
  local prefix=$1 sim=$2 transcript=$3 out i
  mkdir -p "$prefix"
  pn_wine_projector "$prefix" "$WINESERVER" -p </dev/null >/dev/null 2>&1 || return 1
  PN_PASSCODE=$(pn_wine_projector "$prefix" "$WINE" "$sim" "$PN_PROJECTOR_ADDRESS" --passcode </dev/null 2>/dev/null |
    tr -d '\r' | sed -n 's/^passcode //p')
  [ -n "$PN_PASSCODE" ] || { echo "the stand-in projector gave no passcode" >&2; return 1; }
  out="$transcript.out"
  pn_wine_projector "$prefix" "$WINE" "$sim" "$PN_PROJECTOR_ADDRESS" --transcript "$transcript" </dev/null >"$out" 2>&1 &
  for i in $(seq 300); do
    grep -q "^listening $PN_PROJECTOR_ADDRESS" "$out" && return 0
    kill -0 $! 2>/dev/null || break
    sleep 0.1
  done
  echo "the stand-in projector did not start:" >&2
  cat "$out" >&2
  return 1
}

# pn_adapter_script <ini file>: the adapter library's stand-in script naming
# the PC's adapter by the key Wine gives it. Run with the PC prefix's
# environment; the namespace's Wine server must be up.
pn_adapter_script() {
  local key i
  # A new prefix lists its adapters a moment after its boot.
  for i in $(seq 20); do
    key=$(ip netns exec "$PN_PC_NS" "$WINE" reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\NetworkCards' /s \
      </dev/null 2>/dev/null | tr -d '\r' | awk -v dev="$PN_PC_DEVICE" '$1 == "Description" {d = $3} $1 == "ServiceName" && d == dev {print $3}')
    [ -n "$key" ] && break
    sleep 0.5
  done
  [ -n "$key" ] || { echo "no adapter $PN_PC_DEVICE in the PC namespace" >&2; return 1; }
  printf '[Cards]\r\nCount=1\r\n[Card0]\r\nDescription=%s\r\nServiceName=%s\r\nExist=1\r\nEnable=1\r\nWireless=0\r\nStatus=1\r\nConnectionName=LAN\r\n' \
    "$PN_PC_DEVICE" "$key" >"$1"
}
