/*
 * Checks how typed dates and amounts are read, one table row per case. Qt Test calls the slot
 * ending in _data first, then runs the slot of the same name without that ending once for each
 * row. A row carries the typed text and the expected reading, and for dates also the reference day
 * that fills in what was not typed. The readers return an optional text, and a refusal is compared
 * as a marker, so accepted and refused input share one table.
 */
#include <QtTest>

#include "TypedAmount.h"
#include "TypedDate.h"

// Dates and amounts as users type them on a Japanese keyboard.
class TestTypedInput : public QObject {
    Q_OBJECT

private slots:
    void date_data();
    void date();
    void amount_data();
    void amount();
};

namespace {
// Stands for an empty optional in the expected column. It has to be a text that no reader returns
// for good input, or a refusal and a reading could not be told apart.
const QString none = QStringLiteral("<none>");
}

void TestTypedInput::date_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<QString>("read");
    // December has 31 days, so "31" alone is a real date here, and 2023 is not a leap year, so
    // "2/29" must be refused while the full 2024-02-29 passes.
    const QDate dec = QDate(2023, 12, 20);
    QTest::newRow("full form as stored") << "2024/01/05" << dec << "2024/01/05";
    QTest::newRow("one-digit month and day") << "2024/1/5" << dec << "2024/01/05";
    QTest::newRow("day: the reference month's") << "5" << dec << "2023/12/05";
    QTest::newRow("two-digit day") << "31" << dec << "2023/12/31";
    QTest::newRow("month and day: the reference year's") << "1/5" << dec << "2023/01/05";
    QTest::newRow("zero-padded month and day") << "01/05" << dec << "2023/01/05";
    QTest::newRow("full-width digits") << "１２／１" << dec << "2023/12/01";
    QTest::newRow("hyphens") << "2024-02-29" << dec << "2024/02/29";
    QTest::newRow("dots") << "12.1" << dec << "2023/12/01";
    QTest::newRow("full-width hyphen") << "２０２４－３－１" << dec << "2024/03/01";
    QTest::newRow("full-width dot") << "１２．１" << dec << "2023/12/01";
    QTest::newRow("input method's middle dot for /") << "１１・１" << dec << "2023/11/01";
    QTest::newRow("input method's long vowel mark for -") << "２０２４ー３ー１" << dec << "2024/03/01";
    QTest::newRow("input method's full stop for .") << "１２。１" << dec << "2023/12/01";
    QTest::newRow("input method's separators mixed") << "2024・1。5" << dec << "2024/01/05";
    QTest::newRow("no such day through the input method") << "２０２３・０２・３０" << dec << none;
    QTest::newRow("separator alone") << "・" << dec << none;
    QTest::newRow("no such day") << "2024/02/30" << dec << none;
    // November ends at 30, so the day has to be refused and must not roll over to 1 December.
    QTest::newRow("no such day in the reference month") << "31" << QDate(2023, 11, 2) << none;
    QTest::newRow("not leap") << "2/29" << dec << none;
    QTest::newRow("letters") << "abc" << dec << none;
    QTest::newRow("empty") << "" << dec << none;
    QTest::newRow("four digits alone") << "１２００" << dec << none;
    QTest::newRow("month 13") << "13/1" << dec << none;
    QTest::newRow("two-digit year") << "24/1/5" << dec << none;
    QTest::newRow("empty part") << "2024//5" << dec << none;
    QTest::newRow("trailing separator") << "12/" << dec << none;
    QTest::newRow("blank") << " 5" << dec << none;
    // Two full dates run together, which split at the slashes into five parts: 2023, 01, 012024,
    // 01 and 05.
    QTest::newRow("appended to a date") << "2023/01/012024/01/05" << dec << none;
    QTest::newRow("year zero") << "0000/01/01" << dec << none;
}

void TestTypedInput::date()
{
    QFETCH(QString, typed);
    QFETCH(QDate, reference);
    QFETCH(QString, read);
    QCOMPARE(TypedDate::read(typed, reference).value_or(none), read);
}

void TestTypedInput::amount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");
    QTest::newRow("plain") << "1200" << "1200";
    QTest::newRow("thousands separator") << "1,200" << "1200";
    QTest::newRow("full-width digits") << "１２００" << "1200";
    QTest::newRow("yen sign and separator") << "￥1,200" << "1200";
    QTest::newRow("half-width yen sign") << "¥1200" << "1200";
    QTest::newRow("millions") << "12,345,678" << "12345678";
    QTest::newRow("full-width comma") << "１，２００" << "1200";
    QTest::newRow("negative") << "-1,200" << "-1200";
    QTest::newRow("negative with yen sign") << "-￥500" << "-500";
    QTest::newRow("full-width minus") << "－５" << "-5";
    QTest::newRow("zero") << "0" << "0";
    // The reading is a text, so 9999999999 comes through whole although a 32-bit integer ends at
    // 2147483647.
    QTest::newRow("beyond 32 bits kept for the range check") << "9,999,999,999" << "9999999999";
    // Once a comma is typed, grouping is strict: one to three digits first, then exactly three
    // after each comma. "12,00" and "1,20" end in a group of two, and "1200,000" starts with four.
    QTest::newRow("misplaced separator") << "12,00" << none;
    QTest::newRow("short last group") << "1,20" << none;
    QTest::newRow("long first group") << "1200,000" << none;
    QTest::newRow("trailing separator") << "1," << none;
    QTest::newRow("letters") << "12a" << none;
    QTest::newRow("fraction") << "1.5" << none;
    QTest::newRow("plus sign") << "+3" << none;
    QTest::newRow("blank before") << " 5" << none;
    QTest::newRow("yen sign alone") << "￥" << none;
    QTest::newRow("minus alone") << "-" << none;
    QTest::newRow("minus after the digits") << "5-" << none;
    QTest::newRow("empty") << "" << none;
}

void TestTypedInput::amount()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    QCOMPARE(TypedAmount::read(typed).value_or(none), read);
}

// Runs on QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestTypedInput)
#include "tst_typedinput.moc"
