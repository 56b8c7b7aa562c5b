#!/usr/bin/env bash
# The account ledger in the real program: a second account, a payment typed
# from the keyboard on it, the account's balances recalculated, Alt+C.
# usage: ledger.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

sqlite3 "$db" "create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40), TNO nchar(10), KZNO nchar(20), BKO nchar(60));
  insert into AKZLST values (1, 1, '普通', '銀行A', '001', '1111', NULL), (2, 1, '普通', '銀行B', '002', '2222', NULL);
  create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer, UG Integer, ZG Integer, TYO nchar(60));
  insert into AKZDTY values (1, 1, '2023/01/01', 1, NULL, 1000, 1000, 'a'), (2, 2, '2023/01/01', 1, NULL, 5000, 99, 'b');"

start_mavo
key Escape              # the cash book's date field to the tabs
key Right               # the ledger's tab
key Tab                 # the account id field
key Down                # the second account
key Return              # the date field, filled with 2023/01/01
key Down                # 2023/01/02
key Return
type_text 12            # a payment
key Return
type_text 300
key Return              # the balance preview: 99 - 300
key Return
type_text "e2e"
key Return
key Return              # register
key shift+Tab           # from the date field back to the recalculation button
key Return              # recalculate: asks first
answer_box "the question" 確認
answer_box "the completion message" Mavo
close_mavo

rows=$(sqlite3 "$db" "select CNT, KID, DT, KB, quote(HG), quote(UG), ZG, TYO from AKZDTY order by CNT")
expected=$'1|1|2023/01/01|1|NULL|1000|1000|a\n2|2|2023/01/01|1|NULL|5000|5000|b\n3|2|2023/01/02|12|300|NULL|4700|e2e'
[ "$rows" = "$expected" ] || fail "AKZDTY holds:"$'\n'"$rows"
