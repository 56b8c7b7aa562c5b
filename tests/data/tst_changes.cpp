/*
 * Performs one write of each kind on a small ledger and compares the change notices the data
 * module sends with the expected ones. A Fixture builds the tables, copies the ledger and then
 * connects a listener that keeps what it is told. A data row names a Write or an Undone; the test
 * slot carries it out and looks at the collected notices. The listener reads the table back during
 * the notice, so one sent too early can be told from one sent after the commit. Both tests end
 * with a further statement on the same connection, to catch leftovers.
 */
#include <cstdio>

#include <QtTest>

#include <QFile>
#include <QSignalSpy>

#include "Balances.h"
#include "DataModule.h"
#include "DataFixture.h"
#include "Progress.h"
#include "RowWriter.h"
#include "TestLedger.h"

namespace {

// Each way a write reaches the ledger.
enum class Write {
    Insert,
    Update,
    Delete,
    ManyRows,
    Transaction,
    AddedAndDeleted,
    GridInsert,
    GridUpdate,
    GridDelete,
    Recalculation,
    Restore
};
// Each way a write ends without reaching it.
enum class Undone { RolledBack, RowRefused, LedgerMovedAway, NotedThenRolledBack };

Value integer(qint64 number)
{
    Value value;
    value.kind = Value::Kind::Integer;
    value.integer = number;
    value.text = QString::number(number);
    return value;
}

Value text(const QString& characters)
{
    Value value;
    value.kind = Value::Kind::Text;
    value.text = characters;
    return value;
}

// What a listener saw when it was told: the change, whether a transaction
// was still open, and the table's rows as it could read them then.
struct Told {
    TableChange change;
    bool inTransaction;
    QStringList rows;
};

// "AKZGIO added 3": the table, the kind, the rowids listed.
QString described(const TableChange& change)
{
    QString text = change.table
                   + (change.kind == TableChange::Kind::RowsAdded ? QStringLiteral(" added") : QStringLiteral(" other"));
    // The rowids are printed in the order the change lists them, so an expected text such as
    // "AKZGIO other 1 2" fixes that order too. An empty list leaves just the table and the kind.
    for (qint64 rowid : change.rowids)
        text += u' ' + QString::number(rowid);
    return text;
}

// The ledger's tables on the data module's own connection, one of them
// declared in lower case, and a copy of the ledger as it starts.
struct Fixture {
    // The tables have no integer primary key, so SQLite numbers their rows itself from 1: the two
    // AKZGIO rows get rowids 1 and 2, the AKZLST row gets 1. The expected texts of the tests
    // depend on these numbers.
    Fixture()
    {
        dm.csq.open(ledger.databasePath());
        for (const char* sql : {"create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer,"
                                " ZG Integer, TYO nchar(60))",
                                "create table AKZLST (KID Integer unique, KNAM nchar(40))",
                                "create table lksz (KID Integer, ZG Integer)",
                                "create table AKZDTY (CNT Integer)", "create table AAATBN (TBN nchar(20))",
                                "create table AAATST (TBN nchar(20))",
                                "insert into AKZGIO values (1, '2023/01/01', NULL, 100, 0, 'a')",
                                "insert into AKZGIO values (2, '2023/01/02', 30, NULL, 0, 'b')",
                                "insert into AKZLST values (1, 'old')"})
            dm.csq.exec(QString::fromLatin1(sql));
        // Taken once the first rows are in and before the write under test, because Write::Restore
        // puts this copy back. The listener is connected after it, so the setup does not land in
        // told.
        dm.backups.copyBefore(CopyReason::CsvImport, progress);
        QObject::connect(&dm, &Tdm::changed, &dm, [this](const TableChange& change) {
            told.push_back({change, dm.csq.inTransaction(), rowsOf(change.table)});
        });
    }

    QStringList rowsOf(const QString& table)
    {
        return fixture::literalRows(dm.csq.handle(), QStringLiteral("select * from %1 order by rowid").arg(table));
    }

