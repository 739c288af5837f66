#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Dovalek needs.
# Idempotent: packages already present are not touched; a missing one fails loudly.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config git lld
  # the layout check (.clang-format, scripts/format.sh)
  clang-format
  # Qt 6 (widgets, PDF reading, SVG for the icon, translations of Qt's own texts)
  qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-svg-dev qt6-translations-l10n
  qt6-qpa-plugins libgl-dev
  # libraries
  libsqlite3-dev nlohmann-json3-dev libqrcodegencpp-dev libzip-dev
  libxlsxwriter-dev libcurl4-openssl-dev libssl-dev zlib1g-dev
  # PNG layouts Qt's reader cannot scale are read in bands; the report
  # streams its JPEG photos through libjpeg
  libpng-dev libjpeg62-turbo-dev
  # benchmarks only: the peer library the XLS decoder is measured against
  libfreexl-dev
  # fonts embedded into the reports (Symbola: outlines of symbols and emoji);
  # emoji typed into fields show in the window
  fonts-liberation2 fonts-symbola fonts-noto-color-emoji
  # tests: fake HTTP servers, certificates, PDF inspection, headless display, fixtures, QR scanning
  libcpp-httplib-dev openssl poppler-utils xvfb xauth python3 libzbar-dev
  # the host places its window through the X server
  libxcb1-dev
  # tests: images made by other programs (ImageMagick, cjpeg)
  imagemagick libjpeg-turbo-progs
  # tests: backups restored from a text dump, as the sqlite3 command-line tool writes them
  sqlite3
  # tests on a real display (tests/display, tests/host): a window manager, and input sent through the X server
  openbox xdotool
  # Windows host module: cross compiler and runner
  g++-mingw-w64-x86-64-posix wine64
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  echo "install-deps: installing ${#missing[@]} package(s): ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  if ! apt-get install -y -qq --no-install-recommends "${missing[@]}" > /tmp/dovalek-apt.log 2>&1; then
    tail -n 40 /tmp/dovalek-apt.log >&2
    echo "install-deps: apt-get failed (full log in /tmp/dovalek-apt.log)" >&2
    exit 1
  fi
fi

for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "install-deps: package $p is still missing" >&2
    exit 1
  fi
done
