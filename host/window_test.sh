#!/usr/bin/env bash
# The real window, worked as a person would: on an X display of its own
# (Xvfb), `rzhost demo --window` shows the example data folder's camera 0
# with a still synthetic camera; xdotool puts the real pointer on a set,
# types keys, double-clicks and turns the wheel on the host window, resizes
# the window and finally closes it. At each settled state the demo writes its
# headless screen (SIGUSR1) and xwd photographs the real window; the two
# must agree pixel for pixel. Then the same with a camera decoded from a
# file (a still picture, so that the two can agree): the pointer on a set,
# a click on it going to the view, not to the host window behind it. Then a
# PTZ camera: a centre-mode drag and a press on the panel, and the requests
# the demo prints. Then the same hands as a script (rzhost demo --script)
# in the real window. Last, `rzhost setup --window`: a set drawn in the
# setup dialog's preview, bound in the IO edit dialog and saved, all by the
# real pointer and keys.
#
#   host/window_test.sh [BIN_DIR]    (default build/default/bin)
#
# Pictures and logs stay in build/window-test/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/default/bin}
work=$root/build/window-test
rm -rf "$work"
mkdir -p "$work"

xvfb_pid=
demo_pid=

fail() {
  echo "window test FAILED: $*" >&2
  if [ -s "$work/demo.log" ]; then sed 's/^/  demo | /' "$work/demo.log" >&2; fi
  exit 1
}

cleanup() {
  if [ -n "$demo_pid" ]; then kill "$demo_pid" 2>/dev/null || true; wait "$demo_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (Debian packages xvfb, xdotool, x11-apps)"
done
for program in rzhost window_shot; do
  [ -x "$bin/$program" ] || fail "$bin/$program is not built"
done

# ---- a display of our own -----------------------------------------------------
# Xvfb picks a free display itself and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb could not start a display: $(tail -3 "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start a display within 10 s"
export DISPLAY=:$(tr -d '[:space:]' <"$work/display")
echo "display $DISPLAY"

# ---- the demo in its window -------------------------------------------------------
export PROGRAMDATA=$root/examples
# Starts `rzhost demo --window ARGS...` and finds its window.
start_demo() {
  "$bin/rzhost" demo --window --seconds 120 --out "$work/screen.png" "$@" >"$work/demo.log" 2>&1 &
  demo_pid=$!
  snapshots=0
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^rzhost demo$' | head -1) ||
    fail "the demo's window did not appear"
  [ -n "$wid" ] || fail "the demo's window did not appear"
}

# Closes the window as a person would; the demo must end, and well.
close_demo() {
  "$bin/window_shot" close "$wid" || fail "the close request could not be sent"
  local status=
  for _ in $(seq 100); do
    if ! kill -0 "$demo_pid" 2>/dev/null; then
      status=0
      wait "$demo_pid" || status=$?
      break
    fi
    sleep 0.1
  done
  [ -n "$status" ] || fail "the demo did not end within 10 s of the window's close"
  demo_pid=
  [ "$status" = 0 ] || fail "the demo ended with status $status"
}

start_demo --frame 12
# Asks the demo for its screen as last shown and photographs the real window
# right after: with a still camera and no input in between both show the
# same state. $1 names the pair; $2 is the size the screen must have.
compare_state() {
  local name=$1 size=$2 line
  snapshots=$((snapshots + 1))
  kill -USR1 "$demo_pid"
  for _ in $(seq 100); do
    [ "$(grep -c '^snapshot ' "$work/demo.log")" -ge "$snapshots" ] && break
    sleep 0.1
  done
  line=$(grep '^snapshot ' "$work/demo.log" | sed -n "${snapshots}p" || true)
  [ -n "$line" ] || fail "$name: the demo wrote no snapshot"
  mv "$work/screen.png" "$work/$name-screen.png"
  xwd -id "$wid" -silent -out "$work/$name-window.xwd" || fail "$name: xwd could not photograph the window"
  echo "$name: $line" | sed "s|$work/screen.png|$name-screen.png|"
  case "$line" in *" $size "*) ;; *) fail "$name: the screen is not $size: $line" ;; esac
  "$bin/window_shot" compare "$work/$name-window.xwd" "$work/$name-screen.png" "$work/$name-window.png" ||
    fail "$name: the real window does not show the headless screen (see $work/$name-*.png)"
  SNAPSHOT_LINE=$line
}

