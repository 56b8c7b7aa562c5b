#include <QtTest>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "Backup.h"
#include "CashBookPage.h"
#include "DataFixture.h"
#include "MainWindowFixture.h"
#include "PageTrips.h"

using namespace PageTrips;

namespace {

void pressCopyList()
{
    Keyboard::press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
}

QStringList rows(MainWindowFixture& f, const QString& table)
{
    return fixture::literalRows(f.dm.csq.handle(), QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"));
}

// What the list should show for a copy holding the given rows.
QString listed(const LedgerCopy& copy, const QString& operation, const QString& cashBook, const QString& ledger)
{
    const qint64 kilobytes = (QFileInfo(copy.path).size() + 1023) / 1024;
    return QStringList{copy.made.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), operation, cashBook, ledger,
                       QStringLiteral("%1 KB").arg(kilobytes)}
        .join(QStringLiteral(" | "));
}

}

// Ctrl+Shift+Z lists every copy of the ledger, and goes back to the chosen
// one after the same question as Ctrl+Z.
class TestCopyList : public QObject {
    Q_OBJECT

private slots:
    void importTakenBackPastRecalculation();
    void typingKeepsItsRedo();
};

// An import, then a recalculation: the import's copy is the second in the
// list, and going back to it takes the import back.
void TestCopyList::importTakenBackPastRecalculation()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    QTRY_COMPARE(f.dm.backups.copies().size(), size_t(1));
    // A copy that is no ledger still takes its place in the list.
    QFile unreadable(f.dm.backups.folder() + QStringLiteral("/SQDB-20200105-120000-起動.DB"));
    QVERIFY(unreadable.open(QIODevice::WriteOnly));
    unreadable.write("not a ledger");
    unreadable.close();
    const QStringList before = rows(f, QStringLiteral("AKZGIO"));
    const QString ledgerRows = QString::number(rows(f, QStringLiteral("AKZDTY")).size());

    writeCsv(QStringLiteral("現金.CSV"), "5,2023/01/02,,300,300,abc\r\n6,2023/01/03,100,,200,def\r\n");
    importByKey(f, Qt::Key_H);
    const QStringList imported = rows(f, QStringLiteral("AKZGIO"));
    QVERIFY(imported != before);
    showPage(f, f.window->ts5);
    f.window->ts5->d01czgB->setFocus();
    Keyboard::press(Qt::Key_Return);
    QTest::qWait(200);
    const std::vector<LedgerCopy> copies = f.dm.backups.copies();
    QCOMPARE(copies.size(), size_t(4));
    QCOMPARE(copies[0].operation, QStringLiteral("残高再計算"));
    QCOMPARE(copies[1].operation, QStringLiteral("CSV読込"));

    const qsizetype boxes = f.dialogs.shown.size();
    f.dialogs.chosen << 1;
    pressCopyList();
    QCOMPARE(f.dialogs.shown.size(), boxes + 2);
    QCOMPARE(f.dialogs.shown[boxes].kind, ScriptedDialogs::Kind::CopyList);
    const QString all = QString::number(before.size());
    QCOMPARE(f.dialogs.shown[boxes].text.split(u'\n'),
             (QStringList{listed(copies[0], QStringLiteral("残高再計算"), QString::number(imported.size()), ledgerRows),
                          listed(copies[1], QStringLiteral("CSV 読込"), all, ledgerRows),
                          listed(copies[2], QStringLiteral("起動"), all, ledgerRows),
                          listed(copies[3], QStringLiteral("起動"), QStringLiteral("読めません"), QStringLiteral("読めません"))}));
    QCOMPARE(f.dialogs.shown[boxes + 1].kind, ScriptedDialogs::Kind::Question);
    QCOMPARE(f.dialogs.shown[boxes + 1].text,
             copies[1].made.toString(QStringLiteral("MM/dd HH:mm"))
                 + QStringLiteral(" の CSV 読込の前に戻しますか。その後の入力も戻ります"));
    QCOMPARE(rows(f, QStringLiteral("AKZGIO")), before);
    QCOMPARE(f.dm.backups.copies().front().operation, QStringLiteral("元に戻す"));

    // Esc on the list changes nothing.
    const QStringList takenBack = rows(f, QStringLiteral("AKZGIO"));
    pressCopyList();
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::CopyList);
    QCOMPARE(rows(f, QStringLiteral("AKZGIO")), takenBack);
}

// Ctrl+Shift+Z is also the standard redo: a field with typing to redo keeps
// it; once nothing is left to redo, the list comes up.
void TestCopyList::typingKeepsItsRedo()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    QTRY_COMPARE(f.dm.backups.copies().size(), size_t(1));
    QLineEdit* description = f.window->ts5->d16tyE;
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("abc"));
    Keyboard::press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(description->text(), QString());
    const qsizetype boxes = f.dialogs.shown.size();
    pressCopyList();
    QCOMPARE(description->text(), QStringLiteral("abc"));
    QCOMPARE(f.dialogs.shown.size(), boxes);
    pressCopyList();
    QCOMPARE(f.dialogs.shown.size(), boxes + 1);
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::CopyList);
    QCOMPARE(QApplication::focusWidget(), description);
}

QTEST_MAIN(TestCopyList)
#include "tst_copylist.moc"
