#!/usr/bin/env bash
# Compiles the module's sources and the platform's class layer for 32-bit
# Windows against the real Windows headers, with the platform headers in
# their Windows mode. Only the headers a Windows build has are on the include
# path: the platform API, the class layer and the portable services, never
# the headless implementation or the test driver. A source that still reaches
# past the seam fails here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${RZ_MINGW_CXX:-i686-w64-mingw32-g++-posix}
stage=${1:-$root/build/windows-check}
rm -rf "$stage"
mkdir -p "$stage/include/platform"
# The seam: what a Windows build of the module may see.
for dir in api ui gdi base profile sync text xml; do
  ln -s "$root/platform/$dir" "$stage/include/platform/$dir"
done
sources=$(cd "$root" && ls module/*/*.cpp platform/ui/*.cpp platform/gdi/*.cpp)
failed=0
for src in $sources; do
  # The class layer and the portable services go into the module itself.
  defines="-DPLATFORM_STATIC"
  case $src in module/*) defines="$defines -DRZ_BUILDING_MODULE" ;; esac
  if ! "$cxx" -std=c++17 -fsyntax-only -Wall -Werror $defines -isystem /usr/include/jsoncpp \
       -I"$stage/include" -I"$root/module" "$root/$src" 2>"$stage/$(echo "$src" | tr / _).log"; then
    echo "does not compile for Windows: $src"
    head -5 "$stage/$(echo "$src" | tr / _).log" | sed 's/^/    /'
    failed=1
  fi
done
[ $failed = 0 ] || { echo "Windows compile check failed"; exit 1; }
echo "Windows compile check passed: $(echo "$sources" | wc -w) sources"