# ---- the pointer on a set ----------------------------------------------------------
# Set 0 of camera 0, from the host's own query: rect LEFT,TOP,RIGHT,BOTTOM
# in 320 x 240 units. The view is 640 x 360 at (16, 16) and the frames are
# 640 x 480, so the picture is 480 x 360 between bars of 80: 1.5 pixels a
# unit. Its middle lies inside both the drawn frame and the hit area.
set0=$("$bin/rzhost" cameras | sed -n 's/^  set 0 rect \([0-9,]*\) .*/\1/p' | head -1)
[ -n "$set0" ] || fail "camera 0 of the example data folder has no set 0"
IFS=, read -r left top right bottom <<<"$set0"
x=$((16 + 80 + (left + right) * 3 / 4))
y=$((16 + (top + bottom) * 3 / 4))
xdotool mousemove --window "$wid" "$x" "$y"
sleep 1.5  # long enough for anything that follows a resting pointer
compare_state pointer-on-set 672x392
case "$SNAPSHOT_LINE" in
  *" pointer $x,$y over view") ;;
  *) fail "the headless pointer is not on set 0 at $x,$y in the view: $SNAPSHOT_LINE" ;;
esac

# ---- keys, a double click and the wheel on the host window -------------------------
xdotool windowfocus --sync "$wid"
xdotool key a Escape
xdotool mousemove --window "$wid" 5 5 click --repeat 2 --delay 100 1
xdotool click 4

# ---- a larger window is a larger screen ---------------------------------------------
xdotool windowsize "$wid" 800 480
sleep 1.5
compare_state resized 800x480

# ---- closing the window ends the demo ---------------------------------------------------
close_demo
for expected in "WM_KEYDOWN 0x41" "WM_CHAR 0x61" "WM_KEYUP 0x41" "WM_KEYDOWN 0x1B" "WM_CHAR 0x1B" \
                "WM_LBUTTONDOWN at 5,5" "WM_LBUTTONDBLCLK at 5,5" "WM_MOUSEWHEEL 120"; do
  grep -q "^  $expected\$" "$work/demo.log" || fail "the host window did not receive $expected"
done
echo "keys, double click and wheel reached the host window; closing the window ended the demo"
mv "$work/demo.log" "$work/demo-synthetic.log"

# ---- a camera decoded from a file ---------------------------------------------------------
# One picture of testsrc for 4 s at 5 fps, played in rounds: every frame
# the same (a lossless codec whose every frame stands alone), the view a
# still picture of the 640 x 480 size the pointer's place above was worked
# out for.
command -v ffmpeg >/dev/null || fail "ffmpeg is not installed (Debian package ffmpeg)"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc=size=640x480:rate=1 -frames:v 1 \
  "$work/still.png" || fail "ffmpeg could not make a picture"
ffmpeg -nostdin -hide_banner -loglevel error -y -loop 1 -framerate 5 -i "$work/still.png" -t 4 \
  -c:v ffv1 -pix_fmt yuv420p "$work/still.mkv" || fail "ffmpeg could not make a clip"
start_demo --source "$work/still.mkv" --loop
xdotool mousemove --window "$wid" "$x" "$y"
sleep 1.5
compare_state source-pointer-on-set 672x392
case "$SNAPSHOT_LINE" in
  *" pointer $x,$y over view") ;;
  *) fail "the headless pointer is not on set 0 at $x,$y in the source's view: $SNAPSHOT_LINE" ;;
esac
xdotool click 1
sleep 0.5
close_demo
if grep -q "^  WM_LBUTTONDOWN" "$work/demo.log"; then fail "the click on the view went to the host window"; fi
grep -q "^camera 0: $work/still.mkv (ffv1 640x480 yuv420p, 5 fps): [1-9][0-9]* frames pushed" "$work/demo.log" ||
  fail "the source's camera thread reported no frames"
echo "the decoded camera's view showed in the real window and took the click on its set"
mv "$work/demo.log" "$work/demo-source.log"

# ---- a PTZ camera: a centre-mode drag and a press on the panel -------------------------
# The view is 640 x 360 at (16, 16) of the window. A drag from view point
# (100, 80) to (300, 200) asks the camera to show that area; then the
# pointer comes over the view (the panel, 90 x 90 at view (540, 260), shows)
# and presses the panel's up button at (45, 10) of it: up, then its stop.
start_demo --frame 12 --ptz --ptz-mode center
xdotool mousemove --window "$wid" 116 96
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$wid" $((116 + step * 40)) $((96 + step * 24))
  sleep 0.1
done
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$wid" 560 250
sleep 0.3
xdotool mousemove --window "$wid" 601 286
sleep 0.3
xdotool click 1
sleep 0.5
close_demo
for expected in \
    "onCommandEx(code 2 aim, 0, 0, RZ_PtzCenter{view 640x360, area 100,80,300,200, isArea 1, camera 0})" \
    "CommandEx(code 2 aim, 0, 0, RZ_PtzCenter{view 640x360, area 100,80,300,200, isArea 1, camera 0})" \
    "onCommand(type 0, pin -1, module -1, camera 0, code 6 up, value 0)" \
    "onCommand(type 0, pin -1, module -1, camera 0, code 25 stop up, value 0)"; do
  grep -qxF "  $expected" "$work/demo.log" || fail "the host did not receive $expected"
  grep -qxF "received: $expected" "$work/demo.log" || fail "the demo did not print $expected as it came"
