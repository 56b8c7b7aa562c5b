#!/usr/bin/env bash
# The real program with a real input method: fcitx5 and Mozc under Xvfb on a
# session bus of their own. Romaji typed into the description arrive as
# half-width katakana, the date and withdrawal take digits with the input
# method on, the completion list leaves the Enter that commits a conversion
# to the input method, and a description used before is taken with ↓ Enter.
# A date typed as 11/1 arrives as １１・１ and is read as a date; a word
# converted with kanji keeps its kana; a receipt taken into the ledger's
# entry by F3 is typed over; the account list's number cells never compose,
# from the first key on, and its remarks compose from the first key.
# Mozc refuses to run as root: run as root, the script makes a user for the
# run, gives it copies of the programs and removes it afterwards.
# usage: inputmethod.sh MAVO MAVO-NEWDB
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

for tool in fcitx5 fcitx5-remote dbus-run-session runuser; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing: run scripts/setup" >&2; exit 1; }
done
[ -e /usr/share/fcitx5/addon/mozc.conf ] ||
  { echo "FAIL: fcitx5-mozc is missing: run scripts/setup" >&2; exit 1; }

if [ "${1:-}" != --inside ]; then
  if [ "$(id -u)" -ne 0 ]; then
    exec dbus-run-session -- bash "$0" --inside "$1" "$2"
  fi
  user="mavo-ime-$$"
  stage=$(mktemp -d)
  cleanup_user() {
    pids=$(pgrep -u "$user" 2>/dev/null || true)
    [ -n "$pids" ] && kill -KILL $pids 2>/dev/null || true
    userdel -r "$user" >/dev/null 2>&1 || userdel "$user" >/dev/null 2>&1 || true
    rm -rf "$stage"
  }
  trap cleanup_user EXIT
  useradd --create-home --home-dir "$stage/home" --shell /bin/bash "$user"
  # The build may lie in a folder the user cannot enter: it runs copies.
  cp "$1" "$stage/Mavo"
  cp "$2" "$stage/mavo-newdb"
  cp "$0" "$here/session.sh" "$stage/"
  chmod 755 "$stage" "$stage"/*
  chown -R "$user" "$stage/home"
  runuser -u "$user" -- env -i PATH="$PATH" HOME="$stage/home" LANG=C.UTF-8 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    dbus-run-session -- bash "$stage/inputmethod.sh" --inside "$stage/Mavo" "$stage/mavo-newdb"
  exit
fi

mavo=$2
newdb=$3
source "$here/session.sh"
fcitx_pid=""
stop_fcitx() {
  [ -n "$fcitx_pid" ] && { kill "$fcitx_pid" 2>/dev/null; wait "$fcitx_pid" 2>/dev/null; } || true
  cleanup
}
trap stop_fcitx EXIT

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/fcitx5" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat > "$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
fcitx5 >"$work/fcitx5.log" 2>&1 &
fcitx_pid=$!
# Asking fcitx5-remote before fcitx5 holds its bus name would have the bus
# start a second one: ask the bus, which starts nothing.
has_owner() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 150); do has_owner && break; sleep 0.2; done
has_owner && fcitx5-remote >/dev/null 2>&1 || fail "fcitx5 did not answer within 30 s: $(tail -n 5 "$work/fcitx5.log")"

export QT_IM_MODULE=fcitx
start_mavo
# fcitx5-remote: 1 the input method off, 2 on.
im_on() {
  xdotool windowfocus --sync "$window"
  fcitx5-remote -o
  for _ in $(seq 50); do [ "$(fcitx5-remote)" = 2 ] && return 0; sleep 0.1; done
  fail "fcitx5-remote -o did not switch the input method on"
}
# Mozc answers a key a little later than a field would.
romaji() {
  type_text "$1"
  sleep 0.5
}

# First row: the description composed from romaji, the date and the
# withdrawal typed with the input method on.
key Return Return Return Return        # date, withdrawal, deposit, balance: the description
im_on
romaji su-pa-
key Return                             # commits すーぱー
key Escape Escape Escape Escape        # back to the date, the input method still on
romaji 15                              # the date's text selected: the 15th, composed as １５
key Return                             # commits it
key Return                             # to the withdrawal
romaji 680
key Return Return Return Return        # deposit, balance, description, the button
[ "$(fcitx5-remote)" = 2 ] || fail "the input method went off"
key Return                             # register

# Second row: す committed offers ｽｰﾊﾟｰ; ↓ chooses it, but the Enter that
# commits the ー being composed is the input method's; then ↓ Enter takes it
# with its withdrawal.
key Return Return Return               # the description
romaji su
key Return                             # commits す
key Down
romaji -
key Return                             # commits ー: the field holds ｽｰ
key Down Return                        # takes ｽｰﾊﾟｰ and its 680
key Return Return                      # the button, register

failures=()
# A message box within a second means the step was refused: noted, answered.
refused() {
  for _ in $(seq 10); do
    if xdotool search --onlyvisible --name '^(Mavo|確認)$' 2>/dev/null | grep -qvx "$window"; then
      failures+=("$1")
      answer_box "$1" Mavo
      return
    fi
    sleep 0.1
  done
}

# Third row: 11/1 composed as １１・１ is 1 November of the year of the date
# the field held (2022/10/15); hikidashi converted to 引き出し keeps its kana.
romaji 11/1                            # the date's text selected
key Return                             # commits １１・１
key Return                             # to the withdrawal
romaji 1000
key Return Return Return               # deposit, balance, the description
romaji hikidashi
key space                              # converts
key Return                             # commits 引き出し
key Return Return                      # the button, register
refused "the cash book refused the date 11/1 typed with the input method on"

# The ledger's opening row taken by F3: its receipt is typed over.
key Escape                             # the cash book's date to the tabs
key Right Tab                          # the ledger's account id
key Tab Tab Tab Tab Tab Tab Tab Tab Tab # along the tab order to its grid
key F3                                 # the row into the entry, at the date
key Return Return                      # the category (3): on to the receipt
type_text 412356
key Return Return Return Return        # balance, description, the button, register
refused "the ledger refused its corrected opening row"

# The account list: the branch and account numbers and a new row's KID take
# digits as typed, with Tab moving on; the remark composes from its first key.
key Escape Escape                      # the ledger's date, its account id, the tabs
key Right Right Tab                    # the account list's grid, on its first row
key Right Right Right Right            # 支店番号
romaji 135
key Tab                                # 口座番号
romaji 2468
key Tab                                # 備考
romaji hikidashi
key space
key Return                             # commits 引き出し
key Return                             # into the row
key Down                               # stores it; a new row
key Home                               # its KID
romaji 2
key Tab
romaji 1
key Return
key Up                                 # stores the new row
refused "the account list refused a cell"
[ "$(fcitx5-remote)" = 2 ] || failures+=("the input method went off")
close_mavo

check() {
  local rows
  rows=$(sqlite3 "$db" "$2")
  [ "$rows" = "$3" ] || failures+=("$1 holds:"$'\n'"$rows")
}
check AKZGIO "select CNT, DT, quote(SG), quote(NG), ZG, TYO from AKZGIO order by CNT" \
  $'1|2022/10/07|NULL|10|10|繰越\n2|2022/10/15|680|NULL|-670|ｽｰﾊﾟｰ\n3|2022/10/15|680|NULL|-1350|ｽｰﾊﾟｰ\n4|2022/11/01|1000|NULL|-2350|引き出し'
check AKZDTY "select CNT, KID, DT, KB, quote(HG), UG, ZG, TYO from AKZDTY order by CNT" \
  '1|1|2022/10/01|3|NULL|412356|412356|繰越'
check AKZLST "select KID, SD, SYU, KNAM, quote(TNO), quote(KZNO), quote(BKO) from AKZLST order by rowid" \
  $'1|1|普通|ゆうちょ(例)|\'135\'|\'2468\'|\'引き出し\'\n2|1|||NULL|NULL|NULL'

# A description converted to kanji keeps the kana it was composed from: でんしゃ
# converted to 電車 is stored with its withdrawal; after a restart, で
# committed offers it and ↓ Enter takes it with its withdrawal.
start_mavo
key Return Return Return Return        # the description, where the input method is asked
im_on
key Escape Escape Escape Escape        # back to the date
romaji 20
key Return                             # commits the date
key Return                             # to the withdrawal
romaji 170
key Return Return Return               # deposit, balance, the description
romaji densha
key space                              # converts: Mozc's first candidate
sleep 0.5
key Return                             # commits 電車
key Return Return                      # the button, register
close_mavo
stored=$(sqlite3 "$db" "select TYO from AKZGIO where CNT = 5")
[ "$stored" = 電車 ] || failures+=("でんしゃ converted was stored as '$stored'")
reading=$(sqlite3 "$db" "select YOMI from TYOYOMI where TYO = '電車'")
[ "$reading" = でんしゃ ] || failures+=("電車 was kept with the reading '$reading'")

start_mavo
key Return Return Return Return        # date, withdrawal, deposit, balance: the description
im_on
romaji de
key Return                             # commits で: the field holds ﾃﾞ
key Down Return                        # takes 電車 and its 170
key Return Return                      # the button, register
close_mavo
rows=$(sqlite3 "$db" "select CNT, quote(SG), TYO from AKZGIO where CNT > 4 order by CNT")
expected=$'5|170|電車\n6|170|電車'
[ "$rows" = "$expected" ] || failures+=("after で ↓ Enter AKZGIO holds:"$'\n'"$rows")
[ ${#failures[@]} -eq 0 ] || fail "$(printf '%s\n' "${failures[@]}")"