    void write(Write how)
    {
        const TableStructure accounts{QStringLiteral("AKZLST"), {{QStringLiteral("KID"), QStringLiteral("Integer")},
                                                                 {QStringLiteral("KNAM"), QStringLiteral("nchar"), true, 40}}};
        switch (how) {
        case Write::Insert:
            dm.csq.exec(QStringLiteral("insert into AKZGIO values (3, '2023/01/03', NULL, 5, 0, 'c')"));
            return;
        case Write::Update:
            dm.csq.exec(QStringLiteral("update AKZGIO set TYO = 'x' where CNT = 2"));
            return;
        case Write::Delete:
            dm.csq.exec(QStringLiteral("delete from AKZGIO where CNT = 1"));
            return;
        // One statement adds the rows 3 to 100, 98 in all, which is more than a change lists by
        // rowid.
        case Write::ManyRows:
            dm.csq.exec(QStringLiteral("with recursive n(i) as (select 3 union all select i + 1 from n where i < 100) "
                                       "insert into AKZGIO (CNT, TYO) select i, 'r' || i from n"));
            return;
        // Changes two tables in one commit; the update without a where clause writes rowids 1 and
        // 2.
        case Write::Transaction: {
            Transaction transaction(dm.csq);
            dm.csq.exec(QStringLiteral("update AKZGIO set TYO = 'x'"));
            dm.csq.exec(QStringLiteral("insert into lksz values (1, 70)"));
            transaction.commit();
            return;
        }
        // Row 3 comes and goes within the commit. Its table then counts as other and not as added,
        // with rowid 3 still listed, while AKZLST, which only gained a row, stays added.
        case Write::AddedAndDeleted: {
            Transaction transaction(dm.csq);
            dm.csq.exec(QStringLiteral("insert into AKZGIO values (3, '2023/01/03', NULL, 5, 0, 'c')"));
            dm.csq.exec(QStringLiteral("insert into AKZLST values (2, 'new')"));
            dm.csq.exec(QStringLiteral("delete from AKZGIO where CNT = 3"));
            transaction.commit();
            return;
        }
        case Write::GridInsert:
            RowWriter(dm.csq, accounts).insert({integer(2), text(QStringLiteral("new"))});
            return;
        case Write::GridUpdate:
            RowWriter(dm.csq, accounts).update(1, {integer(1), text(QStringLiteral("old"))},
                                               {integer(1), text(QStringLiteral("new"))});
            return;
        case Write::GridDelete:
            RowWriter(dm.csq, accounts).remove(1, {integer(1), text(QStringLiteral("old"))});
            return;
        case Write::Recalculation:
            Balances::recalculate(dm.csq, {QStringLiteral("AKZGIO"), std::nullopt, QStringLiteral("SG"), QStringLiteral("NG")},
                                  progress);
            return;
        // The delete makes the ledger differ from the copy. Clearing told afterwards drops any
        // notice of that delete, so the list holds just what the restore tells.
        case Write::Restore:
            dm.csq.exec(QStringLiteral("delete from AKZLST"));
            told.clear();
            dm.finishReads();
            dm.backups.restore(dm.backups.copies().front(), progress);
            return;
        }
    }

    // Members are destroyed in reverse order, so dm goes before the ledger whose path it has open.
    TestLedger ledger{TestLedger::Start::Empty};
    Tdm dm;
    SilentProgress progress;
    std::vector<Told> told;
};

// mavoErrorOf answers with this fixed text when no MavoError was thrown, so any other answer means
// the write was refused.
template<typename F>
bool refused(F&& write)
{
    return fixture::mavoErrorOf(write) != u"<no MavoError>";
}

QStringList tablesOf(const std::vector<Told>& told)
{
    QStringList tables;
    for (const Told& each : told)
        tables << each.change.table;
    return tables;
}

// Sorted, so the order in which tables are told does not matter, but not made unique: a table told
// twice shows up twice and fails the comparison.
QStringList describedAll(const std::vector<Told>& told)
{
    QStringList changes;
    for (const Told& each : told)
        changes << described(each.change);
    changes.sort();
    return changes;
}

}

// QTest columns hold these enums as QVariant values, which needs them declared as metatypes at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Undone)

// The data module tells each table a commit changed, once, with the kind of
// change and the rows written, once the commit is complete, and nothing of
// what was rolled back.
class TestChanges : public QObject {
    Q_OBJECT

private slots:
    void eachCommitTellsItsTables_data();
    void eachCommitTellsItsTables();
    void undoneWritesTellNothing_data();
    void undoneWritesTellNothing();
};

