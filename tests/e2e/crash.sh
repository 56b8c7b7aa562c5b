#!/usr/bin/env bash
# Kills the real program (SIGKILL) in the middle of long operations on a large
# ledger: the import of a ledger CSV file, the cash book's and the account
# ledger's recalculation, the balance summary, and Ctrl+Z putting a copy of
# the ledger back. Each runs once to the end
# to learn how long it takes and what it leaves, then again from the same
# start, killed at several points along the way. After every kill SQDB.DB
# must pass SQLite's integrity check, and each table must hold either its
# rows from before or all of the new ones.
# usage: crash.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

accounts=600         # in 20 groups
ledger_rows=50000    # half of them on the first account, which the ledger page shows
cash_rows=30000
csv_lines=80000
kill_points=(15 40 75)   # percent of the operation's own duration

sqlite3 "$db" <<SQL
create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40), TNO nchar(10), KZNO nchar(20), BKO nchar(60));
create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer, UG Integer, ZG Integer, TYO nchar(60));
create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer, TYO nchar(60));
create table LKSZ (SD Integer, KID Integer, KNAM nchar(40), TDT nchar(10), ZG Integer, TYO nchar(60), SDT nchar(10));
with recursive n(i) as (select 1 union all select i + 1 from n where i < $accounts)
  insert into AKZLST select i, 1 + (i - 1) / ($accounts / 20), '普通', '口座' || i, printf('%03d', i % 1000), '1234567', NULL from n;
-- Every balance is 0, so a recalculation changes every row.
with recursive n(i) as (select 1 union all select i + 1 from n where i < $ledger_rows)
  insert into AKZDTY select i, case when i % 2 = 0 then 1 else 1 + i % $accounts end,
    printf('2023/%02d/%02d', 1 + i * 12 / ($ledger_rows + 1), 1 + i % 28), 12,
    case when i % 3 = 0 then NULL else i % 1000 end, case when i % 3 = 0 then 500 else NULL end, 0, '摘要' || i from n;
with recursive n(i) as (select 1 union all select i + 1 from n where i < $cash_rows)
  insert into AKZGIO select i, printf('2023/%02d/%02d', 1 + i * 12 / ($cash_rows + 1), 1 + i % 28),
    case when i % 2 = 0 then i % 700 else NULL end, case when i % 2 = 1 then 400 else NULL end, 0, '現金' || i from n;
insert into LKSZ values (1, 1, '前回の集計', '2022/12/31', 1, NULL, '2022/12/31'), (1, 99, 'SD計', NULL, 1, NULL, '2022/12/31');
SQL

# The ledger CSV file another program wrote: code page 932, CR LF.
mkdir -p "$work/口座/CSV"
sqlite3 "$db" "with recursive n(i) as (select 1 union all select i + 1 from n where i < $csv_lines)
  select i || ',' || (1 + i % $accounts) || ',2024/01/01,12,' || (i % 900) || ',,' || (-i) || ',取込' || i from n" |
  iconv -f UTF-8 -t CP932 | sed 's/$/\r/' >"$work/口座/CSV/明細.CSV"
cp "$db" "$work/pristine.DB"

# Each table's rows, one line per table: its name and a digest of its rows.
# Only while the program is not running: it holds the file's lock.
digests() {
  local table rows
  for table in AAATBN AAATST AKZDTY AKZLST AKZGIO LKSZ; do
    rows=$(sqlite3 "$db" "select * from $table order by rowid") || exit 1
    echo "$table $(md5sum <<<"$rows" | cut -c1-32)"
  done
}
before=$(digests)

restore() {
  rm -f "$db-journal"
  cp "$work/pristine.DB" "$db"
  if [ -d "$work/copies" ]; then
    rm -rf "$work/バックアップ"
    cp -r "$work/copies" "$work/バックアップ"
  fi
}

# The CPU time the program has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$mavo_pid/stat"; }

# Waits until the program has used no CPU for 0.3 seconds.
wait_idle() {
  local before after
  after=$(cpu_ticks)
  for _ in $(seq 1000); do
    before=$after
    sleep 0.3
    after=$(cpu_ticks)
    [ "$before" = "$after" ] && return 0
  done
  fail "the program never came to rest"
}

# Kills the program and notes in $killed whether it died in the middle of
# writing, leaving a rollback journal that the next opening of the file has
# to play back. The watcher below may have killed it already, and the shell
# reaped it: only a program that ended by itself fails.
kill_mavo() {
  local status=0
  kill -KILL "$mavo_pid" 2>/dev/null || true
  wait "$mavo_pid" 2>/dev/null || status=$?
  mavo_pid=""
  [ "$status" = 137 ] || fail "the program ended by itself before it was killed (exit status $status)"
  killed=""
  if [ "$(head -c 8 "$db-journal" 2>/dev/null | od -An -tx1 | tr -d ' ')" = d9d505f920a163d7 ]; then
    killed=", while writing"
  fi
}

# The ledger is loaded at the window's first activation, which comes with
# the keyboard.
start_ledger() {
  restore
  start_mavo
  xdotool windowfocus --sync "$window"
  wait_idle
}

# Each starts its operation on a freshly started program; the operation
# runs from the moment the function returns.
import_ledger_csv() {
  key Escape                # from the cash book's date field to the tabs
  key Right Right Right Right
  key alt+b                 # read 明細.CSV into AKZDTY
  answer_box "the import's question" 確認
}
recalculate_cash_book() {
  key shift+Tab             # from the date field to 残高再計算
  key Return
  answer_box "the recalculation's question" 確認
}
recalculate_ledger() {
  key Escape
  key Right                 # the ledger page, on the first account
  key Tab                   # the account id field
  key Return                # the date field
  key shift+Tab             # 残高再計算
  key Return
  answer_box "the recalculation's question" 確認
}
take_back() {
  key ctrl+z                # from the untouched date field
  answer_box "the question to go back" 確認
}
build_summary() {
  key Escape
  key Right Right
  key Tab                   # the summary date
  key ctrl+a BackSpace
  type_text 2023/06/30
  xdotool key alt+s
}

