#!/usr/bin/env bash
# rzhost is a host like any other: besides its own files and the platform it
# includes the module's public header and nothing else of the module. rztexts
# (host/texts/) is the one tool that carries the module's objects inside it.
set -euo pipefail
host=$1
files=$(find "$host" -path "$host/texts" -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
[ -n "$files" ] || { echo "no host sources under $host"; exit 1; }
# shellcheck disable=SC2086
unexpected=$(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files |
  grep -vE '#[[:space:]]*include[[:space:]]*"(interface/RZ_EXPORT_DLL\.h|platform/[^"]+|host/[^"]+)"' || true)
if [ -n "$unexpected" ]; then
  echo "host sources include module internals:"
  printf '%s\n' "$unexpected"
  exit 1
fi
echo "host sources: $(printf '%s\n' "$files" | wc -l) files, module reached through RZ_EXPORT_DLL.h only"
