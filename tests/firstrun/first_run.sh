#!/usr/bin/env bash
# ./run.sh as on a machine that never ran the project: no Wine prefix and no
# display. It must print the screenshot's path, and the screenshot must show
# the wizard's start page; as root also the stand-in projector's address and
# passcode, and its network must be gone when run.sh has ended. The tree is a
# copy holding run.sh and tools/ as they are, the built dist/ and stand-ins,
# and a build.sh that leaves them alone.
# Usage: first_run.sh <source root> <build bin folder> <dist folder>
set -uo pipefail
SRC=$1 BIN=$2 DIST=$3
T=$(mktemp -d /tmp/orbicast-firstrun.XXXXXX)
RUN_PID=
cleanup() {
  if [ -n "$RUN_PID" ]; then kill -TERM "$RUN_PID" 2>/dev/null; wait "$RUN_PID" 2>/dev/null; fi
  rm -rf "$T"
}
trap cleanup EXIT

mkdir -p "$T/tools" "$T/build/bin" "$T/dist"
cp "$SRC/run.sh" "$T/"
cp "$SRC/tools/common.sh" "$SRC/tools/projector_network.sh" "$T/tools/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$T/build.sh"
chmod +x "$T/run.sh" "$T/build.sh"
cp "$DIST"/* "$T/dist/"
for f in Vudorevid.exe Vellmark.exe ProjectorSim.exe; do
  [ -f "$BIN/$f" ] && cp "$BIN/$f" "$T/build/bin/"
done
mkdir -p "$T/build/bin/doubles"
cp "$BIN/doubles/OC_NwAdapter.dll" "$T/build/bin/doubles/"

(unset DISPLAY WINEPREFIX WINEDEBUG WINEARCH WINEDLLOVERRIDES; exec "$T/run.sh" >"$T/out.txt" 2>&1 </dev/null) &
RUN_PID=$!
shot="$T/build/orbicast-screenshot.png"
for _ in $(seq 900); do
  grep -q '^Orbicast runs in ' "$T/out.txt" && break
  kill -0 "$RUN_PID" 2>/dev/null || break
  sleep 0.2
done
# The windows on run.sh's own display (its Xvfb is its child), while it runs.
display=$(ps -o args= --ppid "$RUN_PID" | awk '$1 ~ /Xvfb$/ { print $2; exit }')
tree=
[ -n "$display" ] && tree=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null)
ran=$RUN_PID
kill -TERM "$RUN_PID" 2>/dev/null
wait "$RUN_PID" 2>/dev/null
RUN_PID=

fail() { echo "FAIL: $*"; echo "--- run.sh printed:"; cat "$T/out.txt"; exit 1; }
grep -qx "screenshot: $shot" "$T/out.txt" || fail "no screenshot path printed"
[ -s "$shot" ] || fail "no screenshot written"
# Below the desktop's tray strip at the top, an empty virtual screen has one
# colour; the skinned main window many more.
colours=$(convert "$shot" -crop 1024x700+0+68 +repage -format '%k' info:) || fail "screenshot unreadable"
[ "$colours" -gt 8 ] || fail "screenshot shows no window ($colours colours)"
# A window titled "Orbicast" of the main skin's size (112 wide, 320 or 160
# high), not any box with the program's title.
main=$(grep '"Orbicast"' <<<"$tree" | grep -E ' 112x(320|160)\+')
[ -n "$main" ] || fail "no main window of the skin's size; windows titled Orbicast: $(grep '"Orbicast"' <<<"$tree")"
# The start page: its skin's caption colour spans its 510 pixels' width.
frame=$(convert "$shot" -fill black +opaque '#EC8A01' -fill white -opaque '#EC8A01' -trim -format '%w' info:) || fail "screenshot unreadable"
[ "$frame" -ge 500 ] || fail "screenshot shows no start page (frame $frame wide)"
if [ "$(id -u)" = 0 ]; then
  grep -qx 'projector: 192.168.27.2' "$T/out.txt" || fail "no projector address printed"
  grep -qxE 'passcode: [A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{4}' "$T/out.txt" || fail "no passcode printed"
  ip netns list 2>/dev/null | grep -q "oc-p[cj]-run$ran\b" && fail "the projector's network is left"
fi
[ -e "$T/build/wineprefix/system.reg" ] || fail "no prefix was made"
echo "first run: screenshot with $colours colours; main window:$main"
