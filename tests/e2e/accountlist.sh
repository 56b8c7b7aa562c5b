#!/usr/bin/env bash
# The account list edited in place in the real program: an account renamed,
# one deleted after the real confirmation box, a new one added at the end of
# the grid with a refused id corrected in its cell, the page keys out of the
# grid to the CSV page and its export, Alt+C; the database and the exported
# file checked afterwards.
# usage: accountlist.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

sqlite3 "$db" "create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40), TNO nchar(10), KZNO nchar(20), BKO nchar(60));
  insert into AKZLST values (1, 1, '普通', '銀行A', '001', '1111', NULL), (2, 1, '普通', '銀行B', '002', '2222', NULL);"

start_mavo
key Escape              # the cash book's date field to the tabs
key Right Right Right   # the account list's tab
key Tab                 # its grid, on the first account
key Right Right Right   # the account name
type_text Renamed
key Return              # into the row
key Down                # stores it, on to the second account
key ctrl+Delete         # asks first
answer_box "the delete question" 確認
key ctrl+End
key Down                # a new row after the last
type_text New
key Return
key Home                # its KID
type_text 1x
key Return              # refused: the error box, the text stays in its cell
answer_box "the refused KID" Mavo
key BackSpace           # 1
type_text 3             # 13
key Tab
type_text 1
key Return
key Up                  # stores the new account
key ctrl+shift+Tab      # the grid lets the page keys through: the summary,
key ctrl+Tab            # the account list again,
key ctrl+Next           # the CSV page
key alt+g               # its cash book export
answer_box "the export's start" Mavo
answer_box "the export's end" Mavo
close_mavo

[ -f "$work/口座/CSV/現金.CSV" ] || fail "the page keys did not reach the CSV page"

rows=$(sqlite3 "$db" "select KID, SD, quote(SYU), KNAM, quote(TNO) from AKZLST order by rowid")
expected=$'1|1|\'普通\'|Renamed|\'001\'\n13|1|NULL|New|NULL'
[ "$rows" = "$expected" ] || fail "AKZLST holds:"$'\n'"$rows"
