/*
 * Checks that a ledger file which was removed, replaced or moved while open is no longer written
 * to. The cases combine a change to the file with a way of writing, and the untouched file shows
 * that the same writes succeed otherwise. After a refusal the table is read again through the
 * connection that is still open, and a replacement file is compared byte by byte.
 */
#include <QtTest>

#include "DataFixture.h"
#include "RowWriter.h"
#include "Sqlite.h"
#include "Structure.h"

namespace {

enum class Change { None, Deleted, Replaced, MovedAway };
enum class Write { Statement, Transaction, GridRow };

const QString table = QStringLiteral("T");

// Every way a write reaches the ledger: a statement in auto-commit mode (the
// builder's), a transaction (recalculation, import, summary) and a grid
// row's write-back.
void write(Connection& db, Write how)
{
    switch (how) {
    case Write::Statement:
        db.exec(QStringLiteral("insert into T values (2, 'new')"));
        return;
    case Write::Transaction: {
        // Two statements run in one transaction, so a refusal must leave neither the update nor
        // the insert behind.
        Transaction transaction(db);
        db.exec(QStringLiteral("update T set S = 'new'"));
        db.exec(QStringLiteral("insert into T values (2, 'new')"));
        transaction.commit();
        return;
    }
    case Write::GridRow: {
        // Describes table T as the test creates it: N as an integer and S as a text of 10
        // characters.
        const TableStructure structure{table, {{QStringLiteral("N"), QStringLiteral("Integer")},
                                               {QStringLiteral("S"), QStringLiteral("nchar"), true, 10}}};
        Value one;
        one.kind = Value::Kind::Integer;
        one.integer = 1;
        Value text;
        text.kind = Value::Kind::Text;
        text.text = QStringLiteral("old");
        Value changed = text;
        changed.text = QStringLiteral("new");
        // Row 1 is passed with its present values and then with the new ones. The present values
        // match the row (1, 'old') that the test has stored.
        RowWriter(db, structure).update(1, {one, text}, {one, changed});
        return;
    }
    }
}

}

// The ledger deleted, replaced or moved away while the program holds it:
// every write is refused with a message naming the file, and nothing is
// written, neither into the file the program opened nor into the one now at
// its path.
class TestLedgerIdentity : public QObject {
    Q_OBJECT

private slots:
    void refusesWritesToAnotherFile_data();
    void refusesWritesToAnotherFile();
};

void TestLedgerIdentity::refusesWritesToAnotherFile_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Write>("how");
    const std::pair<const char*, Change> changes[]{{"untouched", Change::None},
                                                   {"deleted", Change::Deleted},
                                                   {"replaced", Change::Replaced},
                                                   {"moved away", Change::MovedAway}};
    const std::pair<const char*, Write> writes[]{
        {"statement", Write::Statement}, {"transaction", Write::Transaction}, {"grid row", Write::GridRow}};
    for (const auto& [changeName, change] : changes) {
        for (const auto& [writeName, how] : writes)
            QTest::addRow("%s, %s", changeName, writeName) << change << how;
    }
}

void TestLedgerIdentity::refusesWritesToAnotherFile()
{
    QFETCH(Change, change);
    QFETCH(Write, how);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SQDB.DB"));
    const QString other = dir.filePath(QStringLiteral("other.DB"));
    // The other file has a table T of the same shape, so a write that strayed into it would not
    // fail for lack of a table.
    fixture::execFile(other, QStringLiteral("create table T (N Integer, S nchar(10)); insert into T values (9, 'other')"));
    Connection db;
    // Nothing exists at this path yet; opening the connection creates the file, which the next
    // statements fill.
    db.open(path);
    db.exec(QStringLiteral("create table T (N Integer, S nchar(10))"));
    db.exec(QStringLiteral("insert into T values (1, 'old')"));
    const QStringList before = fixture::literalRows(db.handle(), QStringLiteral("select * from T"));
    QFile otherFile(other);
    QVERIFY(otherFile.open(QIODevice::ReadOnly));
    // Read before the rename, since afterwards this file is reachable under the ledger's path.
    const QByteArray otherBytes = otherFile.readAll();

    // The connection stays open throughout. The replacement uses std::rename because QFile::rename
    // refuses to overwrite an existing file.
    if (change == Change::Deleted)
        QVERIFY(QFile::remove(path));
    else if (change == Change::Replaced)
        QCOMPARE(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    else if (change == Change::MovedAway)
        QVERIFY(QFile::rename(path, dir.filePath(QStringLiteral("moved.DB"))));

    const QString error = fixture::mavoErrorOf([&] { write(db, how); });
    // The control case: without a change to the file the write must go through, and the checks for
    // a refusal do not apply.
    if (change == Change::None) {
        QCOMPARE(error, QStringLiteral("<no MavoError>"));
        return;
    }
    QCOMPARE(error, QStringLiteral("台帳 %1 は Mavo の起動後に削除されたか別のファイルに置き換えられたため、"
                                   "書き込みませんでした。Mavo を起動し直してください")
                        .arg(path));
    // The open handle still reaches the file the connection began with, even though its path is
    // gone or leads elsewhere.
    QCOMPARE(fixture::literalRows(db.handle(), QStringLiteral("select * from T")), before);
    QVERIFY(!db.inTransaction());
    if (change == Change::Replaced) {
        QFile atPath(path);
        QVERIFY(atPath.open(QIODevice::ReadOnly));
        QCOMPARE(atPath.readAll(), otherBytes);
    }
}

QTEST_GUILESS_MAIN(TestLedgerIdentity)
#include "tst_ledgeridentity.moc"
