#!/usr/bin/env bash
# The module exports its boundary classes and nothing else. Weak and unique
# symbols are inline standard-library template instances, which the compiler
# emits for any library; they are not ours to hide.
set -euo pipefail
lib=$1
exported=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TDBR]$/ {print $3}' | c++filt)
[ -n "$exported" ] || { echo "no exported symbols in $lib"; exit 1; }
unexpected=$(printf '%s\n' "$exported" |
  grep -vE '^((vtable|typeinfo|typeinfo name) for )?(RZ_DATA|RZ_VIDEO|RZEXPOTDLL_Callback)(::|$)' |
  grep -vE '^(_init|_fini|__bss_start|_edata|_end)$' || true)
if [ -n "$unexpected" ]; then
  echo "symbols exported beyond the boundary classes:"
  printf '%s\n' "$unexpected"
  exit 1
fi
echo "exports: $(printf '%s\n' "$exported" | wc -l) symbols, all of boundary classes"
