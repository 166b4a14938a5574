#!/usr/bin/env bash
# The 32-bit Windows DLLs under Wine. First the platform's Windows services
# and the class layer's Windows branches on their own (a mingw-built check
# program), then the module driven by the MSVC-ABI host, compared with the
# Linux build on the same inputs:
#   - every RZ_DATA answer and the JSON text, byte for byte (the JSON also
#     against `rzhost export`);
#   - the onCommand calls of a real pointer click on a set;
#   - the settings file the setup dialog writes after a scripted Delete All
#     and OK, byte for byte;
#   - the live view's pictures (24-bit pushed, pulled, pulled through the
#     presentation library, YUY2 pushed) against
#     `rzhost demo --frame 0`, pixel for pixel (the view draws no text;
#     YUY2 inside the picture within a decoder's rounding, see below).
# Needs the default preset built (the Linux references). Starts its own
# Xvfb on a free display from :57 and a Wine prefix inside build/windows,
# and stops both at the end. A missing or failing Wine or Xvfb fails the
# stage with a message saying so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
linux_bin=$root/build/default/bin
win_bin=$root/build/windows/bin
stage=$root/build/windows/wine-test
export WINEPREFIX=$root/build/windows/wineprefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer dialogs
started=$SECONDS

fail() { echo "Windows stage FAILED: $*" >&2; exit 1; }

command -v wine >/dev/null || fail "wine is not installed (Debian: dpkg --add-architecture i386; apt-get install wine wine32)"
command -v Xvfb >/dev/null || fail "Xvfb is not installed (Debian: xvfb)"
[ -x "$linux_bin/rzhost" ] && [ -x "$linux_bin/rzwinref" ] || fail "the default preset is not built (rzhost, rzwinref)"

echo "== build the Windows DLLs and the MSVC-ABI host"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "${RZ_JOBS:-4}"
for f in RZ_EXPORT_DLL.dll QelDDrawV2.dll rzmsvchost.exe rzplatformsmoke.exe RZ_Stable_001.xml; do
  [ -f "$win_bin/$f" ] || fail "$f was not built"
done
windows/check_exports.sh "$win_bin/RZ_EXPORT_DLL.dll"

