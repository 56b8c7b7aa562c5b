# Sourced by the end-to-end scripts: a fresh ledger in a temporary folder,
# the real program on its own Xvfb display, keys typed with xdotool, and
# Alt+C to close it.
# Uses: $mavo, $newdb, and $screen_size when set (1280x900 otherwise).
# Gives: $work, $db, start_mavo, key, type_text, answer_box, geometry,
# close_mavo, fail.

work=$(mktemp -d)
db="$work/SQDB.DB"
xvfb_pid=""
mavo_pid=""
cleanup() {
  [ -n "$mavo_pid" ] && kill "$mavo_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$newdb" "$work" >/dev/null

# Xvfb picks a free display and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x900}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM

start_mavo() {
  (cd "$work" && exec "$mavo") &
  mavo_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Mavo$' | head -n 1)
  [ -n "$window" ] || fail "the window did not appear"
  sleep 1
}

# Without a window manager nobody gives the window the keyboard: the driver
# does, before every key.
key() {
  xdotool windowfocus --sync "$window"
  xdotool key --delay 60 "$@"
  sleep 0.2
}
type_text() {
  xdotool windowfocus --sync "$window"
  xdotool type --delay 60 "$1"
}

# Waits for a message box (captioned with the program's title, or "確認" for
# a question), checks its caption is $2, gives it the keyboard, presses
# Enter and waits for it to close. $1 says which box, for the failure.
answer_box() {
  local box=""
  for _ in $(seq 100); do
    box=$(xdotool search --onlyvisible --name '^(Mavo|確認)$' 2>/dev/null | grep -vx "$window" | head -n 1 || true)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "no message box appeared ($1)"
  [ "$(xdotool getwindowname "$box")" = "$2" ] || fail "box for $1 captioned $(xdotool getwindowname "$box")"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^(Mavo|確認)$' 2>/dev/null | grep -qx "$box" || return 0
    sleep 0.1
  done
  fail "the box for $1 did not close"
}

# The place and size of a window's client area: "x y width height".
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

close_mavo() {
  key alt+c
  for _ in $(seq 100); do kill -0 "$mavo_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$mavo_pid" 2>/dev/null && fail "Alt+C did not close the window"
  wait "$mavo_pid" || fail "Mavo exited with an error"
  mavo_pid=""
}