check_database() {
  local result
  result=$(sqlite3 "$db" "pragma integrity_check")
  [ "$result" = "ok" ] || fail "$1: integrity check says $result"
}

# Each table holds its rows from before or all of the new ones, and the
# tables agree on which; $outcome says which.
compare_rows() {
  local now table digest
  now=$(digests)
  while read -r table digest; do
    grep -qx "$table $digest" <<<"$before" && continue
    grep -qx "$table $digest" <<<"$after" && continue
    fail "$1: $table holds neither its old rows nor all of the new ones"
  done <<<"$now"
  if [ "$now" = "$before" ]; then
    outcome="the rows from before"
  elif [ "$now" = "$after" ]; then
    outcome="all of the new rows"
  else
    fail "$1: some tables old, some new"
  fi
}

# Runs one operation to its end, checks what it left with a query that
# must give 1, then kills it at each kill point.
survive() {
  local name=$1 operation=$2 done_right=$3 started finished point delay
  start_ledger
  $operation
  started=$(date +%s.%N)
  wait_idle
  finished=$(date +%s.%N)
  kill_mavo
  check_database "$name, killed after it ended"
  after=$(digests)
  [ "$after" != "$before" ] || fail "$name changed nothing"
  [ "$(sqlite3 "$db" "$done_right")" = 1 ] || fail "$name did not do its work"
  duration=$(awk -v a="$started" -v b="$finished" 'BEGIN { printf "%.2f", b - a - 0.3 }')
  echo "$name takes ${duration}s"

  for point in "${kill_points[@]}"; do
    delay=$(awk -v d="$duration" -v p="$point" 'BEGIN { printf "%.2f", d * p / 100 }')
    start_ledger
    $operation
    sleep "$delay"
    kill_mavo
    check_database "$name, killed after ${delay}s"
    compare_rows "$name, killed after ${delay}s"
    echo "  killed after ${delay}s$killed: $outcome"
  done
}

survive "the ledger CSV import" import_ledger_csv \
  "select count(*) = $csv_lines and min(TYO) like '取込%' from AKZDTY"

# The program itself opens a database it was killed on, with the journal
# of the unfinished import still beside it.
start_ledger
import_ledger_csv
sleep "$(awk -v d="$duration" 'BEGIN { print d / 2 }')"
kill_mavo
restart_killed=$killed
start_mavo
xdotool windowfocus --sync "$window"
wait_idle
close_mavo
check_database "restarted after a kill"
compare_rows "restarted after a kill"
echo "restarted after a kill$restart_killed: $outcome"

survive "the cash book's recalculation" recalculate_cash_book \
  "select ZG = (select total(NG) - total(SG) from AKZGIO) from AKZGIO order by CNT desc limit 1"
survive "the ledger's recalculation" recalculate_ledger \
  "select ZG = (select total(UG) - total(HG) from AKZDTY where KID = 1) from AKZDTY where KID = 1 order by CNT desc limit 1"
survive "the balance summary" build_summary \
  "select count(*) = (select count(distinct KID) from AKZDTY where DT <= '2023/06/30') + 20 + 1
     and min(SDT) = '2023/06/30' and max(SDT) = '2023/06/30' from LKSZ"

# The copy to go back to differs from the ledger in every table with rows;
# a copy made at today's start keeps the program from making another.
today=$(date +%Y%m%d)
mkdir "$work/copies"
cp "$work/pristine.DB" "$work/copies/SQDB-$today-000000-起動.DB"
target="$work/copies/SQDB-$today-235958-CSV読込.DB"
cp "$work/pristine.DB" "$target"
sqlite3 "$target" "delete from AKZDTY where CNT % 2 = 0; update AKZGIO set ZG = 1; delete from AKZLST where KID > 300;
  update LKSZ set TYO = '戻した'; vacuum"
survive "going back to a copy" take_back \
  "select count(*) = $ledger_rows / 2 from AKZDTY"

# Putting the copy in is one short write at the end of the step back: the
# program is killed as soon as that write's journal is hot, and a little
# after. The journal file itself stays between writes (the ledger is locked
# exclusively), its header zeroed; a write under way starts it with the
# journal's magic number. Read without starting a process, so that the kill
# follows within a fraction of a millisecond.
journal_is_hot() {
  local magic=""
  LC_ALL=C IFS= read -r -d '' -N 8 magic <"$db-journal" 2>/dev/null || true
  [ "$magic" = $'\xd9\xd5\x05\xf9\x20\xa1\x63\xd7' ]
}
# The watch starts before the question is answered, so that no write
# goes by unseen.
for delay in 0 0.002 0.01; do
  start_ledger
  (
    until journal_is_hot; do kill -0 "$mavo_pid" 2>/dev/null || exit 1; done
    [ "$delay" = 0 ] || sleep "$delay"
    kill -KILL "$mavo_pid" 2>/dev/null || true
  ) &
  watcher=$!
  take_back
  wait "$watcher" || fail "going back ended without a write"
  kill_mavo
  check_database "going back, killed ${delay}s into its write"
  compare_rows "going back, killed ${delay}s into its write"
  echo "  killed ${delay}s into putting the copy in$killed: $outcome"
done
