#!/usr/bin/env bash
# The real program's boxes take the focus from the main window, and the
# program moves the focus while they are up: the control it moves to still
# has its enter step. After the cash book's recalculation, and after the box
# for a row without amounts, the date field has the focus; emptied by the
# recalculation's reload, it must have been filled from the grid's last row,
# as the row typed next shows. A date that is no date is refused by a box as
# the date field is left, and the focus is back in it with its text selected.
# usage: focusafterbox.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

start_mavo
key shift+Tab           # from the date field back to the recalculation button
key Return
answer_box "the recalculation's question" 確認
answer_box "the recalculation's end" Mavo
key Return              # from the date field to the withdrawal
key Return              # to the deposit
key alt+r               # register a row without amounts
answer_box "the missing amounts" Mavo
key Return              # from the date field to the withdrawal
type_text 300
key Return              # to the deposit
key Return              # to the balance, previewed
key Return              # to the description
type_text "after boxes"
key Return              # to the register button
key Return              # register
type_text 2022/10/32    # over the selected date
key Return              # leaving it is refused
answer_box "the date that is no date" Mavo
type_text 2022/10/09    # the refused text still selected: typed over
key Return              # to the withdrawal
type_text 5
key Return Return Return Return Return  # deposit, balance, description, the button, register
close_mavo

rows=$(sqlite3 "$db" "select CNT, DT, quote(SG), quote(NG), ZG, TYO from AKZGIO order by CNT")
expected=$'1|2022/10/07|NULL|10|10|繰越\n2|2022/10/07|300|NULL|-290|after boxes\n3|2022/10/09|5|NULL|-295|'
[ "$rows" = "$expected" ] || fail "AKZGIO holds:"$'\n'"$rows"
