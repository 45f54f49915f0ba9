#!/usr/bin/env bash
# scripts/check-windows-imports.sh against small Windows programs built here
# with MinGW and against made-up import tables, one row each: the programs
# show the faults a real build makes (a DLL of MinGW's run-time, a library
# Windows does not ship); the made-up tables the edges of objdump's output.
set -u
root=$1
check="$root/scripts/check-windows-imports.sh"
work=$(mktemp -d /tmp/vv-win-imports-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- programs built with MinGW -------------------------------------------------
cat >"$work/box.c" <<'C'
#include <windows.h>
int main(void) { return MessageBoxA(NULL, "x", "y", MB_OK) == 0; }
C
cat >"$work/socket.c" <<'C'
#include <winsock2.h>
int main(void) { WSADATA data; return WSAStartup(MAKEWORD(2, 2), &data); }
C
cat >"$work/stream.cpp" <<'C'
#include <iostream>
int main() { std::cout << "x" << std::endl; }
C
build() {  # build NAME COMPILER SOURCE FLAGS...
  local name=$1 compiler=$2 source=$3
  shift 3
  "$compiler" -o "$work/$name.exe" "$work/$source" "$@" 2>"$work/$name.build" ||
    { fail "$name: could not build: $(cat "$work/$name.build")"; }
}
build system-only x86_64-w64-mingw32-gcc-posix box.c -static
build winsock x86_64-w64-mingw32-gcc-posix socket.c -static -lws2_32
# The C++ run-time left shared: the program would need MinGW's DLLs.
build shared-runtime x86_64-w64-mingw32-g++-posix stream.cpp
build static-runtime x86_64-w64-mingw32-g++-posix stream.cpp -static

# --- made-up import tables, through a stand-in objdump ---------------------------
stub="$work/stub"
mkdir -p "$stub"
cat >"$stub/x86_64-w64-mingw32-objdump" <<'SH'
#!/bin/sh
cat "$FAKE_TABLE"
SH
chmod +x "$stub/x86_64-w64-mingw32-objdump"
table() {  # table NAME DLL...: an import table in objdump -p's form
  local name=$1
  shift
  { echo "The Import Tables (interpreted .idata section contents)"
    for dll in "$@"; do printf '\tDLL Name: %s\r\n\tvma:  Hint/Ord Member-Name Bound-To\n' "$dll"; done
  } >"$work/$name.table"
}
table mixed-case kernel32.dll User32.DLL OPENGL32.dll msvcrt.dll
table extra-dll KERNEL32.dll SDL2.dll USER32.dll
table lookalike KERNEL32.dll KERNEL32.dll.evil
table none
printf 'objdump: file format not recognized\n' >"$work/garbage.table"

# name | how to check | expected exit | what stderr must say (ERE; empty: nothing)
cases=(
  "system-only|exe|0|"
  "static-runtime|exe|0|"
  "winsock|exe|1|imports WS2_32\.dll, which Windows does not ship"
  "shared-runtime|exe|1|imports lib(stdc\+\+-6|gcc_s_seh-1|winpthread-1)\.dll, which Windows does not ship"
  "mixed-case|table|0|"
  "extra-dll|table|1|imports SDL2\.dll, which Windows does not ship"
  "lookalike|table|1|imports KERNEL32\.dll\.evil,"
  "none|table|1|has no DLL imports"
  "garbage|table|1|has no DLL imports"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name how expected message <<<"$row"
  if [ "$how" = exe ]; then
    [ -f "$work/$name.exe" ] || continue
    bash "$check" "$work/$name.exe" >"$work/$name.out" 2>"$work/$name.err"
  else
    FAKE_TABLE="$work/$name.table" PATH="$stub:$PATH" bash "$check" "$work/$name.exe" >"$work/$name.out" 2>"$work/$name.err"
  fi
  rc=$?
  err=$(cat "$work/$name.err")
  [ "$rc" = "$expected" ] || fail "$name: exit $rc, expected $expected ($err)"
  if [ -z "$message" ]; then
    [ -z "$err" ] || fail "$name: unexpected message: $err"
  else
    [ "$(wc -l <"$work/$name.err")" = 1 ] || fail "$name: expected one line, got: $err"
    grep -qE "$message" "$work/$name.err" || fail "$name: message '$err' does not match '$message'"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "windows imports test passed"
