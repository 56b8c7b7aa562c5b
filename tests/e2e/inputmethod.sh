#!/usr/bin/env bash
# The real program with a real input method: fcitx5 and Mozc under Xvfb on a
# session bus of their own. Romaji typed into the description arrive as
# half-width katakana, the date and withdrawal take digits with the input
# method on, the completion list leaves the Enter that commits a conversion
# to the input method, and a description used before is taken with ↓ Enter.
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
close_mavo

rows=$(sqlite3 "$db" "select CNT, DT, quote(SG), quote(NG), ZG, TYO from AKZGIO order by CNT")
expected=$'1|2022/10/07|NULL|10|10|繰越\n2|2022/10/15|680|NULL|-670|ｽｰﾊﾟｰ\n3|2022/10/15|680|NULL|-1350|ｽｰﾊﾟｰ'
[ "$rows" = "$expected" ] || fail "AKZGIO holds:"$'\n'"$rows"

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
stored=$(sqlite3 "$db" "select TYO from AKZGIO where CNT = 4")
[ "$stored" = 電車 ] || fail "でんしゃ converted was stored as '$stored'"
reading=$(sqlite3 "$db" "select YOMI from TYOYOMI where TYO = '電車'")
[ "$reading" = でんしゃ ] || fail "電車 was kept with the reading '$reading'"

start_mavo
key Return Return Return Return        # date, withdrawal, deposit, balance: the description
im_on
romaji de
key Return                             # commits で: the field holds ﾃﾞ
key Down Return                        # takes 電車 and its 170
key Return Return                      # the button, register
close_mavo
rows=$(sqlite3 "$db" "select CNT, quote(SG), TYO from AKZGIO where CNT > 3 order by CNT")
expected=$'4|170|電車\n5|170|電車'
[ "$rows" = "$expected" ] || fail "after で ↓ Enter AKZGIO holds:"$'\n'"$rows"
