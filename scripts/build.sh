#!/usr/bin/env bash
# Configures and builds Dovalek into build/ (or $DOVALEK_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DOVALEK_BUILD_DIR:-$root/build}"
# Line tables (-g1) are enough for stack traces and profiles; full debug
# information makes the build about a third slower.
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "$@" > "$build.configure.log" 2>&1; then
  cat "$build.configure.log" >&2
  exit 1
fi
cmake --build "$build"
