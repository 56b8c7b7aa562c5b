#!/usr/bin/env bash
# The real program in a real X window: the cash book exported with Alt+G, its
# file replaced, read back with Alt+H, every message box answered with Enter,
# Alt+C to close, and the file and the database checked afterwards.
# usage: csv.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2

source "$(dirname "$0")/session.sh"

start_mavo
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
close_mavo

row=$(sqlite3 "$db" "select CNT, DT, quote(SG), quote(NG), ZG, TYO from AKZGIO order by rowid")
expected=$'5|2023/01/02|NULL|300|300|ｺｰﾋｰ\n6|2023/01/03|100|NULL|200|繰越'
[ "$row" = "$expected" ] || fail "AKZGIO holds:"$'\n'"$row"
