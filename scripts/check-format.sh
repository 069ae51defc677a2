#!/usr/bin/env bash
# Fails when a C++ source does not follow .clang-format. Pass --fix to reformat in place.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "clang-format is not installed: format not checked."
  exit 0
fi
if ! command -v git >/dev/null; then
  echo "git is not installed: it lists the files to check (scripts/test.sh installs it)." >&2
  exit 1
fi
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
[ ${#sources[@]} -eq 0 ] && exit 0
if [ "${1:-}" = "--fix" ]; then
  "$formatter" -i "${sources[@]}"
else
  "$formatter" --dry-run --Werror "${sources[@]}"
fi
