#!/usr/bin/env bash
# Fails when a tracked *.cpp or *.h is not laid out as the root .clang-format says, naming
# every such file. CI runs it before the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format > /dev/null; then
  echo "format check: clang-format is not installed (tools/install-deps.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "format check: no tracked *.cpp or *.h file found" >&2
  exit 1
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
if clang-format --dry-run --Werror "${files[@]}" 2> "$report"; then
  echo "format check: ${#files[@]} files follow .clang-format"
  exit 0
fi

mapfile -t off < <(grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: error' "$report" | cut -d: -f1 | sort -u)
if [ ${#off[@]} -eq 0 ]; then
  # clang-format failed for another reason: show what it said.
  cat "$report" >&2
  echo "format check: clang-format failed" >&2
  exit 1
fi
echo "format check: ${#off[@]} files are not laid out as .clang-format says:" >&2
printf '  %s\n' "${off[@]}" >&2
echo "format them with: clang-format -i ${off[*]}" >&2
exit 1
