/*
 * Passes small CSV bank statements through StatementReader::read and checks what comes back for
 * one row: its date and amounts, or the reason it was left out. Each test slot is paired with a
 * _data slot that fills a table, and Qt Test runs the test once per table row. The tests reach the
 * reader through onlyRow, which supplies the header and a fixed reading date, so a case differs
 * from its neighbours just in the row's text. No state passes from one case to the next.
 */
#include <QtTest>

#include "StatementReader.h"
#include "StatementShown.h"

namespace {

// One row under a generic header: date, description, payment, receipt,
// balance; read on 15 June 2024, for dates printed without their year.
StatementLine onlyRow(const QString& row)
{
    const QString file = QStringLiteral("日付,摘要,支払,入金,残高\n") + row + u'\n';
    SilentProgress progress;
    // The fixed date keeps the cases without a year independent of the clock.
    const BankStatement statement = StatementReader::read(file.toUtf8(), progress, QDate(2024, 6, 15));
    // A refused row must still be in lines, carrying its reason in leftOut. QVERIFY cannot be used
    // here because it returns without a value, so a wrong count ends the whole test program.
    if (statement.lines.size() != 1)
        qFatal("expected one row, got %d", int(statement.lines.size()));
    return statement.lines.front();
}

}

// Dates and amounts in the forms banks print them, and the rows the reader
// refuses to guess at.
class TestStatementValues : public QObject {
    Q_OBJECT

private slots:
    void readsDates_data();
    void readsDates();
    void readsAmounts_data();
    void readsAmounts();
    void leavesOutRows_data();
    void leavesOutRows();
};

void TestStatementValues::readsDates_data()
{
    // QFETCH looks columns up by name, so these names and types must match the variables in
    // readsDates.
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("expected");  // empty: no date
    QTest::newRow("slashes") << "2023/4/22" << "2023/04/22";
    QTest::newRow("hyphens") << "2023-04-22" << "2023/04/22";
    QTest::newRow("dots") << "2023.4.2" << "2023/04/02";
    QTest::newRow("kanji") << "2023年4月22日" << "2023/04/22";
    QTest::newRow("eight digits") << "20230422" << "2023/04/22";
    QTest::newRow("full-width digits") << "２０２３／４／２２" << "2023/04/22";
    // Era years count from 1: H30 is 1988 + 30 = 2018, and R5 below is 2018 + 5 = 2023.
    QTest::newRow("Heisei letter") << "H30.12.05" << "2018/12/05";
    QTest::newRow("Reiwa letter") << "R5.1.4" << "2023/01/04";
    QTest::newRow("Showa's last day") << "S64.1.7" << "1989/01/07";
    QTest::newRow("lower-case letter") << "h1.1.8" << "1989/01/08";
    QTest::newRow("Heisei kanji") << "平成30年12月5日" << "2018/12/05";
    QTest::newRow("Reiwa kanji") << "令和5年1月4日" << "2023/01/04";
    QTest::newRow("first year 元") << "令和元年5月1日" << "2019/05/01";
    QTest::newRow("full-width era date") << "Ｈ３０．１２．０５" << "2018/12/05";
    QTest::newRow("era in one character") << "㍻30年12月5日" << "2018/12/05";
    QTest::newRow("Reiwa's first day") << "R1.5.1" << "2019/05/01";
    QTest::newRow("first year 元 by letter") << "R元.5.1" << "2019/05/01";
    QTest::newRow("era letter with kanji") << "H31年5月1日" << "2019/05/01";
    // Heisei ended on 30 April 2019, yet year 31 is accepted up to December, as 1988 + 31 = 2019.
    // The start of an era is strict: H1.1.7, a day early, is refused below.
    QTest::newRow("Heisei 31 after the change") << "H31.5.1" << "2019/05/01";
    QTest::newRow("Heisei 31 in kanji after the change") << "平成31年5月1日" << "2019/05/01";
    QTest::newRow("Heisei 31 to the year's end") << "平成31年12月31日" << "2019/12/31";
    QTest::newRow("Showa 64 after the change") << "S64.1.8" << "1989/01/08";
    QTest::newRow("no 13th month") << "2023/13/01" << "";
    QTest::newRow("no 30 February") << "2023/2/30" << "";
    QTest::newRow("29 February of a leap year") << "2024/2/29" << "2024/02/29";
    // Both separators must be the same.
    QTest::newRow("mixed separators") << "2023/4-22" << "";
    QTest::newRow("two-digit year") << "23/4/22" << "";
    QTest::newRow("Showa after its last year") << "S65.1.1" << "";
    QTest::newRow("Heisei before its start") << "H1.1.7" << "";
    QTest::newRow("Heisei after its last year") << "H32.1.1" << "";
    QTest::newRow("Reiwa before its start") << "R1.4.30" << "";
    QTest::newRow("Reiwa 元 before its start") << "令和元年4月30日" << "";
    QTest::newRow("era year 0") << "R0.5.1" << "";
    QTest::newRow("unknown era") << "T5.1.4" << "";
    QTest::newRow("words") << "前月繰越" << "";
    QTest::newRow("era date spaced out") << "平成 30 年 07 月 20 日" << "2018/07/20";
    QTest::newRow("era letter, full-width and spaced") << "Ｒ　６．４．１" << "2024/04/01";
    QTest::newRow("western date spaced out") << "2024 年 4 月 1 日" << "2024/04/01";
    QTest::newRow("no year, kanji") << "4月30日" << "2024/04/30";
    QTest::newRow("no year, slash") << "04/30" << "2024/04/30";
    QTest::newRow("no year, hyphen") << "4-30" << "2024/04/30";
    QTest::newRow("no year, full-width") << "６月１５日" << "2024/06/15";
    // Without a year, the date is the latest one not after the reading day. 6/15 is that day
    // itself and stays in 2024; 6/16 would lie ahead, so it falls back to 2023.
    QTest::newRow("no year, after today") << "6/16" << "2023/06/16";
    QTest::newRow("no year, no such day") << "4/31" << "";
    QTest::newRow("no year, no 13th month") << "13/1" << "";
    QTest::newRow("month only") << "2024/4" << "";
    QTest::newRow("date and time") << "2024/04/01 12:34:56" << "2024/04/01";
    QTest::newRow("date and time in minutes") << "2024-4-1 9:05" << "2024/04/01";
    QTest::newRow("date and time joined by T") << "2024-04-01T09:05:00" << "2024/04/01";
    QTest::newRow("era date and time") << "R6.4.1 9:05" << "2024/04/01";
    QTest::newRow("a time alone") << "12:34" << "";
}

