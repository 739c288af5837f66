#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources (scripts/format.sh
# --check), builds Dovalek once, whole (program, every test program, benchmarks),
# with AddressSanitizer and UndefinedBehaviorSanitizer and warnings as errors,
# and runs every test under the sanitizers: the folder tests, the acceptance
# road, the gallery. Then the Windows host module, cross-compiled with
# mingw-w64, runs its tests under Wine. One sanitized build in place of a plain
# one and a sanitized core keeps the command inside its time on two cores
# (docs/build-notes.md); the plain build is scripts/build.sh's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DOVALEK_BUILD_DIR:-$root/build}"
asan_build="$build-asan"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

echo "== checking the layout of the sources"
"$root/scripts/format.sh" --check

echo "== building with AddressSanitizer and UndefinedBehaviorSanitizer"
# Warnings are errors here; a user's own build only shows them.
if ! cmake -S "$root" -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
    -DDOVALEK_SANITIZE=ON -DDOVALEK_WERROR=ON > "$asan_build.configure.log" 2>&1; then
  cat "$asan_build.configure.log" >&2
  exit 1
fi
cmake --build "$asan_build"

echo "== building the Windows host module"
win_build="$build-windows"
cmake -S "$root/host/windows" -B "$win_build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DVELTRANO_ICON_ICO="$asan_build/host/veltrano.ico" > "$win_build.configure.log" 2>&1 \
  || { cat "$win_build.configure.log" >&2; exit 1; }
cmake --build "$win_build"

# Wine keeps its own registry in a prefix of the test run, quiet and headless.
export WINEPREFIX="$win_build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=

status=0
echo "== running the tests under the sanitizers"
# intercept_tls_get_addr=0: GCC 12's interceptor takes a dynamic TLS block
# that lands at a certain page offset for an old glibc's, and the leak
# checker's tracer then dies at exit, now and then, after every test passed.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --test-dir "$asan_build" --output-on-failure -j "$jobs" || status=1
echo "== running the Windows host tests under Wine"
ctest --test-dir "$win_build" --output-on-failure || status=1
exit $status
