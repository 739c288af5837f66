#!/usr/bin/env bash
# Formats the C++ sources of app/, host/, tests/ and bench/ by .clang-format, in place.
# --check changes nothing and fails when any file would change (the test command runs it).
# Files git tracks or would track count (a new file before `git add` too); build
# folders and generated sources are ignored by git and so stay out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

command -v clang-format > /dev/null || { echo "format: clang-format is missing (scripts/install-deps.sh)" >&2; exit 1; }

files=()
while IFS= read -r f; do
  [ -f "$f" ] && files+=("$f")
done < <(git ls-files --cached --others --exclude-standard -- 'app/*.cpp' 'app/*.h' 'host/*.cpp' 'host/*.h' \
  'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' | sort -u)
[ ${#files[@]} -gt 0 ] || { echo "format: no sources found" >&2; exit 1; }

if [ $check -eq 1 ]; then
  if ! printf '%s\0' "${files[@]}" | xargs -0 -n 100 clang-format --dry-run -Werror; then
    echo "format: these sources differ from .clang-format; scripts/format.sh formats them" >&2
    exit 1
  fi
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 100 clang-format -i
fi