void TestStatementValues::readsDates()
{
    QFETCH(QString, printed);
    QFETCH(QString, expected);
    // The other cells are valid, so the date is the one thing that can get the row left out.
    const StatementLine row = onlyRow(printed + QStringLiteral(",振込,1000,,"));
    if (expected.isEmpty()) {
        QCOMPARE(row.leftOut, QStringLiteral("日付 '%1' を読めません").arg(printed));
        QVERIFY(row.date.isEmpty());
    } else {
        // Checked before the date, so that a failure shows the reader's reason instead of just an
        // empty date.
        QCOMPARE(row.leftOut, QString());
        QCOMPARE(row.date, expected);
    }
}

void TestStatementValues::readsAmounts_data()
{
    QTest::addColumn<QString>("printed");  // a CSV cell
    // -1 is free to mark a refusal because amounts are expected without their sign, even for
    // negative cells.
    QTest::addColumn<qint64>("expected");  // -1: no amount
    QTest::newRow("plain") << "1200" << qint64(1200);
    QTest::newRow("thousands commas, quoted") << "\"1,234,567\"" << qint64(1234567);
    // The full-width comma does not separate CSV cells, so this needs no quotes.
    QTest::newRow("full-width digits and comma") << "１，２００" << qint64(1200);
    QTest::newRow("full-width yen sign") << "￥1200" << qint64(1200);
    QTest::newRow("yen sign") << "¥1200" << qint64(1200);
    // In Japanese encodings the backslash's code is often displayed as a yen sign. The cell itself
    // holds a single backslash.
    QTest::newRow("backslash for yen") << "\\1200" << qint64(1200);
    QTest::newRow("trailing 円") << "\"1,200円\"" << qint64(1200);
    QTest::newRow("padded") << "  1200 " << qint64(1200);
    QTest::newRow("largest the ledger keeps") << "2147483647" << qint64(2147483647);
    QTest::newRow("letters") << "12a" << qint64(-1);
    QTest::newRow("fraction") << "12.5" << qint64(-1);
    QTest::newRow("commas not in thousands") << "\"1,20\"" << qint64(-1);
    QTest::newRow("plus sign") << "+12" << qint64(-1);
    QTest::newRow("yen sign alone") << "￥" << qint64(-1);
    QTest::newRow("negative") << "-1200" << qint64(1200);
    QTest::newRow("minus sign") << "\"−1,200\"" << qint64(1200);
    QTest::newRow("full-width minus") << "－１，２００" << qint64(1200);
    QTest::newRow("black triangle") << "\"▲1,200\"" << qint64(1200);
    QTest::newRow("negative after a backslash for yen") << "\"-\\1,200\"" << qint64(1200);
    QTest::newRow("full-width backslash for yen") << "\"＼1,200\"" << qint64(1200);
    QTest::newRow("full-width yen and 円") << "\"￥1,200円\"" << qint64(1200);
}

