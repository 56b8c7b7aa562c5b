#!/usr/bin/env bash
# The real program on a 1024x600 screen: the window, designed at 190,120 with
# 902x633, is moved and made lower to lie within the screen, so that the
# entry fields, the register button and the hint line can be seen; a cash
# book row typed and registered there is stored.
# usage: smallscreen.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
screen_size=1024x600
source "$(dirname "$0")/session.sh"

start_mavo
read -r x y width height < <(geometry "$window")
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1024 ] && [ $((y + height)) -le 600 ] ||
  fail "the window lies at $x,$y with ${width}x$height on a 1024x600 screen"
[ "$width" -eq 902 ] || fail "the window is $width wide, though the screen has room for 902"

key Return              # from the date field to the withdrawal
type_text 70
key Return Return Return
type_text small
key Return Return       # register
close_mavo

rows=$(sqlite3 "$db" "select CNT, DT, SG, ZG, TYO from AKZGIO where CNT = 2")
[ "$rows" = "2|2022/10/07|70|-60|small" ] || fail "AKZGIO holds: $rows"
