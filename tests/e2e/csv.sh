#!/usr/bin/env bash
# The real program in a real X window: the cash book exported with Alt+G, its
# file replaced, read back with Alt+H, every message box answered with Enter,
# Alt+C to close, and the file and the database checked afterwards.
# usage: csv.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2

work=$(mktemp -d)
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

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM

(cd "$work" && exec "$mavo") &
mavo_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Mavo$' | head -n 1)
[ -n "$window" ] || fail "the window did not appear"

# Without a window manager nobody gives the window the keyboard: the driver
# does, before every key.
key() {
  xdotool windowfocus --sync "$window"
  xdotool key --delay 60 "$@"
  sleep 0.2
}

# Waits for a message box (captioned with the program's title, or "確認" for
# a question), gives it the keyboard, presses Enter and waits for it to close.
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

sleep 1
key Escape              # from the date field to the page tabs
key Right Right Right Right
key alt+g               # export the cash book
answer_box "the export's start" Mavo
answer_box "the export's end" Mavo

csv="$work/口座/CSV/現金.CSV"
[ -f "$csv" ] || fail "no file $csv"
cmp -s "$csv" <(printf '1,2022/10/07,,10,10,\x8c\x4a\x89\x7a\r\n') || fail "exported: $(od -c "$csv")"

# ｺｰﾋｰ and 繰越 in code page 932, as another program would write them.
printf '5,2023/01/02,,300,300,\xba\xb0\xcb\xb0\r\n6,2023/01/03,100,,200,\x8c\x4a\x89\x7a\r\n' >"$csv"
key alt+h               # import it
answer_box "the question" 確認
answer_box "the import's end" Mavo
key alt+c               # close

for _ in $(seq 100); do kill -0 "$mavo_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$mavo_pid" 2>/dev/null && fail "Alt+C did not close the window"
wait "$mavo_pid" || fail "Mavo exited with an error"
mavo_pid=""

row=$(sqlite3 "$work/SQDB.DB" "select CNT, DT, quote(SG), quote(NG), ZG, TYO from AKZGIO order by rowid")
expected=$'5|2023/01/02|NULL|300|300|ｺｰﾋｰ\n6|2023/01/03|100|NULL|200|繰越'
[ "$row" = "$expected" ] || fail "AKZGIO holds:"$'\n'"$row"
