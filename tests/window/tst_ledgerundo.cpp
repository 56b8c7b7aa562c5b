/*
 * Drives the main window by key presses to check that Ctrl+Z takes the ledger back to its newest
 * backup copy. A test starts a fresh MainWindowFixture, usually imports a one-line CSV so that
 * there is both a change and a copy to return to, then calls undo(). The result is judged from
 * three sides: table rows through rows(), cursor contents through shown(), and the boxes recorded
 * by the scripted dialogs. An answer other than the default has to be queued in f.dialogs.answers
 * before the key that raises the question.
 */
#include <QtTest>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "AccountListPage.h"
#include "Backup.h"
#include "CashBookPage.h"
#include "CsvPage.h"
#include "DataFixture.h"
#include "DataGrid.h"
#include "LedgerPage.h"
#include "MainWindowFixture.h"
#include "PageTrips.h"

// Needed for QTest::addColumn and QFETCH, which carry a value of this type through Qt's meta-type
// system.
Q_DECLARE_METATYPE(Dialogs::Answer)

using namespace PageTrips;

namespace {

// The key goes to whatever has the focus at that moment, so a test decides the outcome by where it
// leaves the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void undo()
{
    press(Qt::Key_Z, Qt::ControlModifier);
}

// The table name is joined into the statement because SQL cannot bind an identifier. The fixed
// rowid order lets two snapshots be compared as plain lists.
QStringList rows(MainWindowFixture& f, const QString& table)
{
    return fixture::literalRows(f.dm.csq.handle(), QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"));
}

// What a cursor shows, row by row.
QStringList shown(const Cursor& cursor)
{
    // Both the text and the integer of a cell are kept, so a difference in either one shows: a
    // cell with text "300" and integer 300 adds "300,300" to its row.
    QStringList all;
    for (int row = 0; row < cursor.recordCount(); ++row) {
        QStringList values;
        for (int column = 0; column < cursor.fieldCount(); ++column)
            values << cursor.value(row, column).text << QString::number(cursor.value(row, column).integer);
        all << values.join(u',');
    }
    return all;
}

// A file that cannot be opened reads the same as an empty one, so existence has to be checked
// separately.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Expected wording of the question for a copy. One made on January 3 at 14:05 before "起動" gives
// "01/03 14:05 の 起動の前に戻しますか。" and the closing sentence. The operation is passed in because the
// question may spell it differently from the copy's own field.
QString question(const LedgerCopy& copy, const QString& operation)
{
    return copy.made.toString(QStringLiteral("MM/dd HH:mm")) + QStringLiteral(" の ") + operation
           + QStringLiteral("の前に戻しますか。その後の入力も戻ります");
}

}

// Ctrl+Z outside typing takes the ledger back to its newest copy and every
// page shows it; inside typing it stays the field's own undo.
class TestLedgerUndo : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in order and first calls the slot with the same name plus _data,
    // whose rows then drive the test one by one.
    void importTakenBack_data();
    void importTakenBack();
    void otherAnswersChangeNothing_data();
    void otherAnswersChangeNothing();
    void typingKeepsItsUndo();
    void noCopyNoCopyMade();
    void ledgerGoneRefused_data();
    void ledgerGoneRefused();
    void damagedCopyOffersOlder_data();
    void damagedCopyOffersOlder();
    void pendingEditKeptByTheStepBack();
    void copyOfAnotherShapeReadAsItIs();
};

// Each row ties a CSV file to the key that imports it and the table it changes. moreAccounts is 0
// where the fixture's own account list will do.
void TestLedgerUndo::importTakenBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("moreAccounts");
    QTest::newRow("cash book") << QStringLiteral("現金.CSV") << QByteArray("5,2023/01/02,,300,300,abc\r\n")
                               << int(Qt::Key_H) << QStringLiteral("AKZGIO") << 0;
    QTest::newRow("account list") << QStringLiteral("口座.CSV") << QByteArray("7,1,x,abc,001,123,\r\n")
                                  << int(Qt::Key_D) << QStringLiteral("AKZLST") << 0;
    // An account list longer than a page is still being read when the
    // ledger is taken back.
    QTest::newRow("cash book, account list read in pages")
        << QStringLiteral("現金.CSV") << QByteArray("5,2023/01/02,,300,300,abc\r\n") << int(Qt::Key_H)
        << QStringLiteral("AKZGIO") << 450;
}

