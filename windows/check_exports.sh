#!/usr/bin/env bash
# The names a host built with the MSVC ABI imports from the public header
# (compiled for i686-pc-windows-msvc, every member referenced) must be
# exactly the MSVC names the DLL exports, besides the table of virtual
# methods, which a host reaches only through the base constructor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dll=${1:-$root/build/windows/bin/RZ_EXPORT_DLL.dll}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clang++ --target=i686-pc-windows-msvc -std=c++17 -ffreestanding -fno-exceptions -fno-rtti -fms-extensions \
  -I"$root/windows/msvc_host" -I"$root/module/interface" -c "$root/windows/msvc_host/ExportedNames.cpp" -o "$work/names.obj"
llvm-nm "$work/names.obj" | sed -n 's/^ *U __imp_//p' | sort >"$work/header"
echo '??_7RZEXPOTDLL_Callback@@6B@' >>"$work/header"
sort -o "$work/header" "$work/header"
i686-w64-mingw32-objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  awk '{print $NF}' | grep '^?' | sort >"$work/dll"
if ! diff -u "$work/header" "$work/dll" >"$work/diff"; then
  echo "the DLL's MSVC names and the public header's differ (- header only, + DLL only):" >&2
  grep '^[-+][^-+]' "$work/diff" >&2
  exit 1
fi
echo "exports: the $(wc -l <"$work/dll") MSVC names of the public header, no more, no fewer"
