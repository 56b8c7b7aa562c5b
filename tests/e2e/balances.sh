#!/usr/bin/env bash
# The real program in a real X window: the cash book's first row taken from
# the grid with F3, its deposit corrected and registered; the balances of the
# rows after it follow at once, without the recalculation button.
# usage: balances.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

sqlite3 "$db" "create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer, TYO nchar(60));
  insert into AKZGIO values (10, '2023/02/01', NULL, 3000, 3000, '繰越'), (20, '2023/02/05', 100, NULL, 2900, 'a'),
    (30, '2023/02/10', 500, NULL, 2400, 'b');"

start_mavo
key Return Return Return Return   # from the date field down to the empty description field
key F1                  # into the grid, on the last row
key Up Up               # the first row
key F3                  # taken into the entry, the focus in the date field
key Return              # the withdrawal field
key Return              # the deposit field
key ctrl+a BackSpace
type_text 4000
key Return              # the balance preview: 0 + 4000
key Return
key Return              # to the register button
key Return              # register
close_mavo

rows=$(sqlite3 "$db" "select CNT, DT, quote(SG), quote(NG), ZG, TYO from AKZGIO order by CNT")
expected=$'10|2023/02/01|NULL|4000|4000|繰越\n20|2023/02/05|100|NULL|3900|a\n30|2023/02/10|500|NULL|3400|b'
[ "$rows" = "$expected" ] || fail "AKZGIO holds:"$'\n'"$rows"
