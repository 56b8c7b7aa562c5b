#!/usr/bin/env bash
# The real program in a real X window: a fresh ledger, a cash book entry typed
# from the keyboard, Alt+C to close, and the database checked afterwards.
# usage: cashbook.sh MAVO MAVO-NEWDB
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

# Xvfb picks a free display and writes its number to the given descriptor.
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
type_text() {
  xdotool windowfocus --sync "$window"
  xdotool type --delay 60 "$1"
}

sleep 1
# The focus starts in the date field, filled with the last row's date.
key Down                # 2022/10/08
key shift+Down          # 2022/11/08
key Return
type_text 500           # withdrawal
key Return
key Return              # no deposit
key Return              # the balance preview stays
type_text "e2e test"
key Return              # to the register button
key Return              # register
key alt+c               # close

for _ in $(seq 100); do kill -0 "$mavo_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$mavo_pid" 2>/dev/null && fail "Alt+C did not close the window"
wait "$mavo_pid" || fail "Mavo exited with an error"
mavo_pid=""

db="$work/SQDB.DB"
tables=$(sqlite3 "$db" "select group_concat(name, ',') from (select name from sqlite_master where type = 'table' order by name)")
[ "$tables" = "AAATBN,AAATST,AKZDTY,AKZGIO,AKZLST,LKSZ" ] || fail "tables: $tables"
seeds=$(sqlite3 "$db" "select (select count(*) from AKZDTY) || (select count(*) from AKZLST) || (select count(*) from LKSZ)")
[ "$seeds" = "110" ] || fail "seed rows: $seeds"
row=$(sqlite3 "$db" "select CNT, DT, quote(SG), quote(NG), ZG, TYO from AKZGIO order by CNT")
expected=$'1|2022/10/07|NULL|10|10|繰越\n2|2022/11/08|500|NULL|-490|e2e test'
[ "$row" = "$expected" ] || fail "AKZGIO holds:"$'\n'"$row"
