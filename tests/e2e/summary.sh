#!/usr/bin/env bash
# The balance summary in the real program: a date typed, Alt+S, Alt+C, and
# LKSZ checked afterwards.
# usage: summary.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

sqlite3 "$db" "create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40), TNO nchar(10), KZNO nchar(20), BKO nchar(60));
  insert into AKZLST values (1, 1, '普通', '銀行A', '', '', NULL), (2, 2, '普通', '銀行B', '', '', NULL);
  create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer, UG Integer, ZG Integer, TYO nchar(60));
  insert into AKZDTY values (1, 1, '2023/01/01', 1, NULL, 1000, 1000, 'a'), (2, 2, '2023/01/02', 1, NULL, 500, 500, 'b'),
    (3, 1, '2023/02/01', 1, NULL, 10, 1010, 'later');"

start_mavo
key Escape              # the cash book's date field to the tabs
key Right Right         # the summary's tab
key Tab                 # the date field, filled with today
key ctrl+a BackSpace
type_text 2023/01/31
key alt+s
sleep 0.5
close_mavo

rows=$(sqlite3 "$db" "select quote(SD), quote(KID), quote(KNAM), quote(TDT), quote(ZG), quote(SDT) from LKSZ order by rowid")
expected="1|1|'銀行A'|'2023/01/01'|1000|'2023/01/31'
1|99|'SD計'|NULL|1000|'2023/01/31'
2|2|'銀行B'|'2023/01/02'|500|'2023/01/31'
2|99|'SD計'|NULL|500|'2023/01/31'
2|99|'合計'|NULL|1500|'2023/01/31'"
[ "$rows" = "$expected" ] || fail "LKSZ holds:"$'\n'"$rows"
