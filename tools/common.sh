# Shared by build.sh, run.sh and test.sh.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
DIST="$ROOT/dist"

# Debian 12 packages the harness needs.
PACKAGES="g++-mingw-w64-i686 binutils-mingw-w64-i686 cmake ninja-build googletest wine wine32:i386 wine64 xvfb xauth x11-apps x11-utils imagemagick python3 clang libclang-rt-14-dev fonts-ipafont-gothic fonts-wqy-microhei"

missing_packages() {
  local p out=""
  for p in $PACKAGES; do
    dpkg -s "$p" >/dev/null 2>&1 || out="$out $p"
  done
  echo $out
}

# Installs what dpkg says is missing. With OC_CHECK_ONLY=1 only reports it.
install_missing() {
  local need
  need=$(missing_packages)
  if [ -z "$need" ]; then
    echo "packages: all present"
    return 0
  fi
  echo "packages missing:$need" | sed 's/:/: /'
  if [ "${OC_CHECK_ONLY:-0}" = 1 ]; then return 0; fi
  case " $need " in *":i386"*) dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ;; esac
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $need
}

find_wine() {
  WINE=$(command -v wine || command -v wine-stable || { [ -x /usr/lib/wine/wine ] && echo /usr/lib/wine/wine; })
  WINESERVER=$(command -v wineserver || command -v wineserver-stable || { [ -x /usr/lib/wine/wineserver ] && echo /usr/lib/wine/wineserver; })
  [ -n "$WINE" ] && [ -n "$WINESERVER" ] || { echo "wine not found" >&2; return 1; }
  export WINE WINESERVER
}

# A throwaway 32-bit prefix with the crash dialog off, and a persistent server.
make_prefix() {
  export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX
  WINEPREFIX=$(mktemp -d /tmp/orbicast-wine.XXXXXX)
  # The server and the prefix's services start here, with no pipe of ours
  # open: a test whose output ctest reads must not pass its pipe on to them.
  "$WINESERVER" -p
  "$WINE" wineboot -i </dev/null >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
  setup_prefix_fonts
  # A new prefix can be left with two service managers that each know only
  # part of the services; a restart leaves one.
  "$WINESERVER" -k
  "$WINESERVER" -p
  "$WINE" wineboot </dev/null >/dev/null 2>&1
}

# Fonts that Windows always has, for a prefix: the dialogs' titles ask for
# "MS Shell Dlg" and Japanese bodies for "MS UI Gothic", both with the
# Shift-JIS character set, where Wine's own pick can lack Latin glyphs
# (IPAGothic has Latin and kana); SimSun is where Chinese text falls back to
# from the other faces (WenQuanYi Micro Hei has the simplified ideographs).
# Arguments, when given, are a command to run Wine through (ip netns exec NS).
setup_prefix_fonts() {
  local face with
  for face in "MS Shell Dlg=IPAGothic" "MS UI Gothic=IPAGothic" "SimSun=WenQuanYi Micro Hei"; do
    with=${face#*=}
    "$@" "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${face%%=*}" /t REG_SZ /d "$with" /f </dev/null >/dev/null 2>&1
  done
}

drop_prefix() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  "$WINESERVER" -k >/dev/null 2>&1 || true
  case "$WINEPREFIX" in /tmp/orbicast-wine.*) rm -rf "$WINEPREFIX" ;; esac
}

# Starts Xvfb on the first free display; sets XVFB_PID and DISPLAY.
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
  echo "Xvfb did not start" >&2
  return 1
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=
}
