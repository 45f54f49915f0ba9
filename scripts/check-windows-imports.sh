#!/usr/bin/env bash
# check-windows-imports.sh EXE: fails with one line naming the first DLL that
# EXE imports and packaging/windows/system-dlls.txt does not list, so a Windows
# machine would need something installed before the show could start. Reads
# the import table with MinGW's objdump (x86_64-w64-mingw32-objdump -p).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: scripts/check-windows-imports.sh EXE" >&2; exit 2; }
exe=$1
headers=$(x86_64-w64-mingw32-objdump -p "$exe" 2>&1) ||
  { echo "check-windows-imports.sh: objdump cannot read $exe" >&2; exit 1; }
imports=$(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$headers" | tr -d '\r')
# A Windows program always imports KERNEL32 at least; an empty table means the
# file is not one (or objdump changed its output), never that all is well.
[ -n "$imports" ] || { echo "check-windows-imports.sh: $exe has no DLL imports; not a Windows program?" >&2; exit 1; }
allowed=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$root/packaging/windows/system-dlls.txt" | grep -v '^$' | tr '[:upper:]' '[:lower:]')
while read -r dll; do
  if ! grep -qxF "$(tr '[:upper:]' '[:lower:]' <<<"$dll")" <<<"$allowed"; then
    echo "check-windows-imports.sh: $(basename "$exe") imports $dll, which Windows does not ship (packaging/windows/system-dlls.txt)" >&2
    exit 1
  fi
done <<<"$imports"
