#!/usr/bin/env bash
# The real program in a real X window: a fresh ledger, a cash book entry typed
# from the keyboard, Alt+C to close, and the database checked afterwards.
# usage: cashbook.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

start_mavo
place=$(geometry "$window")
[ "$place" = "190 120 902 633" ] || fail "the window opened at $place, not at its designed place and size"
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
close_mavo

tables=$(sqlite3 "$db" "select group_concat(name, ',') from (select name from sqlite_master where type = 'table' order by name)")
# TYOUSE and TYOYOMI, the descriptions' counts and readings, are made by the
# first key typed into the description.
[ "$tables" = "AAATBN,AAATST,AKZDTY,AKZGIO,AKZLST,Categories,LKSZ,TYOUSE,TYOYOMI" ] || fail "tables: $tables"
seeds=$(sqlite3 "$db" "select (select count(*) from AKZDTY) || (select count(*) from AKZLST) || (select count(*) from LKSZ)")
[ "$seeds" = "110" ] || fail "seed rows: $seeds"
row=$(sqlite3 "$db" "select CNT, DT, quote(SG), quote(NG), ZG, TYO from AKZGIO order by CNT")
expected=$'1|2022/10/07|NULL|10|10|繰越\n2|2022/11/08|500|NULL|-490|e2e test'
[ "$row" = "$expected" ] || fail "AKZGIO holds:"$'\n'"$row"
