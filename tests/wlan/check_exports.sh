#!/usr/bin/env bash
# Compares a DLL's export table with a list of "ordinal name" lines and checks
# that it imports only system libraries.
# usage: check_exports.sh objdump dll expected-list
set -u
objdump=$1 dll=$2 expected=$3
dump=$("$objdump" -p "$dll") || { echo "objdump failed on $dll"; exit 1; }
base=$(awk '/^Ordinal Base/ {print $3}' <<<"$dump")
actual=$(awk -v base="$base" '
  /^\[Ordinal\/Name Pointer\] Table/ {on=1; next}
  on && /^\s*$/ {on=0}
  on { gsub(/[\[\]]/, " "); print $1 + base, $2 }' <<<"$dump" | sort -n)
want=$(grep -v '^#' "$expected" | sed '/^\s*$/d' | sort -n)
status=0
if [ "$actual" != "$want" ]; then
  echo "exports of $(basename "$dll") differ:"
  diff <(echo "$want") <(echo "$actual")
  status=1
fi
allowed=" kernel32.dll user32.dll advapi32.dll ws2_32.dll msvcrt.dll ole32.dll oleaut32.dll rpcrt4.dll wlanapi.dll "
for lib in $(awk '/DLL Name:/ {print tolower($3)}' <<<"$dump"); do
  case "$allowed" in *" $lib "*) ;; *) echo "$(basename "$dll") imports $lib"; status=1 ;; esac
done
[ $status = 0 ] && echo "$(basename "$dll"): $(wc -l <<<"$actual") exports, system imports only"
exit $status
