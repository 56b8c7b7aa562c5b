#!/usr/bin/env bash
# The 推移 page in the real program on a real screen: Ctrl+PgUp twice from the
# cash book to the page before the last, a picture of the window, and the receipt and payment
# bars and the month marker found in it, so that the charts were drawn and
# not an empty widget.
# usage: charts.sh MAVO MAVO-NEWDB
set -euo pipefail
mavo=$1
newdb=$2
source "$(dirname "$0")/session.sh"

sqlite3 "$db" "create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40), TNO nchar(10), KZNO nchar(20), BKO nchar(60));
  create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer, UG Integer, ZG Integer, TYO nchar(60));
  create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer, TYO nchar(60));
  insert into AKZLST (KID, SD, SYU, KNAM) values (1, 1, '普通', '銀行A');
  insert into AKZDTY (CNT, KID, DT, KB, HG, UG, ZG) values
    (1, 1, '2023/01/05', 1, NULL, 300000, 300000), (2, 1, '2023/02/10', 11, 120000, NULL, 180000),
    (3, 1, '2023/03/25', 1, NULL, 250000, 430000), (4, 1, '2023/04/02', 11, 90000, NULL, 340000);
  insert into AKZGIO (CNT, DT, SG, NG, ZG) values (1, '2023/02/01', NULL, 50000, 50000);"

start_mavo
key ctrl+Prior ctrl+Prior  # wraps round to the last page, 費目, then back to the charts
key Escape Tab          # from its tab into the charts
sleep 1
shot="$work/charts.png"
import -window "$window" -strip "$shot"
close_mavo

# Pixels of one of the charts' colours in the picture.
pixels() {
  convert "$shot" -alpha off -fuzz 4% -fill white -opaque "$1" -fill black +opaque white \
    -format "%[fx:round(mean*w*h)]" info:
}
receipts=$(pixels "#5cb85c")
payments=$(pixels "#e05a5a")
marker=$(pixels "#ffff00")
[ "$receipts" -gt 500 ] || fail "no receipt bars drawn ($receipts pixels)"
[ "$payments" -gt 500 ] || fail "no payment bars drawn ($payments pixels)"
[ "$marker" -gt 100 ] || fail "no month marker drawn ($marker pixels)"
echo "ok: receipts $receipts, payments $payments, marker $marker pixels"
