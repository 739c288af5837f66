#!/usr/bin/env bash
# Installs what is missing, builds Dovalek and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${DOVALEK_BUILD_DIR:-$root/build}/host/veltrano" "$@"
