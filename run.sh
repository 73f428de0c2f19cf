#!/usr/bin/env bash
# Builds, lays out build/run/ and starts Orbicast there under Wine. As root,
# the stand-in projector sits in a network of its own beside the program's
# (tools/projector_network.sh), where Search, its passcode and its address
# reach it; otherwise it listens on 127.0.0.2.
set -uo pipefail
. "$(dirname "$0")/tools/common.sh"
. "$ROOT/tools/projector_network.sh"
install_missing || exit 1
"$ROOT/build.sh" || exit 1
find_wine || exit 1

RUN="$BUILD/run"
mkdir -p "$RUN"
cp "$DIST"/* "$RUN/"
rm -f "$RUN/OC_NwAdapter.ini" "$RUN/OC_NwAdapter.calls"
# Stand-ins for what lies outside the system, where built.
for f in Vudorevid.exe Vellmark.exe ProjectorSim.exe; do
  [ -f "$BUILD/bin/$f" ] && cp "$BUILD/bin/$f" "$RUN/"
done

# One run at a time: the prefix and its server are this run's alone.
exec 9>"$BUILD/run.lock"
flock -n 9 || { echo "another ./run.sh is running" >&2; exit 1; }

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  start_xvfb || exit 1
fi

IN_PC=()
cleanup() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  [ -n "${SIM_PID:-}" ] && kill "$SIM_PID" 2>/dev/null
  "${IN_PC[@]}" "$WINESERVER" -k >/dev/null 2>&1
  pn_down
  stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

network=0
if [ "$(id -u)" != 0 ]; then
  echo "not root: Orbicast starts without the stand-in projector's network"
elif [ -f "$RUN/ProjectorSim.exe" ] && [ -f "$BUILD/bin/doubles/OC_NwAdapter.dll" ]; then
  if pn_up "run$$"; then
    network=1
    # The program, its Wine server included, runs in the PC's namespace.
    IN_PC=(ip netns exec "$PN_PC_NS")
  else
    pn_down
    echo "no network namespaces here: Orbicast starts without the stand-in projector's network"
  fi
fi

# Only now the server and the prefix's desktop: they take the display they
# find, and without one no window of the run could be made.
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$BUILD/wineprefix"
mkdir -p "$WINEPREFIX"
# A server of this prefix left outside the namespace would take the
# program's sockets: the run starts its own.
"$WINESERVER" -k >/dev/null 2>&1
"${IN_PC[@]}" "$WINESERVER" -p
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "${IN_PC[@]}" "$WINE" wineboot -i </dev/null >/dev/null 2>&1
  # A new prefix's first server lists no adapters in the registry (and can
  # be left with two service managers); the next one does.
  "${IN_PC[@]}" "$WINESERVER" -k
  "${IN_PC[@]}" "$WINESERVER" -p
fi
setup_prefix_fonts "${IN_PC[@]}"

cd "$RUN"
if [ "$network" = 1 ]; then
  # Wine answers no adapter queries: the adapter library's stand-in names
  # the PC's end of the veth pair as a wired adapter with link.
  cp "$BUILD/bin/doubles/OC_NwAdapter.dll" "$RUN/"
  pn_adapter_script "$RUN/OC_NwAdapter.ini" || exit 1
  pn_start_projector "$BUILD/wineprefix-projector" "$RUN/ProjectorSim.exe" "$RUN/projector-transcript.txt" || exit 1
elif [ -f ProjectorSim.exe ]; then
  # A plain projector on 127.0.0.2 (its port 23 needs root).
  "$WINE" ProjectorSim.exe 127.0.0.2 --transcript projector-transcript.txt </dev/null &
  SIM_PID=$!
fi
"${IN_PC[@]}" "$WINE" Orbicast.exe </dev/null &
APP_PID=$!

# The wizard's start page: a viewable window of the program, without a name
# and wider than 400 pixels.
start_page_shown() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/\(has no name\): \("orbicast.exe"/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {w = $2} /Map State: IsViewable/ {v = 1} END {exit !(v && w > 400)}' &&
      return 0
  done
  return 1
}

if [ "$headless" = 1 ]; then
  shot="$BUILD/orbicast-screenshot.png"
  frame="$BUILD/screen.xwd"
  for i in $(seq 300); do
    kill -0 "$APP_PID" 2>/dev/null || break
    if start_page_shown; then
      # Drawn once two looks a moment apart show the same screen.
      xwd -root -silent >"$frame.0"
      for j in $(seq 50); do
        sleep 0.2
        xwd -root -silent >"$frame.1"
        cmp -s "$frame.0" "$frame.1" && break
        mv "$frame.1" "$frame.0"
      done
      convert "xwd:$frame.0" "$shot" && echo "screenshot: $shot"
      rm -f "$frame.0" "$frame.1"
      break
    fi
    sleep 0.2
  done
fi
if [ "$network" = 1 ]; then
  echo "projector: $PN_PROJECTOR_ADDRESS"
  echo "passcode: $PN_PASSCODE"
fi
echo "Orbicast runs in $RUN (Ctrl+C ends it)"
wait "$APP_PID"
