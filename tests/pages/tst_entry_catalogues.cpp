#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CashBookKeys.h"
#include "LedgerKeys.h"

using namespace Keyboard;

namespace {

// Other table ids than the shipped catalogue's, so that nothing can lean on
// them.
const QString otherTableIds = QStringLiteral("update AAATBN set TBID = TBID + 40; update AAATST set TBID = TBID + 40;");

// A column that neither entry page fills, after the last one.
const QString memoColumns = QStringLiteral(
    "insert into AAATST (CNT, BID, TBID, CID, CNAM, KT, LN, DPW) values"
    " (9, 1, 41, 9, 'MEMO', 'nchar', 20, 10), (7, 1, 43, 7, 'MEMO', 'nchar', 20, 10);");

// Amounts, balances and row numbers declared as other numeric types, so
// that SQLite hands them back as real numbers.
const QString realAmounts = QStringLiteral(
    "update AAATST set KT = 'Real' where TBID = 43 and CNAM in ('CNT', 'SG', 'NG', 'ZG');"
    "update AAATST set KT = 'Double' where TBID = 41 and CNAM in ('CNT', 'KID', 'HG', 'UG', 'ZG');"
    "update AAATST set KT = 'Numeric' where TBID = 41 and CNAM = 'KB';");

// From the cash book's date field to the ledger's date field, by the keys.
void cashBookToLedgerDate(MainWindowFixture& f)
{
    press(Qt::Key_Escape);
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), f.window->ts1->a01idE);
    press(Qt::Key_Return);
}

// A new cash book row from the date field: a withdrawal, Enter to the
// description.
void cashToDescription(const QString& withdrawal)
{
    press(Qt::Key_Return);
    type(withdrawal);
    for (int n = 0; n < 3; ++n)
        press(Qt::Key_Return);
}

// Then Enter to the button, Enter.
void registerCash(const QString& withdrawal)
{
    cashToDescription(withdrawal);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
}

// A new ledger row from the date field: category 12, a payment, Enter to the
// description.
void paymentToDescription(const QString& payment)
{
    press(Qt::Key_Return);
    type(QStringLiteral("12"));
    press(Qt::Key_Return);
    type(payment);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
}

void registerPayment(const QString& payment)
{
    paymentToDescription(payment);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
}

}

// Both entry pages on catalogues of other shapes than the shipped one.
class TestEntryCatalogues : public QObject {
    Q_OBJECT

private slots:
    void unfilledColumnStaysNull();
    void realNumbersReadAsWholeNumbers();
    void damagedCatalogueIsNamed_data();
    void damagedCatalogueIsNamed();
    void descriptionHoldsWhatItsColumnStores_data();
    void descriptionHoldsWhatItsColumnStores();
    void dateLongerThanItsColumnIsRefused();
};

// The value slots start empty at each registration: a column the page does
// not fill is NULL every time, never the previous statement's leftovers.
void TestEntryCatalogues::unfilledColumnStaysNull()
{
    MainWindowFixture f;
    f.exec(otherTableIds + memoColumns);
    QVERIFY(f.start());
    CashBookPage& cash = *f.window->ts5;
    registerCash(QStringLiteral("3"));
    registerCash(QStringLiteral("4"));
    QVERIFY(cash.d12dtE->hasFocus());
    cashBookToLedgerDate(f);
    registerPayment(QStringLiteral("5"));
    registerPayment(QStringLiteral("6"));

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.column(QStringLiteral("select quote(SG)||' '||quote(ZG)||' '||quote(MEMO) from AKZGIO order by CNT")),
             QStringList({"NULL 10 NULL", "3 7 NULL", "4 3 NULL"}));
    QCOMPARE(f.column(QStringLiteral("select quote(HG)||' '||quote(ZG)||' '||quote(MEMO) from AKZDTY order by CNT")),
             QStringList({"NULL 10 NULL", "5 5 NULL", "6 -1 NULL"}));
}

