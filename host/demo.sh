#!/usr/bin/env bash
# The demo behind ./run demo: the host tool over the example data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/default/bin
export PROGRAMDATA=$root/examples
echo "== rzhost cameras   (data folder $PROGRAMDATA/Quillmere)"
"$bin/rzhost" cameras
echo
echo "== rzhost export"
"$bin/rzhost" export
echo
echo "== rzhost texts   (LANG=$LANG; the module's language file beside it)"
"$bin/rzhost" texts
echo
echo "== rzhost texts, an Arabic system (right to left)"
LANG=ar_SA.UTF-8 WINDIR=/nonexistent "$bin/rzhost" texts | head -8
