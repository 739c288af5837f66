#!/usr/bin/env bash
# Builds every source on its own (unity batches off) into build-nounity/, so a
# file that compiles only because an earlier file of its batch included what
# it uses fails here. Unoptimised and without debug information: only the
# compile matters. Extra arguments go to ninja (e.g. -j4).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DOVALEK_BUILD_DIR:-$root/build}-nounity"
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
    -DDOVALEK_UNITY_BUILD=OFF > "$build.configure.log" 2>&1; then
  cat "$build.configure.log" >&2
  exit 1
fi
cmake --build "$build" -- -k 0 "$@"