// Takes snapshots after start-up, imports, and expects one Ctrl+Z to bring back all of them and a
// second one to bring back the import.
void TestLedgerUndo::importTakenBack()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, letter);
    QFETCH(QString, table);
    QFETCH(int, moreAccounts);
    MainWindowFixture f;
    if (moreAccounts > 0) {
        // The table has to exist before start(), so that the window reads the long list while it
        // starts.
        f.exec(QStringLiteral("create table AKZLST ( KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40),"
                              " TNO nchar(10), KZNO nchar(20), BKO nchar(60))"));
        // n counts from 1 to moreAccounts, so 450 gives accounts 101 to 550, named 口座1 to 口座450.
        f.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                              "insert into AKZLST (KID, SD, KNAM) select 100 + i, 1, '口座' || i from n")
                   .arg(moreAccounts));
    }
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    const QStringList before = rows(f, table);
    const QStringList cashBook = shown(f.dm.qgg);
    const QStringList accounts = shown(f.dm.qkl);
    const QString accountName = w.ts1->a02nmL->text();

    writeCsv(file, bytes);
    importByKey(f, Qt::Key(letter));
    // Without a real change here the later comparison with the old rows would pass for an undo
    // that did nothing.
    QVERIFY(rows(f, table) != before);
    // The list has the newest copy first, so front() is the one made by the import.
    const std::vector<LedgerCopy> copies = f.dm.backups.copies();
    QVERIFY(!copies.empty());
    QCOMPARE(copies.front().operation, QStringLiteral("CSV読込"));

    // Counted before the key, to prove that the step back raises exactly one box. No answer is
    // queued, so the scripted default has to accept the question.
    const qsizetype boxes = f.dialogs.shown.size();
    const QStringList imported = rows(f, table);
    undo();
    QCOMPARE(f.dialogs.shown.size(), boxes + 1);
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Question);
    // The copy stores "CSV読込" without a space, while the question shows "CSV 読込" with one.
    QCOMPARE(f.dialogs.shown.last().text, question(copies.front(), QStringLiteral("CSV 読込")));
    QCOMPARE(rows(f, table), before);
    showPage(f, w.ts5);
    QCOMPARE(shown(f.dm.qgg), cashBook);
    showPage(f, w.ts1);
    QCOMPARE(shown(f.dm.qkl), accounts);
    QCOMPARE(w.ts1->a02nmL->text(), accountName);

    // The step back is a step of its own, taken back the same way.
    QCOMPARE(f.dm.backups.copies().front().operation, QStringLiteral("元に戻す"));
    undo();
    // Going back over a step back has a fixed wording, without the time of the copy.
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("元に戻す前の状態に戻しますか"));
    QCOMPARE(rows(f, table), imported);
}

// Closing the question with Esc gives None, a value apart from No, and both have to count as a
// refusal.
void TestLedgerUndo::otherAnswersChangeNothing_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::newRow("いいえ") << Dialogs::Answer::No;
    QTest::newRow("Esc") << Dialogs::Answer::None;
}

void TestLedgerUndo::otherAnswersChangeNothing()
{
    QFETCH(Dialogs::Answer, answer);
    MainWindowFixture f;
    QVERIFY(f.start());
    writeCsv(QStringLiteral("現金.CSV"), "5,2023/01/02,,300,300,abc\r\n");
    importByKey(f, Qt::Key_H);
    const QStringList imported = rows(f, QStringLiteral("AKZGIO"));
    const QStringList cashBook = shown(f.dm.qgg);
    // An accepted step back adds a copy of its own, so an unchanged count shows that a refusal
    // stops before that.
    const size_t copies = f.dm.backups.copies().size();

    f.dialogs.answers << answer;
    undo();
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Question);
    QCOMPARE(rows(f, QStringLiteral("AKZGIO")), imported);
    QCOMPARE(shown(f.dm.qgg), cashBook);
    QCOMPARE(f.dm.backups.copies().size(), copies);
}