done
# Nothing but the camera switch and these four: the drag sent no set press.
[ "$(sed -n '/^callbacks received:$/,/^[^ ]/p' "$work/demo.log" | grep -c '^  ')" = 5 ] ||
  fail "the host received other requests than the drag's and the panel's"
echo "the PTZ camera's drag and panel press reached the host as an aim request and up with its stop"
mv "$work/demo.log" "$work/demo-ptz.log"

# ---- the same hands as a script -------------------------------------------------------------
# rzhost demo --script does its actions in between the real window's frames,
# through the driver calls the presenter gives the person's input; its
# snapshot is the screen as the window showed it, so the window, photographed
# once the script is done and nothing moves, must show the same.
cat >"$work/story.txt" <<STORY
move host 5 5
type "a"
key escape
double-click host 5 5
wheel 120 host 5 5
move $x $y
wait 1500
snapshot $work/script-screen.png
STORY
start_demo --frame 12 --script "$work/story.txt"
for _ in $(seq 100); do
  grep -q '^script .*: 8 actions done$' "$work/demo.log" && break
  kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended during its script"
  sleep 0.1
done
grep -q '^script .*: 8 actions done$' "$work/demo.log" || fail "the script did not run to its end"
xwd -id "$wid" -silent -out "$work/script-window.xwd" || fail "script: xwd could not photograph the window"
"$bin/window_shot" compare "$work/script-window.xwd" "$work/script-screen.png" "$work/script-window.png" ||
  fail "script: the real window does not show the script's snapshot (see $work/script-*.png)"
close_demo
for expected in "WM_CHAR 0x61" "WM_KEYDOWN 0x1B" "WM_CHAR 0x1B" "WM_LBUTTONDOWN at 5,5" "WM_LBUTTONDBLCLK at 5,5" \
                "WM_MOUSEWHEEL 120"; do
  grep -q "^  $expected\$" "$work/demo.log" || fail "the script's $expected did not reach the host window"
done
echo "a script of the same hands worked the real window, and its snapshot is what the window showed"
mv "$work/demo.log" "$work/demo-script.log"

# ---- the setup dialog by hand ----------------------------------------------------------------
# rzhost setup --window over a copy of the example folder: a new set dragged
# out in the preview, its note typed in the IO edit dialog that the drag
# opens, that dialog's OK, then the setup dialog's OK, which saves and ends
# the run. The screen is 800 x 480 with the dialog in its middle; the
# preview's client area starts at (324, 109), and the IO edit dialog opens
# with its note box at (400, 269) and its OK at (357, 303); the setup
# dialog's OK is at (507, 379).
rm -rf "$work/setup-data" && mkdir -p "$work/setup-data" && cp -r "$root/examples/Quillmere" "$work/setup-data/"
PROGRAMDATA=$work/setup-data "$bin/rzhost" setup --window --out "$work/setup-open.png" >"$work/demo.log" 2>&1 &
demo_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^rzhost setup$' | head -1) ||
  fail "the setup dialog's window did not appear"
[ -n "$wid" ] || fail "the setup dialog's window did not appear"
sleep 1
# From preview pixel (30, 140) to (150, 220), below the example's two sets.
xdotool mousemove --window "$wid" 354 249 mousedown 1
sleep 0.3
xdotool mousemove --window "$wid" 414 289
sleep 0.3
xdotool mousemove --window "$wid" 474 329
sleep 0.3
xdotool mouseup 1
sleep 1
xdotool mousemove --window "$wid" 400 269 click 1
sleep 0.5
xdotool type --delay 50 "Dock"
sleep 0.5
xdotool mousemove --window "$wid" 357 303 click 1
sleep 1
xdotool mousemove --window "$wid" 507 379 click 1
status=
for _ in $(seq 100); do
  if ! kill -0 "$demo_pid" 2>/dev/null; then
    status=0
    wait "$demo_pid" || status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "rzhost setup did not end within 10 s of the dialog's OK"
demo_pid=
[ "$status" = 0 ] || fail "rzhost setup ended with status $status"
grep -q '^  set 2 rect 30,140,150,220 type 2 module 0 pin 2 msg "Dock"$' "$work/demo.log" ||
  fail "the set made by hand is not among what rzhost cameras read back"
grep -q '^Set2_Msg=Dock' "$work/setup-data/Quillmere/RZSetting.ini" || fail "the settings file does not hold the new set"
echo "a set drawn and bound by hand in the real setup dialog was saved with its OK"
mv "$work/demo.log" "$work/setup-window.log"

echo "window test passed (pictures in $work)"
