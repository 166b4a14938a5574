#!/usr/bin/env bash
# The demo behind ./run demo: the host tool over the example data folder.
# Options are handed to `rzhost demo` (--pull, --yuy2, --presentation,
# --size WxH, --camera N, --frame N, --seconds S, --source FILE_OR_URL, and
# --ptz or --digital-ptz). With --window it opens the real window instead,
# until it is closed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/default/bin
out=$root/build/demo
mkdir -p "$out"
export PROGRAMDATA=$root/examples

camera="a synthetic camera pushing 25 frames a second"
for arg in "$@"; do
  if [ "$arg" = --window ]; then
    exec "$bin/rzhost" demo --out "$out/window.png" "$@"
  fi
  if [ "$arg" = --source ]; then camera="the sources decoded on camera threads"; fi
done

echo "== rzhost demo: a live view of camera 0 with its sets, $camera"
"$bin/rzhost" demo --out "$out/live-view.png" "$@"
echo
echo "== the same view with YUY2 frames through the presentation library"
"$bin/rzhost" demo --yuy2 --presentation --out "$out/live-view-yuy2-presentation.png" "$@"
echo
echo "== the pointer resting on set 0 after pressing it: its tooltip, and the press and release"
"$bin/rzhost" demo --frame 12 --seconds 1 --click 185,105 --hover 200,120 --out "$out/set-tooltip.png"
echo
# The PTZ runs use fixed gestures at points of a 320 x 240 view (the other
# options above are not passed on); tests/fixtures/host holds what they print.
ptz=(--pull --frame 12 --seconds 1 --size 320x240)
echo "== a PTZ camera: a random-move drag, a double click, the wheel, then the panel's up button"
echo "   pressed, the pointer resting on it"
"$bin/rzhost" demo "${ptz[@]}" --ptz --drag 160,120,240,60 --double-click 100,100 --wheel 2 --wheel -1 \
  --click 265,150 --hover 265,150 --out "$out/ptz-panel.png"
echo
echo "== a PTZ camera in centre mode: a narrow drag (dropped), then an area held for the picture"
"$bin/rzhost" demo "${ptz[@]}" --ptz --ptz-mode center --drag 20,20,25,200 --hold 60,50,200,150 \
  --out "$out/ptz-center-drag.png"
echo
echo "== a digital PTZ camera zoomed in by ten wheel notches"
"$bin/rzhost" demo "${ptz[@]}" --digital-ptz --wheel 10 --out "$out/digital-ptz-zoom.png"
echo
echo "== rzhost cameras   (data folder $PROGRAMDATA/Quillmere)"
"$bin/rzhost" cameras
echo
echo "== rzhost export"
"$bin/rzhost" export
echo
echo "== rzhost texts   (the module's language file beside it)"
"$bin/rzhost" texts | head -12
echo "   ..."
echo
echo "== rzhost texts, an Arabic system (right to left)"
LANG=ar_SA.UTF-8 WINDIR=/nonexistent "$bin/rzhost" texts | head -8
echo "   ..."
echo
echo "== rzhost setup: the setup dialog over a copy of the data folder, saved with OK"
rm -rf "$out/setup-data" && mkdir -p "$out/setup-data" && cp -r "$PROGRAMDATA/Quillmere" "$out/setup-data/"
PROGRAMDATA=$out/setup-data "$bin/rzhost" setup --out "$out/setup.png"
echo
echo "== the setup dialog with the Arabic catalogue, cancelled"
LANG=ar_SA.UTF-8 WINDIR=/nonexistent PROGRAMDATA=$out/setup-data \
  "$bin/rzhost" setup --cancel --out "$out/setup-arabic.png" | sed -n 1p
echo
echo "== rzhost setup --script: a new set drawn in the preview, bound in the IO edit dialog,"
echo "   coloured with Set Color and saved with OK, by the hand actions of"
echo "   examples/scripts/setup-new-set.txt, over a fresh copy of the data folder"
rm -rf "$out/setup-script-data" && mkdir -p "$out/setup-script-data" && cp -r "$PROGRAMDATA/Quillmere" "$out/setup-script-data/"
(cd "$out" && PROGRAMDATA=$out/setup-script-data "$bin/rzhost" setup \
  --script "$root/examples/scripts/setup-new-set.txt" --out "$out/setup-script-start.png")
echo
echo "== the IO dialogs: edit in add mode, the list in delete mode, edit with the Arabic catalogue"
RZ_PICTURE_DIR=$out "$bin/test_setup" --gtest_brief=1 \
  --gtest_filter='*Picture:ArabicIoDialogsTest.*' | grep -v '^Running main'
echo
echo "Snapshots: $out/live-view.png, $out/live-view-yuy2-presentation.png,"
echo "  $out/set-tooltip.png, $out/ptz-panel.png, $out/ptz-center-drag.png, $out/digital-ptz-zoom.png,"
echo "  $out/setup.png, $out/setup-arabic.png,"
echo "  $out/setup-new-set.png,"
echo "  $out/io-edit-add.png, $out/io-list-delete.png, $out/io-edit-arabic.png"
