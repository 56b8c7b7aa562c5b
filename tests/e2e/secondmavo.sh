#!/usr/bin/env bash
# A second Mavo started on the ledger the first one holds: it says that the
# ledger is in use and ends once its box is answered, while the first goes on.
# usage: secondmavo.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

start_mavo
# Without a window manager the first one starts up, taking the ledger, once
# the driver activates it.
xdotool windowfocus --sync "$window"
sleep 1
(cd "$work" && exec "$mavo") &
second_pid=$!

# The driver activates the second window likewise; its box is the one of its windows that belongs to another.
second=""
for _ in $(seq 100); do
  second=$(xdotool search --all --onlyvisible --pid "$second_pid" --name '^Mavo$' 2>/dev/null | head -n 1 || true)
  [ -n "$second" ] && break
  sleep 0.1
done
[ -n "$second" ] || fail "the second Mavo showed no window"
xdotool windowfocus --sync "$second"
box=""
for _ in $(seq 100); do
  for w in $(xdotool search --onlyvisible --pid "$second_pid" 2>/dev/null || true); do
    xprop -id "$w" WM_TRANSIENT_FOR | grep -q "window id" && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the second Mavo showed no box"
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 100); do kill -0 "$second_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$second_pid" 2>/dev/null; then
  kill "$second_pid"
  fail "the second Mavo did not end after its box"
fi
wait "$second_pid" || fail "the second Mavo exited with an error"

key Return              # the first one still takes keys
close_mavo
