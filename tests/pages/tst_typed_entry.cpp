#include <QtTest>

#include <QPushButton>

#include "CashBookKeys.h"
#include "LedgerKeys.h"
#include "RunningBalances.h"
#include "SummaryPage.h"
#include "TypedDate.h"

using namespace Keyboard;

namespace {

// The newest row is dated 2023/02/11: the date field starts from it.
const QString cashRows = QStringLiteral("(1, '2023/02/01', NULL, 3000, 3000, '繰越'),"
                                        "(2, '2023/02/11', 100, 20, 2920, NULL)");

QString lastDate(MainWindowFixture& f, const QString& table)
{
    return f.column(QStringLiteral("select DT from %1 order by CNT desc limit 1").arg(table)).value(0);
}

// Presses the keys named, separated by blanks.
void pressAll(const QString& keys)
{
    static const QMap<QString, Qt::Key> named{{"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape},
                                              {"Up", Qt::Key_Up},        {"F1", Qt::Key_F1},
                                              {"F3", Qt::Key_F3}};
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
        press(named.value(key));
}

}

// What the user types into the date and amount fields is stored as what the
// field then shows: short dates completed, typed amounts read as numbers,
// anything else refused with the form to type.
class TestTypedEntry : public QObject {
    Q_OBJECT

private slots:
    void cashBookDates_data();
    void cashBookDates();
    void ledgerDateFromItsAccount();
    void summaryRefusesNoDate();
    void amounts_data();
    void amounts();
    void enteredFieldSelectsItsText_data();
    void enteredFieldSelectsItsText();
    void typingReplacesTheTakenAmount();
};

void TestTypedEntry::cashBookDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");  // empty when refused
    QTest::newRow("full form") << "2024/01/05" << "2024/01/05";
    QTest::newRow("day of the field's month") << "5" << "2023/02/05";
    QTest::newRow("month and day of the field's year") << "12/1" << "2023/12/01";
    QTest::newRow("one-digit month and day") << "2024/1/5" << "2024/01/05";
    QTest::newRow("full-width with hyphens") << "２０２４－３－１" << "2024/03/01";
    QTest::newRow("the input method's middle dot") << "１１・１" << "2023/11/01";
    QTest::newRow("typing replaces the filled date, ten characters at most") << "2023/01/012024/01/05"
                                                                              << "2023/01/01";
    QTest::newRow("no such day") << "2024/02/30" << "";
    QTest::newRow("letters") << "abc" << "";
    QTest::newRow("four full-width digits") << "１２００" << "";
    QTest::newRow("no such day through the input method") << "２０２３・０２・３０" << "";
}

// Typed over the date the field was entered with, completed on leaving (the
// field shows it) and stored as shown. A text that is no date is refused on
// leaving, as the registration refuses it: the focus stays with the text as
// typed, and a click on 登録 is refused the same way, storing nothing.
void TestTypedEntry::cashBookDates()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    MainWindowFixture f;
    CashBookKeys::prepare(f, cashRows);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    QCOMPARE(p.d12dtE->text(), QStringLiteral("2023/02/11"));
    const QStringList before = CashBookKeys::rows(f);

    type(typed);
    press(Qt::Key_Return);

    if (stored.isEmpty()) {
        QCOMPARE(f.dialogs.texts(), QStringList{TypedDate::refusal});
        QCOMPARE(focused(), p.d12dtE);
        QCOMPARE(p.d12dtE->text(), typed);
        QTest::mouseClick(p.d17rgB, Qt::LeftButton);
        QCOMPARE(f.dialogs.texts(), QStringList(2, TypedDate::refusal));
        QCOMPARE(focused(), p.d12dtE);
        QCOMPARE(CashBookKeys::rows(f), before);
        return;
    }
    QCOMPARE(p.d12dtE->text(), stored);
    type(QStringLiteral("300"));
    press(Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(lastDate(f, QStringLiteral("AKZGIO")), stored);
}

// The ledger's short date takes the month of the account's row the field
// starts from, not today's, and steps with ↓ from the date it stands for.
void TestTypedEntry::ledgerDateFromItsAccount()
{
    MainWindowFixture f;
    LedgerPage* page = LedgerKeys::startOnLedger(f);
    QVERIFY(page);
    press(Qt::Key_Return);
    QCOMPARE(page->a13dtE->text(), QStringLiteral("2023/01/09"));
    type(QStringLiteral("２０"));
    press(Qt::Key_Down);
    QCOMPARE(page->a13dtE->text(), QStringLiteral("2023/01/21"));
    retype(QStringLiteral("2/3"));
    press(Qt::Key_Return);
    QCOMPARE(page->a13dtE->text(), QStringLiteral("2023/02/03"));
}

