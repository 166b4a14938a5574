#!/usr/bin/env bash
# The Windows build compiles jsoncpp and pugixml from the sources of the
# Debian packages the Linux build links (libjsoncpp-dev, libpugixml-dev), so
# both builds use the same versions. Unpacked once into the folder given
# (default build/windows-src); needs a deb-src entry for apt (./run adds one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:-$root/build/windows-src}
mkdir -p "$dest"
cd "$dest"
fetch() {  # binary package, folder glob
  if compgen -G "$2" >/dev/null; then return 0; fi
  apt-get source -qq "$1" >/dev/null 2>&1 || { echo "apt-get source $1 failed (is there a deb-src entry?)" >&2; exit 1; }
}
fetch libjsoncpp-dev 'libjsoncpp-*/src/lib_json'
fetch libpugixml-dev 'pugixml-*/src'
ln -sfn "$(ls -d libjsoncpp-*/ | head -1)" jsoncpp
ln -sfn "$(ls -d pugixml-*/ | head -1)" pugixml