// A field with typing undoes the typing only; once nothing is left to undo,
// Ctrl+Z asks about the ledger.
void TestLedgerUndo::typingKeepsItsUndo()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    // The day's first start copies the ledger while the window waits.
    QTRY_COMPARE(f.dm.backups.copies().size(), size_t(1));
    QCOMPARE(f.dm.backups.copies().front().operation, QStringLiteral("起動"));
    QLineEdit* description = f.window->ts5->d16tyE;
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("abc"));
    const qsizetype boxes = f.dialogs.shown.size();
    // Queued before the first Ctrl+Z but meant for the second: the first must raise no box and so
    // leave the answer unused.
    f.dialogs.answers << Dialogs::Answer::No;
    // One step removes all three typed characters, which leaves the field with nothing more to
    // undo.
    undo();
    QCOMPARE(description->text(), QString());
    QCOMPARE(f.dialogs.shown.size(), boxes);
    QCOMPARE(QApplication::focusWidget(), description);
    undo();
    QCOMPARE(f.dialogs.shown.size(), boxes + 1);
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Question);
}

// A folder that cannot be made: the start copy says so in the status bar,
// the import stops before it changes anything, naming the copy's file, and
// Ctrl+Z finds no copy to go back to.
void TestLedgerUndo::noCopyNoCopyMade()
{
    MainWindowFixture f;
    // A plain file with the backup folder's name in the current directory keeps the folder from
    // being made. It has to be there before start(), since the start copy is the first to need the
    // folder.
    QFile blocker(QStringLiteral("バックアップ"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    QVERIFY(f.start());
    // The start copy runs from the event loop after start() has returned, so its message has to be
    // waited for.
    QTRY_VERIFY(f.window->StatusBar1->currentMessage().contains(QStringLiteral("-起動.DB を作れなかったので止めました")));

    const QStringList before = rows(f, QStringLiteral("AKZGIO"));
    writeCsv(QStringLiteral("現金.CSV"), "5,2023/01/02,,300,300,abc\r\n");
    importByKey(f, Qt::Key_H);
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Error);
    // The middle of the copy's file name differs from run to run, so the message is checked at its
    // beginning and for its ending only.
    QVERIFY2(f.dialogs.shown.last().text.startsWith(QStringLiteral("バックアップ %1/バックアップ/SQDB-").arg(QDir::currentPath()))
                 && f.dialogs.shown.last().text.contains(QStringLiteral("-CSV読込.DB を作れなかったので止めました: フォルダと同じ名前のファイルがあります")),
             qPrintable(f.dialogs.shown.last().text));
    QCOMPARE(rows(f, QStringLiteral("AKZGIO")), before);

    undo();
    // With no copy there is nothing to ask, so an information box takes the place of the question.
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Information);
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("戻せるバックアップがありません"));
    QCOMPARE(rows(f, QStringLiteral("AKZGIO")), before);
}

// A replacement is made from the file moved aside, so replaced is true only together with moved.
void TestLedgerUndo::ledgerGoneRefused_data()
{
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("moved aside") << true << false;
    QTest::newRow("replaced") << true << true;
    QTest::newRow("deleted") << false << false;
}

// SQDB.DB taken away while the window runs: Ctrl+Z says the ledger was not
// written, as a registration does, and neither file changes.
void TestLedgerUndo::ledgerGoneRefused()
{
    QFETCH(bool, moved);
    QFETCH(bool, replaced);
    MainWindowFixture f;
    QVERIFY(f.start());
    writeCsv(QStringLiteral("現金.CSV"), "5,2023/01/02,,300,300,abc\r\n");
    importByKey(f, Qt::Key_H);
    const QStringList imported = rows(f, QStringLiteral("AKZGIO"));
    const size_t copies = f.dm.backups.copies().size();

    const QString path = f.ledger.databasePath();
    const QString aside = path + QStringLiteral(".old");
    // The window's connection stays open across this, which is why rows() can still read the
    // imported rows afterwards.
    QVERIFY(moved ? QFile::rename(path, aside) : QFile::remove(path));
    if (replaced)
        QVERIFY(QFile::copy(aside, path));
    // Taken before Ctrl+Z, to show later that the file now standing at the path was not written
    // to.
    const QByteArray inPlace = replaced ? fileBytes(path) : QByteArray();

    undo();
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.dialogs.shown.last().text,
             QStringLiteral("台帳 %1 は Mavo の起動後に削除されたか別のファイルに置き換えられたため、"
                            "書き込みませんでした。Mavo を起動し直してください.")
                 .arg(path));
    QCOMPARE(rows(f, QStringLiteral("AKZGIO")), imported);
    QCOMPARE(f.dm.backups.copies().size(), copies);
    // Where nothing was put in its place, the refused step must not create a new ledger file at
    // the path either.
    QCOMPARE(QFile::exists(path), replaced);
    if (replaced)
        QCOMPARE(fileBytes(path), inPlace);
}