// A summary as of a text that is no date is refused, the previous summary
// kept.
void TestTypedEntry::summaryRefusesNoDate()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    const QStringList before = f.column(QStringLiteral("select count(*) from LKSZ"));
    press(Qt::Key_Escape);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), f.window->ts2->b01dtE);
    type(QStringLiteral("2024/13/01"));
    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);

    QCOMPARE(f.dialogs.texts(), QStringList{TypedDate::refusal});
    QCOMPARE(focused(), f.window->ts2->b01dtE);
    QCOMPARE(f.column(QStringLiteral("select count(*) from LKSZ")), before);
}

void TestTypedEntry::amounts_data()
{
    QTest::addColumn<QString>("withdrawal");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("stored");
    QTest::newRow("thousands separator") << "1,200" << "" << "1200 NULL 1720";
    QTest::newRow("full-width digits") << "" << "１２００" << "NULL 1200 4120";
    QTest::newRow("yen sign") << "￥1,200" << "１０" << "1200 10 1730";
}

// Amounts typed the Japanese way are stored as plain numbers, and the
// balance is computed from them.
void TestTypedEntry::amounts()
{
    QFETCH(QString, withdrawal);
    QFETCH(QString, deposit);
    QFETCH(QString, stored);
    MainWindowFixture f;
    CashBookKeys::prepare(f, cashRows);
    QVERIFY(f.start());
    press(Qt::Key_Return);
    type(withdrawal);
    press(Qt::Key_Return);
    type(deposit);
    press(Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.column(QStringLiteral("select quote(SG)||' '||quote(NG)||' '||quote(ZG) from AKZGIO where CNT = 3")),
             QStringList{stored});
    QCOMPARE(wrongBalances(f, QStringLiteral("AKZGIO"), QStringLiteral("SG"), QStringLiteral("NG")), QStringList());
}

void TestTypedEntry::enteredFieldSelectsItsText_data()
{
    QTest::addColumn<bool>("ledger");
    QTest::addColumn<QString>("keys");  // from the grid, on the last row
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // The ledger's account 1: CNT 1 receipt 1000, CNT 3 category 12 paying
    // 300 (balance 700), CNT 5 category 5 receiving 50 as 利息.
    QTest::newRow("receipt after a receipt's category") << true << "F3 Enter Enter" << "a16ugE" << "50";
    QTest::newRow("balance after the payment") << true << "Up F3 Enter Enter Enter" << "a17zgE" << "700";
    QTest::newRow("payment back from the balance") << true << "Up F3 Enter Enter Enter Esc" << "a15hgE" << "300";
    QTest::newRow("category back from the receipt") << true << "F3 Enter Enter Esc" << "a14kbE" << "5";
    QTest::newRow("account id back from the date") << true << "F3 Esc" << "a01idE" << "1";
    QTest::newRow("ledger description copied from the grid") << true << "F1" << "a18tyoE" << "利息";
    QTest::newRow("cash description copied from the grid") << false << "Up F1" << "d16tyE" << "繰越";
}

// Whichever way the focus comes into an entry field, its text is selected,
// so that typing replaces it.
void TestTypedEntry::enteredFieldSelectsItsText()
{
    QFETCH(bool, ledger);
    QFETCH(QString, keys);
    QFETCH(QString, field);
    QFETCH(QString, text);
    MainWindowFixture f;
    if (ledger) {
        LedgerPage* page = LedgerKeys::startOnLedger(f);
        QVERIFY(page);
        QVERIFY(LedgerKeys::intoGrid(*page));
    } else {
        CashBookKeys::prepare(f, cashRows);
        QVERIFY(f.start());
        QVERIFY(CashBookKeys::intoGrid(*f.window->ts5));
    }

    pressAll(keys);

    QCOMPARE(focusedName(), field);
    const auto* edit = qobject_cast<QLineEdit*>(focused());
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->selectedText(), text);
}

// The opening row of an account corrected as the README shows: F3, Enter
// to 受額 and the new amount typed; it is stored as typed, not appended.
void TestTypedEntry::typingReplacesTheTakenAmount()
{
    MainWindowFixture f;
    LedgerPage* page = LedgerKeys::startOnLedger(f);
    QVERIFY(page);
    QVERIFY(LedgerKeys::intoGrid(*page));
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_F3);
    QCOMPARE(page->a12cntL->text(), QStringLiteral("1"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QCOMPARE(focused(), page->a16ugE);
    type(QStringLiteral("412356"));
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.column(QStringLiteral("select UG||' '||ZG from AKZDTY where CNT = 1")), QStringList{"412356 412356"});
}

QTEST_MAIN(TestTypedEntry)
#include "tst_typed_entry.moc"
