#!/usr/bin/env bash
# The real program in a real X window: a cash book CSV file read in with
# Alt+H, then Ctrl+Z on the CSV page, its question answered with Enter, Alt+C
# to close; the cash book holds its rows from before the import again, and
# the copies are in the folder beside the ledger.
# usage: undo.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2

source "$(dirname "$0")/session.sh"

mkdir -p "$work/口座/CSV"
printf '5,2023/01/02,,300,300,abc\r\n6,2023/01/03,100,,200,def\r\n' >"$work/口座/CSV/現金.CSV"

start_mavo
key Escape              # from the date field to the page tabs
key Right Right Right Right
key alt+h               # import the cash book
answer_box "the import's question" 確認
answer_box "the import's end" Mavo
key ctrl+z
answer_box "the question to go back" 確認
close_mavo

# The cash book's first row, as the program's start wrote it.
now=$(sqlite3 "$db" "select * from AKZGIO order by rowid")
[ "$now" = "1|2022/10/07||10|10|繰越" ] || fail "AKZGIO holds:"$'\n'"$now"
[ "$(sqlite3 "$db" "pragma integrity_check")" = ok ] || fail "the ledger fails its integrity check"
ls "$work/バックアップ" | grep -q -- '-CSV読込\.DB$' || fail "no copy before the import: $(ls "$work/バックアップ")"
copy=$(ls "$work/バックアップ" | grep -- '-元に戻す\.DB$') || fail "no copy before going back: $(ls "$work/バックアップ")"
[ "$(sqlite3 "$work/バックアップ/$copy" "select count(*) from AKZGIO where TYO in ('abc', 'def')")" = 2 ] ||
  fail "the copy before going back does not hold the imported rows"
