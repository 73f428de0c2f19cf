#!/usr/bin/env bash
# Builds, lays out build/run/ and starts Orbicast there under Wine.
set -uo pipefail
. "$(dirname "$0")/tools/common.sh"
install_missing || exit 1
"$ROOT/build.sh" || exit 1
find_wine || exit 1

RUN="$BUILD/run"
mkdir -p "$RUN"
cp "$DIST"/* "$RUN/"
# Stand-ins for what lies outside the system, where built.
for f in Vudorevid.exe Vellmark.exe ProjectorSim.exe; do
  [ -f "$BUILD/bin/$f" ] && cp "$BUILD/bin/$f" "$RUN/"
done

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  start_xvfb || exit 1
fi

cleanup() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  [ -n "${SIM_PID:-}" ] && kill "$SIM_PID" 2>/dev/null
  "$WINESERVER" -k >/dev/null 2>&1
  stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Only now the server and the prefix's desktop: they take the display they
# find, and without one no window of the run could be made.
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$BUILD/wineprefix"
mkdir -p "$WINEPREFIX"
"$WINESERVER" -p
[ -f "$WINEPREFIX/system.reg" ] || "$WINE" wineboot -i </dev/null >/dev/null 2>&1
setup_prefix_fonts

cd "$RUN"
# A plain projector on 127.0.0.2 (its port 23 needs root).
if [ -f ProjectorSim.exe ]; then
  "$WINE" ProjectorSim.exe 127.0.0.2 --transcript projector-transcript.txt </dev/null &
  SIM_PID=$!
fi
"$WINE" Orbicast.exe </dev/null &
APP_PID=$!

if [ "$headless" = 1 ]; then
  shot="$BUILD/orbicast-screenshot.png"
  for i in $(seq 300); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Orbicast"'; then
      sleep 1
      xwd -root -silent | convert xwd:- "$shot" && echo "screenshot: $shot"
      break
    fi
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.2
  done
fi
echo "Orbicast runs in $RUN (Ctrl+C ends it)"
wait "$APP_PID"