// Whole values of Real and Double columns come back as 10.0: the preview,
// the next row number, a modification and the recalculation must read them
// as the whole numbers they are.
void TestEntryCatalogues::realNumbersReadAsWholeNumbers()
{
    MainWindowFixture f;
    f.exec(otherTableIds + realAmounts);
    QVERIFY(f.start());
    CashBookPage& cash = *f.window->ts5;
    registerCash(QStringLiteral("3"));

    // The first row back into the entry, its deposit changed, stored again.
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Return);
    press(Qt::Key_F1);
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_F3);
    QCOMPARE(cash.d11cntL->text(), QStringLiteral("1"));
    QCOMPARE(cash.d14ngE->text(), QStringLiteral("10"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    retype(QStringLiteral("20"));
    press(Qt::Key_Return);
    QCOMPARE(cash.d15zgE->text(), QStringLiteral("20"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    cash.d01czgB->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);

    cashBookToLedgerDate(f);
    registerPayment(QStringLiteral("4"));
    LedgerPage& ledger = *f.window->ts1;
    ledger.a04rcB->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);

    const QString done = QStringLiteral("残高再計算を終了しました");
    QCOMPARE(f.dialogs.texts(),
             QStringList({"現金残高を再計算しますか?", done, "現在の口座残高を再計算しますか?", done}));
    QCOMPARE(f.column(QStringLiteral("select quote(CNT)||' '||quote(SG)||' '||quote(NG)||' '||quote(ZG) from AKZGIO"
                                     " order by CNT")),
             QStringList({"1.0 NULL 20.0 20.0", "2.0 3.0 NULL 17.0"}));
    QCOMPARE(f.column(QStringLiteral("select quote(CNT)||' '||quote(KID)||' '||quote(HG)||' '||quote(ZG) from AKZDTY"
                                     " order by CNT")),
             QStringList({"1.0 1.0 NULL 10.0", "2.0 1.0 4.0 6.0"}));
}

void TestEntryCatalogues::damagedCatalogueIsNamed_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    const QString cash = QStringLiteral("(select TBID from AAATBN where TNAM = 'AKZGIO')");
    const QString row = QStringLiteral("カタログ AAATST の表 AKZGIO の構造行 CNT 6 ");
    const QString mend = QStringLiteral("。カタログを直してください.");
    QTest::newRow("no structure rows") << "delete from AAATST where TBID = " + cash
                                       << "カタログ AAATST に表 AKZGIO の構造行が一つもありません" + mend;
    QTest::newRow("a column the table lacks")
        << "create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer, TYO nchar(60));"
           "insert into AKZGIO values (1, '2023/01/01', NULL, 5, 5, 'x');"
           "update AAATST set CNAM = 'MEMO' where CNAM = 'TYO' and TBID = " + cash
        << row + "(MEMO) は表にない列 MEMO を指しています" + mend;
    QTest::newRow("length no number") << "update AAATST set LN = '6O' where CNAM = 'TYO' and TBID = " + cash
                                      << row + "(TYO) は長さ LN が整数ではありません('6O')" + mend;
    QTest::newRow("width no number") << "update AAATST set DPW = 'wide' where CNAM = 'TYO' and TBID = " + cash
                                     << row + "(TYO) は表示幅 DPW が整数ではありません('wide')" + mend;
}

// A catalogue damaged in the cash book's rows is named once, in the user's
// words, when the program first builds a statement from it; the table is
// neither created nor changed.
void TestEntryCatalogues::damagedCatalogueIsNamed()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    MainWindowFixture f;
    f.exec(damage);
    const QStringList before = f.column(QStringLiteral("select count(*) from sqlite_master where name = 'AKZGIO'"
                                                       " union all select group_concat(TYO) from AKZGIO"));
    QVERIFY(f.start());

    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.column(QStringLiteral("select count(*) from sqlite_master where name = 'AKZGIO'"
                                     " union all select group_concat(TYO) from AKZGIO")),
             before);
}

void TestEntryCatalogues::descriptionHoldsWhatItsColumnStores_data()
{
    QTest::addColumn<bool>("ledger");
    QTest::addColumn<bool>("fromList");
    QTest::newRow("cash book, typed") << false << false;
    QTest::newRow("cash book, from the completion list") << false << true;
    QTest::newRow("ledger, typed") << true << false;
    QTest::newRow("ledger, from the completion list") << true << true;
}

// On a catalogue whose TYO keeps 12 characters, a description of 20, typed
// or taken from the completion list (a row stored before the catalogue was
// shortened), is held in the field as the 12 the column stores, and stored
// as the field shows it.
void TestEntryCatalogues::descriptionHoldsWhatItsColumnStores()
{
    QFETCH(bool, ledger);
    QFETCH(bool, fromList);
    const QString twenty = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ");
    const QString twelve = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼ");
    MainWindowFixture f;
    f.exec(QStringLiteral("update AAATST set LN = 12 where CNAM = 'TYO'"));
    if (ledger) {
        LedgerKeys::prepare(f, QStringLiteral("(1, 1, '2024/04/01', 3, NULL, 100, 100, '%1')").arg(twenty));
        QVERIFY(f.start());
        QVERIFY(LedgerKeys::toLedger(f));
        press(Qt::Key_Return);
        paymentToDescription(QStringLiteral("3"));
    } else {
        CashBookKeys::prepare(f, QStringLiteral("(1, '2024/04/01', NULL, 100, 100, '%1')").arg(twenty));
        QVERIFY(f.start());
        cashToDescription(QStringLiteral("3"));
    }
    QLineEdit* description = ledger ? f.window->ts1->a18tyoE : f.window->ts5->d16tyE;
    QCOMPARE(focused(), description);

    if (fromList) {
        type(QStringLiteral("ｱｲ"));
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    } else {
        type(twenty);
    }
    QCOMPARE(description->text(), twelve);
    QCOMPARE(focused(), description);
    press(Qt::Key_Return);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.column(QStringLiteral("select TYO from %1 where CNT = 2").arg(ledger ? "AKZDTY" : "AKZGIO")),
             QStringList{twelve});
}

// A date column keeping 8 characters would store 2024/04/02 cut: the
// registration refuses it, naming the length, and stores nothing.
void TestEntryCatalogues::dateLongerThanItsColumnIsRefused()
{
    MainWindowFixture f;
    f.exec(QStringLiteral("update AAATST set LN = 8 where CNAM = 'DT'"));
    CashBookKeys::prepare(f, QStringLiteral("(1, '24/04/01', NULL, 100, 100, 'a')"));
    QVERIFY(f.start());
    const QStringList before = CashBookKeys::rows(f);
    retype(QStringLiteral("2024/04/02"));
    registerCash(QStringLiteral("3"));

    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("日付 は 8 文字までです(10 文字あります)。短くしてください")});
    QCOMPARE(focused(), f.window->ts5->d12dtE);
    QCOMPARE(f.window->ts5->d12dtE->text(), QStringLiteral("2024/04/02"));
    QCOMPARE(CashBookKeys::rows(f), before);
}

QTEST_MAIN(TestEntryCatalogues)
#include "tst_entry_catalogues.moc"
