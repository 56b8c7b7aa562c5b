/*
 * Types an amount into the cash book or the ledger and presses Alt+R with the focus still in that
 * amount field, then checks the dialogs shown, the row count and the stored running balances. Qt
 * Test runs cashBook() and ledger() once per row of the _data slot of the same name. A last case
 * types an unreadable amount and expects the table unchanged. Every run starts its own
 * MainWindowFixture, and the database is filled before the keys are sent.
 */
#include <QtTest>

#include "CashBookKeys.h"
#include "LedgerKeys.h"
#include "RunningBalances.h"

namespace {

// A cash book whose balances hold.
const QString cashRows = QStringLiteral("(1, '2023/02/01', NULL, 3000, 3000, '繰越'),"
                                        "(2, '2023/02/05', 100, 20, 2920, NULL),"
                                        "(3, '2023/02/10', 500, NULL, 2420, 'ﾀｸｼｰ'),"
                                        "(4, '2023/02/11', NULL, 80, 2500, 'x')");

}

// Alt+R registers what a click on 登録 would after moving to it: the field
// being left brings the balance up to date first, whichever amount field the
// focus is in, for a new row and a modified one.
class TestShortcutRegistration : public QObject {
    Q_OBJECT

private slots:
    void cashBook_data();
    void cashBook();
    void ledger_data();
    void ledger();
    void failedLeaveStopsRegistration();
};

void TestShortcutRegistration::cashBook_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<int>("field");  // Enters from the date field
    QTest::addColumn<int>("rows");
    QTest::newRow("new row, withdrawal") << false << 1 << 5;
    QTest::newRow("new row, deposit") << false << 2 << 5;
    // Row 2 has rows after it, so more than its own balance must change: with 6400 withdrawn it
    // becomes 3000 - 6400 + 20 = -3380, and rows 3 and 4 must follow with -3880 and -3800.
    QTest::newRow("second row, withdrawal") << true << 1 << 4;
    QTest::newRow("second row, deposit") << true << 2 << 4;
}

void TestShortcutRegistration::cashBook()
{
    QFETCH(bool, modify);
    QFETCH(int, field);
    QFETCH(int, rows);
    MainWindowFixture f;
    CashBookKeys::prepare(f, cashRows);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    if (modify) {
        QVERIFY(CashBookKeys::intoGrid(p));
        // The grid is entered on the last row, 4, so two steps up reach row 2; the CNT label
        // confirms it before anything is changed.
        Keyboard::press(Qt::Key_Up);
        Keyboard::press(Qt::Key_Up);
        Keyboard::press(Qt::Key_F3);
        QCOMPARE(p.d11cntL->text(), QStringLiteral("2"));
    }
    for (int n = 0; n < field; ++n)
        Keyboard::press(Qt::Key_Return);
    Keyboard::retype(QStringLiteral("6400"));

    // No Enter after the amount: leaving the field that way would update the balance beforehand,
    // and the shortcut's own part would go untested.
    Keyboard::press(Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200);

    // Compared first, so that an unexpected box fails with its text rather than as a wrong row
    // count.
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.column(QStringLiteral("select count(*) from AKZGIO")), QStringList{QString::number(rows)});
    QCOMPARE(wrongBalances(f, QStringLiteral("AKZGIO"), QStringLiteral("SG"), QStringLiteral("NG")), QStringList());
    QCOMPARE(Keyboard::focused(), p.d12dtE);
}

void TestShortcutRegistration::ledger_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("rows");
    QTest::newRow("new row, payment") << false << "12" << 6;
    QTest::newRow("new row, receipt") << false << "1" << 6;
    QTest::newRow("modified payment") << true << QString() << 5;
}

void TestShortcutRegistration::ledger()
{
    QFETCH(bool, modify);
    QFETCH(QString, category);
    QFETCH(int, rows);
    MainWindowFixture f;
    LedgerPage* page = LedgerKeys::startOnLedger(f);
    QVERIFY(page);
    LedgerPage& p = *page;
    if (modify) {
        QVERIFY(LedgerKeys::intoGrid(p));
        Keyboard::press(Qt::Key_Up);
        Keyboard::press(Qt::Key_F3);
        QCOMPARE(p.a12cntL->text(), QStringLiteral("3"));
        // F3 leaves the focus in the date field, so this Enter reaches the category, which is
        // kept; a new row needs one Enter more to get to the date first.
        Keyboard::press(Qt::Key_Return);
    } else {
        Keyboard::press(Qt::Key_Return);
        Keyboard::press(Qt::Key_Return);
        Keyboard::type(category);
    }
    Keyboard::press(Qt::Key_Return);
    // The category decides which field Enter reaches: 12 leads to the payment, 1 to the receipt.
    QVERIFY(Keyboard::focused() == p.a15hgE || Keyboard::focused() == p.a16ugE);
    Keyboard::retype(QStringLiteral("6400"));

    Keyboard::press(Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.column(QStringLiteral("select count(*) from AKZDTY")), QStringList{QString::number(rows)});
    // Balances run separately within each account, so both are checked, including the one the
    // entry did not touch.
    for (const QString kid : {QStringLiteral("1"), QStringLiteral("2")}) {
        QCOMPARE(wrongBalances(f, QStringLiteral("AKZDTY"), QStringLiteral("HG"), QStringLiteral("UG"),
                               QStringLiteral("KID = ") + kid),
                 QStringList());
    }
}

// An amount the preview cannot read stops the Alt key at the error: one box,
// nothing stored.
void TestShortcutRegistration::failedLeaveStopsRegistration()
{
    MainWindowFixture f;
    CashBookKeys::prepare(f, cashRows);
    QVERIFY(f.start());
    const QStringList before = CashBookKeys::rows(f);
    Keyboard::press(Qt::Key_Return);
    Keyboard::type(QStringLiteral("12a"));

    Keyboard::press(Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200);

    // The whole list is compared, so a second box from the registration itself would fail here
    // too.
    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("出金額 '12a' は整数ではありません。1200 や 1,200 の形で入力してください.")});
    QCOMPARE(CashBookKeys::rows(f), before);
}

QTEST_MAIN(TestShortcutRegistration)
#include "tst_shortcut_registration.moc"