// Page spoils bytes inside the file and CutShort drops its second half. NoLedger leaves zero
// bytes, which SQLite opens as a valid empty database, so the reason reported is a missing table
// and not a broken file.
enum class Damage { Page, CutShort, NoLedger };
Q_DECLARE_METATYPE(Damage)

void TestLedgerUndo::damagedCopyOffersOlder_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("older");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a damaged page") << Damage::Page << true << QStringLiteral("ファイルが壊れています");
    QTest::newRow("cut short") << Damage::CutShort << true << QStringLiteral("ファイルが壊れています");
    QTest::newRow("no ledger in it") << Damage::NoLedger << true << QStringLiteral("表 AAATBN がありません");
    QTest::newRow("damaged, none older") << Damage::Page << false << QStringLiteral("ファイルが壊れています");
}

// The newest copy is damaged: Ctrl+Z names it with the reason and offers the
// one before; the ledger stays sound either way.
void TestLedgerUndo::damagedCopyOffersOlder()
{
    QFETCH(Damage, damage);
    QFETCH(bool, older);
    QFETCH(QString, reason);
    MainWindowFixture f;
    QVERIFY(f.start());
    // The start copy has to exist before the import, because it is the older copy that is offered
    // later.
    QTRY_COMPARE(f.dm.backups.copies().size(), size_t(1));
    const LedgerCopy start = f.dm.backups.copies().front();
    // With the start copy gone, the damaged import copy is the only one left.
    if (!older)
        QVERIFY(QFile::remove(start.path));
    const QStringList before = rows(f, QStringLiteral("AKZGIO"));
    writeCsv(QStringLiteral("現金.CSV"), "5,2023/01/02,,300,300,abc\r\n");
    importByKey(f, Qt::Key_H);
    const QStringList imported = rows(f, QStringLiteral("AKZGIO"));
    const LedgerCopy newest = f.dm.backups.copies().front();
    QCOMPARE(newest.operation, QStringLiteral("CSV読込"));

    QFile file(newest.path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Has to match the page size of the database file, as the offset below is worked out from it.
    const qint64 page = 4096;
    switch (damage) {
    case Damage::Page: {
        // The cash book's root page, as the copy's catalogue of tables says.
        const QStringList root = fixture::literalRows(f.dm.csq.handle(),
                                                      QStringLiteral("select rootpage from sqlite_master where name = 'AKZGIO'"));
        // SQLite numbers pages from 1, so a root page of 3 starts at byte (3 - 1) * 4096 = 8192.
        QVERIFY(file.seek((root.value(0).toLongLong() - 1) * page));
        // The first bytes of a root page are its b-tree header, and 0x55 is no valid page type
        // there.
        QVERIFY(file.write(QByteArray(64, char(0x55))) == 64);
        break;
    }
    case Damage::CutShort: QVERIFY(file.resize(file.size() / 2)); break;
    case Damage::NoLedger: QVERIFY(file.resize(0)); break;
    }
    // QFile buffers its writes, so the damage is sure to be on disk only after closing.
    file.close();

    f.dialogs.answers << Dialogs::Answer::Yes << Dialogs::Answer::Yes;
    undo();
    const QString named = QStringLiteral("バックアップ %1 は壊れているため戻せません: %2").arg(newest.path, reason);
    if (older) {
        QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Question);
        // One box carries both parts, the reason on the first line and the offer of the older copy
        // on the second.
        QCOMPARE(f.dialogs.shown.last().text, named + u'\n' + question(start, QStringLiteral("起動")));
        QCOMPARE(rows(f, QStringLiteral("AKZGIO")), before);
    } else {
        QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Error);
        QCOMPARE(f.dialogs.shown.last().text, named + u'.');
        QCOMPARE(rows(f, QStringLiteral("AKZGIO")), imported);
    }
    // SQLite answers with the single row ok for a sound database; the quotes come from
    // literalRows.
    QCOMPARE(fixture::literalRows(f.dm.csq.handle(), QStringLiteral("pragma integrity_check")), QStringList{"'ok'"});
}

