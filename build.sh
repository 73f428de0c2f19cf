#!/usr/bin/env bash
# Configures and builds everything in build/, then refreshes dist/ with the deliverables.
set -euo pipefail
. "$(dirname "$0")/tools/common.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/i686-mingw.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD"
rm -rf "$DIST"
mkdir -p "$DIST"
for f in Orbicast.exe OC_WLANdll.dll OC_WLANdll2.dll OC_Firewall.dll OC_NwAdapter.dll OC_Display.dll OC_Hook.dll \
         OC_Resdll.dll OC_mcdll.dll OC_mcschn.dll; do
  [ -f "$BUILD/bin/$f" ] && cp "$BUILD/bin/$f" "$DIST/"
done
echo "dist: $(cd "$DIST" && ls | tr '\n' ' ')"
