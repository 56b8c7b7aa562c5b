#include <QtTest>

#include <QPushButton>

#include "CashBookKeys.h"
#include "LedgerKeys.h"

using namespace Keyboard;

namespace {

// Registers from the focused control by a mouse click on the button, by
// Enter from control to control and on the button, or by Alt+R.
void registerBy(const QString& path, QPushButton* button)
{
    if (path == u"click") {
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (path == u"Alt+R") {
        press(Qt::Key_R, Qt::AltModifier);
    } else {
        for (int n = 0; n < 8 && focused() != button; ++n)
            press(Qt::Key_Return);
        press(Qt::Key_Return);
    }
    QTest::qWait(200);
}

// From the balance field, a number typed over the preview, then on to the
// description.
void typeOverBalance(const QString& typed)
{
    retype(typed);
    press(Qt::Key_Return);
}

// From the ledger's date field: category 12 and the payment, the focus left
// in the payment field; with a typed balance, on through the balance field
// (its preview overwritten) to the description.
void typePayment(const QString& payment, const QString& typedBalance)
{
    press(Qt::Key_Return);
    retype(QStringLiteral("12"));
    press(Qt::Key_Return);
    retype(payment);
    if (!typedBalance.isEmpty()) {
        press(Qt::Key_Return);
        typeOverBalance(typedBalance);
    }
}

}

// The balance stored with a row is worked out at the registration from the
// previous balance and the amounts, whatever the balance field showed and
// however the registration was reached; the field is brought in line first.
class TestRegisteredBalance : public QObject {
    Q_OBJECT

private slots:
    void ledger_data();
    void ledger();
    void cashBook_data();
    void cashBook();
};

void TestRegisteredBalance::ledger_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("typedBalance");  // typed over the preview, when not empty
    QTest::newRow("click from the payment") << "click" << "";
    QTest::newRow("click, a number typed over the balance") << "click" << "1";
    QTest::newRow("Enter, a number typed over the balance") << "Enter" << "1";
    QTest::newRow("Enter, a text typed over the balance") << "Enter" << "5-";
    QTest::newRow("Alt+R from the payment") << "Alt+R" << "";
    QTest::newRow("Alt+R, a number typed over the balance") << "Alt+R" << "99999";
}

// An account opening with 10,000; payments of 1,000 and 2,000, then one of
// 300 corrected to 700 after its preview; then that row modified to 500.
void TestRegisteredBalance::ledger()
{
    QFETCH(QString, path);
    QFETCH(QString, typedBalance);
    MainWindowFixture f;
    LedgerPage* page = LedgerKeys::startOnLedger(f, QStringLiteral("(1, 1, '2024/04/01', 3, NULL, 10000, 10000, '繰越')"));
    QVERIFY(page);
    LedgerPage& p = *page;
    press(Qt::Key_Return);

    for (const QString payment : {QStringLiteral("1000"), QStringLiteral("2000")}) {
        typePayment(payment, typedBalance);
        registerBy(path, p.a19rgB);
        QCOMPARE(focused(), p.a13dtE);
    }
    typePayment(QStringLiteral("300"), {});
    press(Qt::Key_Return);
    QCOMPARE(p.a17zgE->text(), QStringLiteral("6700"));
    press(Qt::Key_Escape);
    QCOMPARE(focused(), p.a15hgE);
    retype(QStringLiteral("700"));
    if (!typedBalance.isEmpty()) {
        press(Qt::Key_Return);
        typeOverBalance(typedBalance);
    }
    registerBy(path, p.a19rgB);
    QCOMPARE(LedgerKeys::rows(f).last(), QStringLiteral("4 1 '2024/04/01' 12 700 NULL 6300 NULL"));

    press(Qt::Key_Escape);
    QVERIFY(LedgerKeys::intoGrid(p));
    press(Qt::Key_F3);
    QCOMPARE(p.a12cntL->text(), QStringLiteral("4"));
    typePayment(QStringLiteral("500"), typedBalance);
    registerBy(path, p.a19rgB);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(LedgerKeys::rows(f), QStringList({"1 1 '2024/04/01' 3 NULL 10000 10000 '繰越'",
                                               "2 1 '2024/04/01' 12 1000 NULL 9000 NULL",
                                               "3 1 '2024/04/01' 12 2000 NULL 7000 NULL",
                                               "4 1 '2024/04/01' 12 500 NULL 6500 NULL"}));
}

void TestRegisteredBalance::cashBook_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("withdrawal");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("typedBalance");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("stored");  // the new row's SG, NG and ZG; empty when nothing is stored

    // 2,147,483,000 + 2,147,483,647 is beyond 32 bits.
    const QStringList overflow{QStringLiteral("整数のオーバーフロー."),
                               QStringLiteral("残高 4,294,966,647 は整数の範囲を超えるため登録していません。"
                                              "出金額と入金額を確かめてください")};
    for (const char* path : {"click", "Enter", "Alt+R"}) {
        QTest::addRow("%s, a deposit the balance cannot take", path)
            << path << "" << "2147483647" << "" << overflow << "";
    }
    QTest::newRow("click, a number typed over the balance")
        << "click" << "100" << "" << "12345" << QStringList() << "100 NULL 2147482900";
    QTest::newRow("Enter, a text typed over the balance")
        << "Enter" << "100" << "" << "5-" << QStringList() << "100 NULL 2147482900";
    QTest::newRow("Alt+R, a number typed over the balance")
        << "Alt+R" << "" << "６００" << "1" << QStringList() << "NULL 600 2147483600";
}

void TestRegisteredBalance::cashBook()
{
    QFETCH(QString, path);
    QFETCH(QString, withdrawal);
    QFETCH(QString, deposit);
    QFETCH(QString, typedBalance);
    QFETCH(QStringList, texts);
    QFETCH(QString, stored);
    MainWindowFixture f;
    CashBookKeys::prepare(f, QStringLiteral("(1, '2024/04/01', NULL, 2147483000, 2147483000, '繰越')"));
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    const QStringList before = CashBookKeys::rows(f);

    press(Qt::Key_Return);
    type(withdrawal);
    press(Qt::Key_Return);
    type(deposit);
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.d15zgE);
    if (!typedBalance.isEmpty())
        typeOverBalance(typedBalance);
    registerBy(path, p.d17rgB);

    QCOMPARE(f.dialogs.texts(), texts);
    if (stored.isEmpty()) {
        QCOMPARE(CashBookKeys::rows(f), before);
        QCOMPARE(focused(), p.d14ngE);
    } else {
        QCOMPARE(f.column(QStringLiteral("select quote(SG)||' '||quote(NG)||' '||quote(ZG) from AKZGIO where CNT = 2")),
                 QStringList{stored});
    }
}

QTEST_MAIN(TestRegisteredBalance)
#include "tst_registered_balance.moc"