# ---- Xvfb on a display of our own ------------------------------------------------------
display=57
while [ -e /tmp/.X$display-lock ] || [ -e /tmp/.X11-unix/X$display ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 1024x768x24 -nolisten tcp >"$root/build/windows/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
  [ -e /tmp/.X11-unix/X$display ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[ -e /tmp/.X11-unix/X$display ] || fail "Xvfb could not start on :$display (see build/windows/xvfb.log)"
export DISPLAY=:$display

# ---- the Wine prefix and the data folder ---------------------------------------------------
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== a Wine prefix in build/windows/wineprefix"
  wineboot -i >"$root/build/windows/wineboot.log" 2>&1 || fail "Wine could not start (wineboot failed, see build/windows/wineboot.log)"
  wineserver -w
fi
[ -d "$WINEPREFIX/drive_c/windows" ] || fail "Wine made no prefix (see build/windows/wineboot.log)"
programdata=$WINEPREFIX/drive_c/ProgramData
mkdir -p "$programdata"
rm -rf "$programdata/Quillmere"
cp -r examples/Quillmere "$programdata/"

rm -rf "$stage"
mkdir -p "$stage/wine" "$stage/linux"

echo "== the platform's Windows services under Wine (display :$display)"
mkdir -p "$stage/smoke"
smoke_rc=0
(cd "$stage/smoke" && timeout 120 wine "$win_bin/rzplatformsmoke.exe" "$(winepath -w "$win_bin" 2>/dev/null)") \
  >"$stage/smoke/stdout.log" 2>"$stage/smoke/stderr.log" || smoke_rc=$?
grep -v '^ok' "$stage/smoke/stdout.log" | sed 's/^/  /' || true
[ "$smoke_rc" = 0 ] || fail "the platform checks under Wine ended with $smoke_rc"

echo "== the MSVC-ABI host under Wine"
host_rc=0
(cd "$stage/wine" && timeout 180 wine "$win_bin/rzmsvchost.exe") >"$stage/wine/stdout.log" 2>"$stage/wine/stderr.log" || host_rc=$?
sed 's/^/  /' "$stage/wine/host.log" 2>/dev/null || true
[ "$host_rc" = 0 ] || { tail -20 "$stage/wine/stderr.log" >&2; fail "the host under Wine ended with $host_rc"; }
grep -q "^all host steps passed" "$stage/wine/host.log" || fail "the host did not report all its steps passed"

echo "== the Linux build on the same inputs"
(
  export PROGRAMDATA=$root/examples
  "$linux_bin/rzwinref" "$stage/linux"
  "$linux_bin/rzhost" export >"$stage/linux/rzhost-export.json"
  "$linux_bin/rzhost" demo --frame 0 --out "$stage/linux/live-24.png" >/dev/null
  "$linux_bin/rzhost" demo --frame 0 --pull --out "$stage/linux/live-pull.png" >/dev/null
  "$linux_bin/rzhost" demo --frame 0 --pull --presentation --out "$stage/linux/live-pull-presentation.png" >/dev/null
  "$linux_bin/rzhost" demo --frame 0 --yuy2 --out "$stage/linux/live-yuy2.png" >/dev/null
  rm -rf "$stage/linux/programdata"
  cp -r "$root/examples" "$stage/linux/programdata"
  PROGRAMDATA=$stage/linux/programdata "$linux_bin/rzwinref" --setup-save "$stage/linux"
) || fail "the Linux reference run failed"
cp "$programdata/Quillmere/RZSetting.ini" "$stage/wine/saved-RZSetting.ini"
cp "$stage/linux/programdata/Quillmere/RZSetting.ini" "$stage/linux/saved-RZSetting.ini"
cmp -s "$stage/wine/saved-RZSetting.ini" "$root/examples/Quillmere/RZSetting.ini" &&
  fail "the setup dialog's save left the settings file as it was"

echo "== comparisons"
same() {  # what, windows file, linux file
  cmp -s "$2" "$3" || fail "$1 differs: $2 against $3"
  echo "  same bytes: $1 ($(stat -c %s "$2") bytes)"
}
same "the RZ_DATA answers" "$stage/wine/queries.bin" "$stage/linux/queries.bin"
same "the JSON export" "$stage/wine/export.json" "$stage/linux/export.json"
same "the JSON export against rzhost export" "$stage/wine/export.json" "$stage/linux/rzhost-export.json"
same "the onCommand calls of the click" "$stage/wine/commands.log" "$stage/linux/commands.log"
same "the setup dialog's captions from the language file" "$stage/wine/setup-captions.log" "$stage/linux/setup-captions.log"
same "the settings file the setup dialog saved" "$stage/wine/saved-RZSetting.ini" "$stage/linux/saved-RZSetting.ini"
pictures=windows/tools/pictures.py
for name in live-24 live-pull live-pull-presentation; do
  python3 $pictures compare "$stage/wine/$name.bmp" "$stage/linux/$name.png" --diff "$stage/$name-diff.png" |
    sed 's/^/  /'
  [ "${PIPESTATUS[0]}" = 0 ] || fail "the $name picture differs (marked in $stage/$name-diff.png)"
done
# YUY2 frames: where the system's DrawDib has a YUY2 decompressor the view
# draws them through it, and that decoder rounds its own way; where it has
# none (Wine 8 has none) the view converts them itself and the picture is
# the Linux build's to the bit. So inside the picture's display rectangle
# each channel may be 2 off (the platform's conversion and a decoder each
# within one step of the exact BT.601 value), and everywhere else (the bars
# beside it, the overlay lines outside it, the host window) every pixel is
# equal. The host inverts the window before these frames: the 24-bit
# picture shown before is only a few steps from the YUY2 one, and a YUY2
# frame the view failed to draw would leave it standing.
python3 $pictures compare "$stage/wine/live-yuy2.bmp" "$stage/linux/live-yuy2.png" --near 96,16,576,376,2 \
  --diff "$stage/live-yuy2-diff.png" | sed 's/^/  /'
[ "${PIPESTATUS[0]}" = 0 ] || fail "the live-yuy2 picture differs (marked in $stage/live-yuy2-diff.png)"
python3 $pictures png "$stage/wine/live-24.bmp" "$stage/wine/live-24.png"
echo "Windows stage passed in $((SECONDS - started)) s; the host's picture: $stage/wine/live-24.png"
