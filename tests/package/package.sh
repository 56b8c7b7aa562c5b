#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from this build,
# checked by lintian, unpacked with dpkg-deb into a temporary root, every file
# where the desktop entry and the icon say, and the unpacked programs started
# under Xvfb from the menu's launcher (a fresh ledger under XDG_DATA_HOME,
# kept on the next start; a folder the user linked there; the default when
# XDG_DATA_HOME is relative) and from a terminal (the current directory).
# usage: package.sh BUILD-DIR
set -euo pipefail
build=$1

packages=$(mktemp -d)
cpack --config "$build/CPackConfig.cmake" -B "$packages" >"$packages/cpack.log" 2>&1 \
  || { cat "$packages/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$(ls "$packages"/mavo_*.deb)
root=$packages/root
dpkg-deb -x "$deb" "$root"

mavo=$root/usr/bin/Mavo
newdb=$root/usr/bin/mavo-newdb
source "$(dirname "$0")/../e2e/session.sh"
trap 'cleanup; rm -rf "$packages"' EXIT

findings=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian reports errors:"$'\n'"$findings"
echo "lintian: ${findings:-nothing to report}"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 fonts-ipafont-gothic; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

# The entry, and what it names.
entry=$root/usr/share/applications/mavo.desktop
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
field() { sed -n "s/^$1=//p" "$entry"; }
command=$(field Exec | cut -d' ' -f1)
[ "$(field TryExec)" = "$command" ] || fail "TryExec is not the command"
case $command in
  /*) launcher=$root$command ;;
  *) launcher=$root/usr/bin/$command ;;  # found through PATH, which holds /usr/bin
esac
[ -x "$launcher" ] || fail "the entry's command $command is not installed"
icon=$(field Icon)
expected=("${launcher#"$root"}" /usr/bin/Mavo /usr/bin/mavo-newdb
  /usr/share/applications/mavo.desktop "/usr/share/icons/hicolor/scalable/apps/$icon.svg"
  /usr/share/doc/mavo/copyright /usr/share/doc/mavo/changelog.gz)
shopt -s nullglob
for png in "$root"/usr/share/icons/hicolor/*x*/apps/"$icon".png; do
  size=${png#"$root"/usr/share/icons/hicolor/}
  size=${size%%/*}
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  actual="$(( (w1 << 24) + (w2 << 16) + (w3 << 8) + w4 ))x$(( (h1 << 24) + (h2 << 16) + (h3 << 8) + h4 ))"
  [ "$actual" = "$size" ] || fail "$png is $actual"
  expected+=("${png#"$root"}")
done
[ ${#expected[@]} -ge 12 ] || fail "too few icon sizes: ${expected[*]}"
installed=$(cd "$root" && find . -type f -printf '/%P\n' | sort)
listed=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$listed" ] || fail "installed files differ from those named:"$'\n'"$(diff <(echo "$listed") <(echo "$installed"))"

tables_of() { sqlite3 "$1" "select group_concat(name, ',') from (select name from sqlite_master where type = 'table' order by name)"; }
all_tables="AAATBN,AAATST,AKZDTY,AKZGIO,AKZLST,Categories,LKSZ"

# From the menu: a fresh ledger under XDG_DATA_HOME, the window of the
# entry's class.
export HOME=$work/home XDG_DATA_HOME=$work/data
mkdir -p "$HOME"
menu_ledger=$XDG_DATA_HOME/Mavo/SQDB.DB
mavo=$launcher
start_mavo
wm_class=$(xprop -id "$window" WM_CLASS)
[[ $wm_class == *", \"$(field StartupWMClass)\"" ]] || fail "the entry's StartupWMClass does not name the window: $wm_class"
# Read whole first: grep -q would stop reading early and fail xprop's pipe.
icons=$(xprop -id "$window" _NET_WM_ICON)
[[ $icons == *"Icon (16 x 16)"* ]] || fail "the window does not show the icon"
close_mavo
[ "$(tables_of "$menu_ledger")" = "$all_tables" ] || fail "the menu's ledger holds: $(tables_of "$menu_ledger")"

# The next start opens the same ledger, untouched.
sqlite3 "$menu_ledger" "insert into AKZGIO (CNT, TYO) values (99, 'kept')"
start_mavo
close_mavo
[ "$(sqlite3 "$menu_ledger" "select TYO from AKZGIO where CNT = 99")" = kept ] || fail "the menu's ledger was replaced"

# A folder the user chose: the data folder is a link to it.
mkdir "$work/chosen"
mv "$XDG_DATA_HOME/Mavo" "$work/moved"
ln -s "$work/chosen" "$XDG_DATA_HOME/Mavo"
start_mavo
close_mavo
[ "$(tables_of "$work/chosen/SQDB.DB")" = "$all_tables" ] || fail "the chosen folder holds no ledger"

# A relative XDG_DATA_HOME is no base directory: the default takes its place.
XDG_DATA_HOME=relative
start_mavo
close_mavo
[ "$(tables_of "$HOME/.local/share/Mavo/SQDB.DB")" = "$all_tables" ] || fail "no ledger in the default data folder"
[ ! -e "$work/relative" ] && [ ! -e "$work/home/relative" ] || fail "a relative XDG_DATA_HOME was used"

# From a terminal: the ledger of the current directory.
mavo=$root/usr/bin/Mavo
start_mavo
close_mavo
[ "$(tables_of "$db")" = "$all_tables" ] || fail "the current directory's ledger holds: $(tables_of "$db")"