// A row typed into the account list and not yet written is kept by the step
// back, so that Ctrl+Z again brings it back.
void TestLedgerUndo::pendingEditKeptByTheStepBack()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    const QStringList before = rows(f, QStringLiteral("AKZLST"));
    writeCsv(QStringLiteral("口座.CSV"), QByteArray("7,1,x,abc,001,123,\r\n"));
    importByKey(f, Qt::Key_D);
    AccountListPage& accounts = *f.window->ts3;
    showPage(f, &accounts);
    accounts.dg3->setFocus();
    accounts.dg3->selectField(QStringLiteral("KNAM"));
    // The focus is looked up anew for each character, so the typing goes on in a cell editor that
    // the first one opens.
    for (const QChar c : QStringLiteral("typed"))
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    press(Qt::Key_Return);
    // Return ends the cell but not the row, which is still unwritten. The test is about this
    // state.
    QCOMPARE(f.dm.qkl.state(), Cursor::State::Edit);

    undo();
    QCOMPARE(rows(f, QStringLiteral("AKZLST")), before);
    undo();
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("元に戻す前の状態に戻しますか"));
    // A single row comes back, holding the name typed over the imported abc, so the unwritten edit
    // was part of the copy made by the step back.
    QCOMPARE(f.column(QStringLiteral("select KNAM from AKZLST")), QStringList{"typed"});
}

// A copy whose cash book has another shape (here without its description
// column) is read by its own catalogue once put back, not by the one the
// program read before.
void TestLedgerUndo::copyOfAnotherShapeReadAsItIs()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    QTRY_COMPARE(f.dm.backups.copies().size(), size_t(1));
    const LedgerCopy start = f.dm.backups.copies().front();
    // The copy is changed through a connection of its own, apart from the one the window uses.
    sqlite3* copy = nullptr;
    QCOMPARE(sqlite3_open(start.path.toUtf8().constData(), &copy), SQLITE_OK);
    // The table is rebuilt with five columns and renamed back. The TYO entry in AAATST goes as
    // well, so that the copy's own catalogue agrees with the narrower table.
    fixture::execAll(copy, QStringLiteral(
                               "create table NARROW (CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer);"
                               "insert into NARROW select CNT, DT, SG, NG, ZG from AKZGIO;"
                               "drop table AKZGIO; alter table NARROW rename to AKZGIO;"
                               "delete from AAATST where CNAM = 'TYO' and TBID = "
                               "(select TBID from AAATBN where TNAM = 'AKZGIO');"));
    // Closed before Ctrl+Z so that this connection cannot hold the copy's file while the window
    // reads it.
    sqlite3_close(copy);
    const QStringList kept = f.column(QStringLiteral("select CNT from AKZGIO order by CNT"));

    f.dialogs.answers << Dialogs::Answer::Yes;
    undo();

    // Just the question came up, so the changed copy was not reported as damaged.
    QCOMPARE(f.dialogs.texts().size(), 1);
    QCOMPARE(shown(f.dm.qgg).size(), kept.size());
    // CNT, DT, SG, NG and ZG are left, without TYO.
    QCOMPARE(f.dm.qgg.fieldCount(), 5);
}

// The test class is declared in a .cpp file, so its moc output has to be included below for the
// slots to be found.
QTEST_MAIN(TestLedgerUndo)
#include "tst_ledgerundo.moc"