void TestStatementValues::readsAmounts()
{
    QFETCH(QString, printed);
    QFETCH(qint64, expected);
    const StatementLine row = onlyRow(QStringLiteral("2023/4/1,振込,") + printed + QStringLiteral(",,"));
    if (expected < 0) {
        // The quoted middle is not compared, since printed may include CSV quotes. The ending
        // still tells an unreadable amount from one that is too large.
        QVERIFY2(row.leftOut.startsWith(QStringLiteral("支払金額 '")), qPrintable(row.leftOut));
        QVERIFY2(row.leftOut.endsWith(QStringLiteral("' を読めません")), qPrintable(row.leftOut));
    } else {
        QCOMPARE(row.leftOut, QString());
        QCOMPARE(row.payment, expected);
        // A negative payment must not turn up as a receipt.
        QCOMPARE(row.receipt, qint64(0));
    }
}

void TestStatementValues::leavesOutRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected");  // shown as the statement test does
    // After the date come "-" and the payment, "+" and the receipt, "=" and the balance, or "=?"
    // without one. The first two signs are part of the layout, so -0 means no payment.
    QTest::newRow("payment read, balance kept")
        << "2023/4/1,振込,1000,,5000" << "2 2023/04/01 -1000 +0 =5000 振込";
    QTest::newRow("receipt read, no balance") << "2023/4/1,給与,,250000," << "2 2023/04/01 -0 +250000 =? 給与";
    QTest::newRow("a zero is no amount") << "2023/4/1,給与,0,300," << "2 2023/04/01 -0 +300 =? 給与";
    // Unlike payments and receipts, a balance keeps its sign.
    QTest::newRow("negative balance of an overdrawn account")
        << "2023/4/1,振込,1000,,-500" << "2 2023/04/01 -1000 +0 =-500 振込";
    QTest::newRow("negative balance with a white triangle")
        << "2023/4/1,振込,1000,,△500" << "2 2023/04/01 -1000 +0 =-500 振込";
    QTest::newRow("negative balance with a black triangle")
        << "2023/4/1,振込,1000,,▲500" << "2 2023/04/01 -1000 +0 =-500 振込";
    // The empty sixth cell is ignored; in the last case below, a sixth cell with text is refused.
    QTest::newRow("a trailing comma is no cell") << "2023/4/1,振込,1000,,5000," << "2 2023/04/01 -1000 +0 =5000 振込";
    QTest::newRow("bad receipt") << "2023/4/1,給与,,1O0," << "2 ✗ 預入金額 '1O0' を読めません";
    QTest::newRow("bad balance") << "2023/4/1,振込,1000,,5千" << "2 ✗ 残高 '5千' を読めません";
    QTest::newRow("both") << "2023/4/1,振込,1000,2000," << "2 ✗ 支払と預入の両方に金額があります";
    QTest::newRow("neither") << "2023/4/1,振込,,,5000" << "2 ✗ 支払にも預入にも金額がありません";
    QTest::newRow("negative payment is a payment") << "2023/4/1,振込,-1000,," << "2 2023/04/01 -1000 +0 =? 振込";
    QTest::newRow("negative receipt with a triangle is a receipt")
        << "2023/4/1,振込,,▲1000," << "2 2023/04/01 -0 +1000 =? 振込";
    QTest::newRow("beyond 32 bits") << "2023/4/1,振込,2147483648,,"
                                    << "2 ✗ 支払金額 '2147483648' は金額が大きすぎます(2,147,483,647 円まで)";
    // Too long even for qint64, but it must still be reported as too large, not as unreadable.
    QTest::newRow("beyond 64 bits") << "2023/4/1,振込,99999999999999999999999,,"
                                    << "2 ✗ 支払金額 '99999999999999999999999' は金額が大きすぎます(2,147,483,647 円まで)";
    // This value would fit a signed 32-bit integer, but the limit applies to the size without the
    // sign: 2,147,483,647 either way.
    QTest::newRow("balance beyond 32 bits below") << "2023/4/1,振込,1,,-2147483648"
                                                  << "2 ✗ 残高 '-2147483648' は金額が大きすぎます(2,147,483,647 円まで)";
    QTest::newRow("too few cells") << "2023/4/1,振込,1000" << "2 ✗ 列が足りません(5 列必要なところ 3 列です)";
    // The bare comma splits 1,000 into a payment of 1 and a receipt of 000, pushing 250 into a
    // sixth cell. The cell count is what reveals it; otherwise the row could pass as a payment of
    // 1.
    QTest::newRow("an amount's comma without quotes")
        << "2023/4/1,振込,1,000,,250"
        << "2 ✗ 見出しより列が多くあります(見出し 5 列、この行 6 列)。金額の「,」が引用符 \" で囲まれていないかもしれません";
}

void TestStatementValues::leavesOutRows()
{
    QFETCH(QString, row);
    QFETCH(QString, expected);
    QCOMPARE(shown(onlyRow(row)), expected);
}

// Runs without a GUI application, so no display is needed. The .moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStatementValues)
#include "tst_statementvalues.moc"
