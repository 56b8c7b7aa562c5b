/*
 * Starts a second window on a ledger that is already held or write-protected and checks how that
 * start ends. Each data row names a fault, the message expected and whether the window goes away.
 * The test makes a used ledger through the fixture, sets up the fault, starts the second window,
 * lifts the fault and only then compares the messages and the bytes of the file.
 */
#include <QtTest>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "CashBookPage.h"
#include "HeldToPermissions.h"
#include "MainWindowFixture.h"

namespace {

enum class Fault { SecondMavo, WriteLock, ReadOnlyFile, ReadOnlyFolder };

QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened reads as empty, just like a file of no bytes.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// Lets the enum travel through the data table's QVariant columns; the macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

// A ledger that cannot be taken over at the start: the start says why and
// where, the window loads nothing, and the file stays as it was. A ledger
// another program holds ends the program once that is said.
class TestStartFaults : public QObject {
    Q_OBJECT

private slots:
    void ledgerThatCannotBeTaken_data();
    void ledgerThatCannotBeTaken();
};

void TestStartFaults::ledgerThatCannotBeTaken_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ends");

    // %1 is left open here because the path is known only once the test has its temporary ledger.
    const QString inUse = QStringLiteral("台帳 %1 は別のプログラム(もう一つの Mavo など)が使っています。"
                                         "そのプログラムを閉じてから Mavo を起動してください");
    QTest::newRow("a second Mavo") << Fault::SecondMavo << inUse << true;
    QTest::newRow("another program's write lock") << Fault::WriteLock << inUse << true;
    QTest::newRow("read-only file")
        << Fault::ReadOnlyFile
        << "台帳 %1 は読み取り専用です。ファイルへの書き込みを許してから Mavo を起動してください" << false;
    QTest::newRow("read-only folder")
        << Fault::ReadOnlyFolder
        << "台帳 %1 のフォルダに書き込めません。フォルダへの書き込みを許してから Mavo を起動してください" << false;
}

void TestStartFaults::ledgerThatCannotBeTaken()
{
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    QFETCH(bool, ends);
    // The ledger has been used once, so it holds every table and its rows.
    MainWindowFixture first;
    QVERIFY(first.start());
    const QString path = first.ledger.databasePath();
    const auto closeFirst = [&] {
        first.window.reset();
        first.dm.csq.close();
    };
    // For SecondMavo the first window stays open, as it is the one holding the ledger; in the
    // other cases it must let go, or it would get in the way of the fault under test.
    if (fault != Fault::SecondMavo)
        closeFirst();
    const QByteArray before = bytesOf(path);

    sqlite3* holder = nullptr;
    // An exclusive transaction takes its lock at once and keeps it until the rollback below,
    // without changing a row.
    if (fault == Fault::WriteLock) {
        sqlite3_open(path.toUtf8().constData(), &holder);
        sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr);
    }
    const QString folder = first.ledger.path();
    if (fault == Fault::ReadOnlyFile)
        QFile::setPermissions(path, QFileDevice::ReadOwner);
    // The folder can still be entered and listed, but SQLite could not create a journal file
    // beside the database.
    if (fault == Fault::ReadOnlyFolder)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    ScriptedDialogs dialogs;
    Tdm dm;
    {
        // The block destroys the second window before the permissions are put back, while dialogs
        // and dm live on to be examined.
        HeldToPermissions held;
        TmavoF second(dm, &dialogs);
        second.show();
        second.activateWindow();
        QTRY_VERIFY(!dialogs.shown.isEmpty());
        // The field still shows its own name, so no loaded date has replaced it.
        QCOMPARE(second.ts5->d12dtE->text(), QStringLiteral("d12dtE"));
        QCOMPARE(second.isVisible(), !ends);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (holder) {
        sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    }

    // Shown as an escaping error, with its closing ".".
    QCOMPARE(dialogs.texts(), QStringList{message.arg(path) + u'.'});
    QCOMPARE(dialogs.shown.first().kind, ScriptedDialogs::Kind::Error);
    QVERIFY(!dm.csq.isConnected());
    // Closes the first window in the SecondMavo case; for the other faults this is a repeat.
    closeFirst();
    QCOMPARE(bytesOf(path), before);
}

QTEST_MAIN(TestStartFaults)
#include "tst_startfaults.moc"
