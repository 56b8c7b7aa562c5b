/*
 * Leads the cash book page into input and events that it must refuse, and compares the entry, the
 * stored rows, the dialogs and the focus with what they should be afterwards. Most cases take a
 * snapshot of the rows and the entry, press Enter on the register button and expect both
 * unchanged. Preview errors come up earlier, while the amount fields are being left, and are of
 * another dialog kind than refusals. Recalculation and carrying balances on are also shown
 * succeeding, so that a refusal can be told from a page that does nothing.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CashBookKeys.h"
#include "CashBookPage.h"
#include "Dialogs.h"
#include "MainWindowFixture.h"

using namespace CashBookKeys;

// Makes the enum known to Qt's meta-type system, through which the test data columns pass their
// values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

// The middle row (CNT 20) taken into modify mode from the grid.
bool modifyMiddleRow(CashBookPage& page)
{
    // The grid is entered on its last row, so a single Up reaches CNT 20 only when three rows are
    // loaded. The final test also makes sure that the focus is on the date field, where
    // walkToButton has to start.
    if (!intoGrid(page))
        return false;
    press(Qt::Key_Up);
    press(Qt::Key_F3);
    return page.d11cntL->text() == u"20" && focused() == page.d12dtE;
}

// Enter through the withdrawal, deposit, balance and description fields from
// the date field to the register button, typing over each field whose text
// is given (a null or missing text leaves the field alone).
void walkToButton(const QStringList& texts)
{
    press(Qt::Key_Return);
    for (int field = 0; field < 4; ++field) {
        // Null and empty differ here: QString() keeps the field's content, while "" types over it
        // and so clears it. Testing isEmpty() instead would make it impossible to empty a field.
        if (field < texts.size() && !texts[field].isNull())
            retype(texts[field]);
        // The fourth of these Enters leaves the description and lands on the register button
        // without pressing it.
        press(Qt::Key_Return);
    }
}

}

// What the page refuses: texts that are no 32-bit whole number, a preview
// that leaves 32 bits, a statement the engine rejects, and the
// recalculation's question.
class TestCashBookChecks : public QObject {
    Q_OBJECT

private slots:
    void refusedEntryIsKept_data();
    void refusedEntryIsKept();
    void previewFailureLeavesBalance_data();
    void previewFailureLeavesBalance();
    void rejectedStatementKeepsEntry_data();
    void rejectedStatementKeepsEntry();
    void deletedLedgerKeepsEntry();
    void recalculatesBalances_data();
    void recalculatesBalances();
    void modifiedRowDeletedMeanwhileIsReported();
    void modificationCarriesBalancesOn_data();
    void modificationCarriesBalancesOn();
};

void TestCashBookChecks::refusedEntryIsKept_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // A null string, which walkToButton skips. In modify mode the field then keeps the amount
    // taken from the row.
    const QString keep;
    const QString form = QStringLiteral("。1200 や 1,200 の形で入力してください");
    QTest::newRow("withdrawal with a misplaced separator")
        << false << QStringList{"1,20", keep, keep} << "出金額 '1,20' は整数ではありません" + form << "d13sgE";
    QTest::newRow("deposit with a letter")
        << false << QStringList{keep, "12a", keep} << "入金額 '12a' は整数ではありません" + form << "d14ngE";
    QTest::newRow("withdrawal after a blank, modify")
        << true << QStringList{" 5", keep, keep} << "出金額 ' 5' は整数ではありません" + form << "d13sgE";
    QTest::newRow("deposit with a plus sign, modify")
        << true << QStringList{keep, "+3", keep} << "入金額 '+3' は整数ではありません" + form << "d14ngE";
    // One more than 2147483647, the largest 32-bit value, so the text is a proper number and is
    // refused for its range alone.
    QTest::newRow("withdrawal beyond 32 bits")
        << false << QStringList{"2147483648", keep, keep} << "出金額 '2147483648' は範囲外です(整数のオーバーフロー)"
        << "d13sgE";
    QTest::newRow("both amounts empty")
        << false << QStringList{keep, keep, keep} << "出金額、入金額に入力がありません" << "d12dtE";
    // The taken row holds 100 and 20, so both fields have to be emptied with "" here. With keep,
    // the amounts would still be there and the registration would be valid.
    QTest::newRow("both amounts emptied, modify")
        << true << QStringList{"", "", keep} << "出金額、入金額に入力がありません" << "d12dtE";
}

// A refused registration must store nothing and leave the entry exactly as
// typed, so that the user can mend it where the focus is put.
void TestCashBookChecks::refusedEntryIsKept()
{
    QFETCH(bool, modify);
    QFETCH(QStringList, amounts);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    MainWindowFixture f;
    prepare(f, threeRows);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    if (modify)
        QVERIFY(modifyMiddleRow(p));
    const QStringList stored = rows(f);

    walkToButton(amounts);
    QCOMPARE(focused(), p.d17rgB);
    // The entry is recorded after the walk, because leaving the amount fields may already have
    // changed the balance.
    const QStringList typed = entry(p);
    // A bad amount has already brought up a box when its field was left, so the refusal is counted
    // from here and not from zero.
    const qsizetype boxes = f.dialogs.shown.size();
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.shown.size(), boxes + 1);
    // A refusal to register is an Information box, whereas a failed preview shows an Error box.
    // The kind proves that the last box came from the button.
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Information);
    QCOMPARE(f.dialogs.shown.last().text, message);
    QCOMPARE(focusedName(), focus);
    QCOMPARE(entry(p), typed);
    QCOMPARE(p.d10modL->text(), modify ? QStringLiteral("修正") : QStringLiteral("新規"));
    QCOMPARE(rows(f), stored);
}

void TestCashBookChecks::previewFailureLeavesBalance_data()
{
    QTest::addColumn<QString>("lastBalance");
    QTest::addColumn<QString>("withdrawal");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("balance");

    const QString overflow = QStringLiteral("整数のオーバーフロー.");
    // 2147483000 + 1000 is above 2147483647, so the deposit's preview fails and the balance stays
    // at 2147483000, which was previewed with both amounts empty.
    QTest::newRow("deposit overflows") << "2147483000" << "" << "1000" << QStringList{overflow} << "2147483000";
    // -2147483000 - 1000 is below the lowest 32-bit value. The sum fails on leaving the withdrawal
    // and again on leaving the deposit, hence two errors, and no preview ever fills the balance.
    QTest::newRow("withdrawal overflows below")
        << "-2147483000" << "1000" << "" << QStringList{overflow, overflow} << "";
    // 2147483000 + 647 is exactly 2147483647, which still fits.
    QTest::newRow("last value that fits") << "2147483000" << "" << "647" << QStringList{} << "2147483647";
    // A bad amount is named once, as its own field is left, not again as
    // the next field is.
    QTest::newRow("withdrawal with a letter")
        << "500" << "12a" << "" << QStringList{"出金額 '12a' は整数ではありません。1200 や 1,200 の形で入力してください."}
        << "";
    QTest::newRow("withdrawal out of range")
        << "500" << "99999999999" << "" << QStringList{"出金額 '99999999999' は範囲外です(整数のオーバーフロー)"}
        << "";
    QTest::newRow("both amounts bad")
        << "500" << "12a" << "x" << QStringList{"出金額 '12a' は整数ではありません。1200 や 1,200 の形で入力してください.",
                                            "入金額 'x' は整数ではありません。1200 や 1,200 の形で入力してください."}
        << "";
}

// The preview runs on leaving each amount field; when it fails the balance
// field keeps what it showed before.
void TestCashBookChecks::previewFailureLeavesBalance()
{
    QFETCH(QString, lastBalance);
    QFETCH(QString, withdrawal);
    QFETCH(QString, deposit);
    QFETCH(QStringList, errors);
    QFETCH(QString, balance);
    MainWindowFixture f;
    // A single row supplies the previous balance, so the preview depends on nothing but this value
    // and the typed amounts.
    prepare(f, QStringLiteral("(1, '2023/04/01', NULL, NULL, %1, '繰越')").arg(lastBalance));
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;

    press(Qt::Key_Return);
    type(withdrawal);
    press(Qt::Key_Return);
    type(deposit);
    press(Qt::Key_Return);

    QStringList shown;
    // Collects the texts in the order shown, so that both the number of errors and their order are
    // compared.
    for (const ScriptedDialogs::Shown& box : f.dialogs.shown) {
        QCOMPARE(box.kind, ScriptedDialogs::Kind::Error);
        shown << box.text;
    }
    QCOMPARE(shown, errors);
    QCOMPARE(p.d15zgE->text(), balance);
    // A failed preview does not hold the user in the field: Enter moves on all the same.
    QCOMPARE(focused(), p.d15zgE);
}

void TestCashBookChecks::rejectedStatementKeepsEntry_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("trigger");

    // The trigger has to match the statement the page sends: a new row is inserted, a modified one
    // updated.
    QTest::newRow("new row") << false << "insert";
    QTest::newRow("modified row") << true << "update";
}

// Whatever else makes the engine refuse the statement is reported, and the
// entry survives it just as a refused amount does.
void TestCashBookChecks::rejectedStatementKeepsEntry()
{
    QFETCH(bool, modify);
    QFETCH(QString, trigger);
    MainWindowFixture f;
    prepare(f, threeRows);
    QVERIFY(f.start());
    // The trigger is created after the window has started and aborts the statement with its own
    // text, which stands for any refusal by the engine that the page cannot foresee.
    f.exec(QStringLiteral("create trigger refuse before %1 on AKZGIO begin select raise(abort, '書き込み禁止'); end")
               .arg(trigger));
    CashBookPage& p = *f.window->ts5;
    if (modify)
        QVERIFY(modifyMiddleRow(p));
    const QStringList stored = rows(f);

    walkToButton({QStringLiteral("40"), QString(), QString(), QStringLiteral("ﾒﾓ")});
    QCOMPARE(focused(), p.d17rgB);
    const QStringList typed = entry(p);
    press(Qt::Key_Return);

    // The amount of 40 is valid and previews without a message, so the one box is the refusal
    // itself.
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Information);
    // Only the engine's text is looked for, which leaves the wording around it free.
    QVERIFY2(f.dialogs.shown.last().text.contains(u"書き込み禁止"), qPrintable(f.dialogs.shown.last().text));
    QCOMPARE(entry(p), typed);
    QCOMPARE(rows(f), stored);
}

// The ledger deleted while the program runs: the registration is refused
// with the file's name rather than stored where nobody will find it again.
void TestCashBookChecks::deletedLedgerKeepsEntry()
{
    MainWindowFixture f;
    prepare(f, threeRows);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    // The rows are read before the file is removed, to have something to compare with after the
    // refused registration.
    const QStringList stored = rows(f);
    QVERIFY(QFile::remove(f.ledger.databasePath()));

    walkToButton({QStringLiteral("40"), QString(), QString(), QStringLiteral("ﾒﾓ")});
    const QStringList typed = entry(p);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("登録できませんでした: 台帳 %1 は Mavo の起動後に削除されたか"
                                                           "別のファイルに置き換えられたため、書き込みませんでした。"
                                                           "Mavo を起動し直してください")
                                                .arg(f.ledger.databasePath())});
    QCOMPARE(entry(p), typed);
    QCOMPARE(rows(f), stored);
    // SQLite by default creates a missing database when it is opened. The path must still be empty
    // here, or the row might have gone into a new file.
    QVERIFY(!QFile::exists(f.ledger.databasePath()));
}

void TestCashBookChecks::recalculatesBalances_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<QStringList>("balances");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("focus");
    // The number of written rows after which the scripted dialogs stop the run; -1 lets it run to
    // the end.
    QTest::addColumn<int>("stopAt");

    const QString question = QStringLiteral("現金残高を再計算しますか?");
    const QString done = QStringLiteral("残高再計算を終了しました");
    // Inserted out of CNT order with wrong balances and a NULL amount.
    const QString wrong = QStringLiteral("(3, '2023/05/03', 100, NULL, 7, 'c'), (10, '2023/05/10', 200, 0, 7, 'd'),"
                                         "(1, '2023/05/01', NULL, 1000, 7, 'a'), (2, '2023/05/02', NULL, 50, 7, 'b')");
    const QStringList untouched{"7", "7", "7", "7"};
    // In CNT order, with NULL counted as 0: 1000, then 1000 + 50 = 1050, 1050 - 100 = 950 and 950
    // - 200 + 0 = 750.
    QTest::newRow("wrong balances") << wrong << Dialogs::Answer::Yes << QStringList{"1000", "1050", "950", "750"}
                                    << QStringList{question, done} << "d12dtE" << -1;
    // An empty table is no error: the question and the closing message appear as usual, with no
    // row written.
    QTest::newRow("empty table") << QString() << Dialogs::Answer::Yes << QStringList{} << QStringList{question, done}
                                 << "d12dtE" << -1;
    // Anything but Yes leaves the balances alone and the focus on the recalculation button.
    // Closing the box counts as No.
    QTest::newRow("answered no") << wrong << Dialogs::Answer::No << untouched << QStringList{question} << "d01czgB" << -1;
    QTest::newRow("closed without an answer")
        << wrong << Dialogs::Answer::None << untouched << QStringList{question} << "d01czgB" << -1;
    // Stopped after two rows were written, the transaction takes them back.
    QTest::newRow("stopped part-way changes nothing")
        << wrong << Dialogs::Answer::Yes << untouched
        << QStringList{question, QStringLiteral("残高の再計算を中止しました。残高は一つも変更していません")} << "d01czgB" << 2;
    // An overflow part-way changes no row at all, and names its row.
    QTest::newRow("overflow changes nothing")
        << QStringLiteral("(2, '2023/05/02', NULL, 1, 7, 'b'), (1, '2023/05/01', NULL, 2147483647, 7, 'a'),"
                          "(3, '2023/05/03', 5, NULL, 7, 'c')")
        << Dialogs::Answer::Yes << QStringList{"7", "7", "7"}
        << QStringList{question, QStringLiteral("CNT 2 の残高を計算できません(整数のオーバーフロー)。残高は一つも変更していません")}
        << "d01czgB" << -1;
    // CNT 1 could be given 100, but the text in CNT 2 ends the run, so even the first row keeps
    // its 7.
    QTest::newRow("amount that is no whole number changes nothing")
        << QStringLiteral("(1, '2023/05/01', NULL, 100, 7, 'a'), (2, '2023/05/02', 'x', NULL, 7, 'b')")
        << Dialogs::Answer::Yes << QStringList{"7", "7"}
        << QStringList{question, QStringLiteral("CNT 2 の残高を計算できません('x' は整数ではありません)。残高は一つも変更していません")}
        << "d01czgB" << -1;
}

void TestCashBookChecks::recalculatesBalances()
{
    QFETCH(QString, values);
    QFETCH(Dialogs::Answer, answer);
    QFETCH(QStringList, balances);
    QFETCH(QStringList, texts);
    QFETCH(QString, focus);
    QFETCH(int, stopAt);
    MainWindowFixture f;
    QVERIFY(f.start());
    // The table is replaced behind the running page, so the right balances can only come from
    // reading the table again, not from what was loaded at the start.
    f.exec(QStringLiteral("delete from AKZGIO"));
    if (!values.isEmpty())
        f.exec(QStringLiteral("insert into AKZGIO (CNT, DT, SG, NG, ZG, TYO) values ") + values);
    // Everything except the balance is recorded, to show that recalculating touches no other
    // column. quote() is needed because joining a NULL with || would turn the whole line into
    // NULL.
    const QStringList others = f.column(QStringLiteral("select CNT||DT||quote(SG)||quote(NG)||TYO from AKZGIO order by CNT"));
    CashBookPage& p = *f.window->ts5;
    // The answer and the stopping point have to be set before the button is pressed, as the
    // question comes up during that key press.
    f.dialogs.answers = {answer};
    f.dialogs.stopAt = stopAt;

    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), p.d01czgB);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), texts);
    QCOMPARE(f.column(QStringLiteral("select ZG from AKZGIO order by CNT")), balances);
    QCOMPARE(f.column(QStringLiteral("select CNT||DT||quote(SG)||quote(NG)||TYO from AKZGIO order by CNT")), others);
    QCOMPARE(focusedName(), focus);
    // The focus goes to the date field only when the run is completed, so it serves here as the
    // mark of success.
    if (focus == u"d12dtE") {
        // The progress counted every row it wrote.
        QCOMPARE(f.dialogs.watched.size(), 1);
        QCOMPARE(f.dialogs.watched[0].done, balances.size());
        QCOMPARE(f.dialogs.watched[0].total, balances.size());
        QCOMPARE(p.d10modL->text(), QStringLiteral("新規"));
        // The grid was loaded before the table was replaced, so the matching row count shows that
        // it has been loaded again.
        QCOMPARE(gridCounts(*p.dg4).size(), balances.size());
    }
}

// A row deleted in the grid after it was taken for modification is no longer
// there to be modified: the registration says so, stores nothing and keeps the
// entry.
void TestCashBookChecks::modifiedRowDeletedMeanwhileIsReported()
{
    MainWindowFixture f;
    prepare(f, threeRows);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    QVERIFY(modifyMiddleRow(p));
    // Only the description is changed; the null texts keep the amounts taken from the row.
    walkToButton({QString(), QString(), QString(), QStringLiteral("ﾊﾞｽ")});
    QCOMPARE(focused(), p.d17rgB);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), p.dg4);
    // The preview left the grid on the row before; the taken row is next.
    press(Qt::Key_Down);
    QCOMPARE(gridCounts(*p.dg4).value(p.dg4->currentIndex().row()), QStringLiteral("20"));
    press(Qt::Key_Delete, Qt::ControlModifier);
    // Recorded after the deletion, so that the refused registration is measured against the two
    // remaining rows.
    const QStringList left = rows(f);
    QCOMPARE(gridCounts(*p.dg4), QStringList({"10", "30"}));

    // F5 goes back to the date field and keeps modify mode, so the page still refers to CNT 20
    // although that row is gone.
    press(Qt::Key_F5);
    walkToButton({});
    QCOMPARE(focused(), p.d17rgB);
    const QStringList typed = entry(p);
    press(Qt::Key_Return);

    // The first text is the question asked by the deletion, the second the refusal. The previews
    // during the second walk add no box.
    QCOMPARE(f.dialogs.texts(),
             QStringList({QStringLiteral("レコードを削除しますか？"),
                          QStringLiteral("CNT 20 の行が見つかりません(ほかの操作で削除されています)。登録していません")}));
    QCOMPARE(rows(f), left);
    QCOMPARE(entry(p), typed);
    QCOMPARE(typed.first(), QStringLiteral("修正"));
}

void TestCashBookChecks::modificationCarriesBalancesOn_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("withdrawal");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("hint");

    // 3000 - 200 + 20 = 2820 for the modified row, then 2820 - 500 = 2320 for the one after it.
    // The hint counts only the rows that follow, so it says 1.
    QTest::newRow("the rows after it follow")
        << threeRows << "200"
        << QStringList{"10 '2023/02/01' NULL 3000 3000 '繰越'", "20 '2023/02/05' 200 20 2820 NULL",
                       "30 '2023/02/10' 500 NULL 2320 'ﾀｸｼｰ'"}
        << QString() << "後続の 1 行の残高を更新しました";
    // 3000 - 300 + 20 = 2720, with no row left to carry it to. The hint is still shown, with a
    // count of 0.
    QTest::newRow("the last row has none after it")
        << QStringLiteral("(10, '2023/02/01', NULL, 3000, 3000, '繰越'), (20, '2023/02/05', 100, 20, 2920, NULL)")
        << "300"
        << QStringList{"10 '2023/02/01' NULL 3000 3000 '繰越'", "20 '2023/02/05' 300 20 2720 NULL"} << QString()
        << "後続の 0 行の残高を更新しました";
    // The modified row itself would come to 3000 - 50 + 20 = 2970, but adding 2147483000 in CNT 30
    // exceeds 32 bits. The 7 is a wrong balance on purpose: it must survive as it is.
    const QString big = QStringLiteral("(10, '2023/02/01', NULL, 3000, 3000, '繰越'), (20, '2023/02/05', 100, 20, 2920, NULL),"
                                       "(30, '2023/02/10', NULL, 2147483000, 7, 'x')");
    QTest::newRow("an overflow after it stores nothing")
        << big << "50"
        << QStringList{"10 '2023/02/01' NULL 3000 3000 '繰越'", "20 '2023/02/05' 100 20 2920 NULL",
                       "30 '2023/02/10' NULL 2147483000 7 'x'"}
        << "CNT 30 の残高を計算できません(整数のオーバーフロー)。修正は登録せず、残高は一つも変更していません"
        << QString();
}

// A corrected amount brings the balances of the rows after it up to date in
// the same step, all or nothing.
void TestCashBookChecks::modificationCarriesBalancesOn()
{
    QFETCH(QString, values);
    QFETCH(QString, withdrawal);
    QFETCH(QStringList, stored);
    QFETCH(QString, message);
    QFETCH(QString, hint);
    MainWindowFixture f;
    prepare(f, values);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    QVERIFY(intoGrid(p));
    // Going down from the first row reaches CNT 20 with two rows as well as with three. One Up
    // from the last row, as in modifyMiddleRow, would land on CNT 10 when there are only two.
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Down);
    press(Qt::Key_F3);
    QCOMPARE(p.d11cntL->text(), QStringLiteral("20"));

    walkToButton({withdrawal});
    press(Qt::Key_Return);

    QCOMPARE(rows(f), stored);
    QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The case that stores nothing gives no hint text, and the hint line is then not compared.
    if (!hint.isEmpty())
        QCOMPARE(f.window->a0P->text(), hint);
}

QTEST_MAIN(TestCashBookChecks)
#include "tst_cashbook_checks.moc"