// The expected lists have to be written in sorted order, since describedAll sorts what was told.
void TestChanges::eachCommitTellsItsTables_data()
{
    QTest::addColumn<Write>("how");
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("insert") << Write::Insert << QStringList{"AKZGIO added 3"};
    QTest::newRow("update") << Write::Update << QStringList{"AKZGIO other 2"};
    QTest::newRow("delete") << Write::Delete << QStringList{"AKZGIO other 1"};
    // Too many to list: whoever keeps the table's rows reads them again.
    QTest::newRow("many rows added") << Write::ManyRows << QStringList{"AKZGIO added"};
    QTest::newRow("transaction, a table named in lower case")
        << Write::Transaction << QStringList{"AKZGIO other 1 2", "LKSZ added 1"};
    QTest::newRow("transaction adding and deleting")
        << Write::AddedAndDeleted << QStringList{"AKZGIO other 3", "AKZLST added 2"};
    QTest::newRow("grid row added") << Write::GridInsert << QStringList{"AKZLST added 2"};
    QTest::newRow("grid row changed") << Write::GridUpdate << QStringList{"AKZLST other 1"};
    QTest::newRow("grid row deleted") << Write::GridDelete << QStringList{"AKZLST other 1"};
    QTest::newRow("recalculation") << Write::Recalculation << QStringList{"AKZGIO other 1 2"};
    // The backup API writes pages, not rows: every table counts as changed
    // whole.
    QTest::newRow("copy put back") << Write::Restore
                                    << QStringList{"AAATBN other", "AAATST other", "AKZDTY other", "AKZGIO other",
                                                   "AKZLST other", "LKSZ other"};
}

void TestChanges::eachCommitTellsItsTables()
{
    QFETCH(Write, how);
    QFETCH(QStringList, changes);
    Fixture f;
    f.write(how);
    QCOMPARE(describedAll(f.told), changes);
    // Each is told once the commit is complete: whoever is told reads the
    // rows as they are now stored.
    for (const Told& each : f.told) {
        QVERIFY2(!each.inTransaction, qPrintable(each.change.table));
        QCOMPARE(each.rows, f.rowsOf(each.change.table));
    }
    // A plain read changes no table, so the emptied list must stay empty.
    f.told.clear();
    f.dm.csq.exec(QStringLiteral("select count(*) from AKZGIO"));
    QCOMPARE(tablesOf(f.told), QStringList());
}

void TestChanges::undoneWritesTellNothing_data()
{
    QTest::addColumn<Undone>("how");
    QTest::newRow("transaction rolled back") << Undone::RolledBack;
    QTest::newRow("statement refused part-way") << Undone::RowRefused;
    // The commit the file check turns into a rollback.
    QTest::newRow("ledger moved away") << Undone::LedgerMovedAway;
    QTest::newRow("table emptied, rolled back") << Undone::NotedThenRolledBack;
}

void TestChanges::undoneWritesTellNothing()
{
    QFETCH(Undone, how);
    Fixture f;
    const QString path = f.ledger.databasePath();
    switch (how) {
    // The transaction is not committed; leaving the block destroys it, so the rollback is done
    // before the checks after the switch.
    case Undone::RolledBack: {
        Transaction transaction(f.dm.csq);
        f.dm.csq.exec(QStringLiteral("insert into AKZGIO values (3, '2023/01/03', NULL, 5, 0, 'c')"));
        break;
    }
    // KID is unique and 1 is taken, so the row (5, 'a') goes in before the second one is refused,
    // and SQLite then undoes the whole statement.
    case Undone::RowRefused:
        QVERIFY(refused([&] { f.dm.csq.exec(QStringLiteral("insert into AKZLST values (5, 'a'), (1, 'twice')")); }));
        break;
    case Undone::LedgerMovedAway:
        // The file is renamed under the open connection, so it is the commit that gets refused.
        // The name is put back afterwards, so that the insert at the end can commit.
        QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
        QVERIFY(refused([&] { f.write(Write::Transaction); }));
        QVERIFY(QFile::rename(path + QStringLiteral(".moved"), path));
        break;
    // SQLite can empty a whole table without reporting its rows one by one. noteChanged names the
    // table by hand, and the rollback has to drop that note as well.
    case Undone::NotedThenRolledBack: {
        Transaction transaction(f.dm.csq);
        f.dm.csq.exec(QStringLiteral("delete from AKZLST"));
        f.dm.csq.noteChanged(QStringLiteral("AKZLST"));
        break;
    }
    }
    QCOMPARE(tablesOf(f.told), QStringList());
    // Nothing of it is carried on into the next commit either.
    f.dm.csq.exec(QStringLiteral("insert into lksz values (2, 5)"));
    // AKZGIO or AKZLST in this list would be left over from the undone write.
    QCOMPARE(tablesOf(f.told), QStringList{"LKSZ"});
}

QTEST_GUILESS_MAIN(TestChanges)
#include "tst_changes.moc"
