/*
 * Drives Schema against ledger files on disk and checks which tables, seed rows and statements
 * result. uqCdb is the complete start-up, which also opens the database, while uqCtbl with
 * AllTables runs the table step alone on a connection already open. Fixture ties the data module,
 * the builder and the schema together and records hook calls and builder messages. A TestLedger
 * has to be constructed before the Fixture, because the data module works on the ledger in the
 * current folder.
 */
#include <QtTest>

#include "Builder.h"
#include "DataModule.h"
#include "DataFixture.h"
#include "Error.h"
#include "Schema.h"
#include "TestLedger.h"

namespace {

const QStringList dataTables{"AKZDTY", "AKZLST", "AKZGIO", "LKSZ"};

// Written as fixture::literalRows returns rows: values joined by commas, text in quotes, NULL
// spelled out. LKSZ has an empty list because it gets no seed row.
const QHash<QString, QStringList> seeds{
    {"AKZDTY", {"1,1,'2022/10/01',3,NULL,10,10,'繰越'"}},
    {"AKZLST", {"1,1,'普通','ゆうちょ(例)','058','1234567',NULL"}},
    {"AKZGIO", {"1,'2022/10/07',NULL,10,10,'繰越'"}},
    {"LKSZ", {}},
};

// A data module and builder over the ledger in the current folder, with the
// start-up routine and a hook that counts its calls.
struct Fixture {
    // Members are constructed in the order declared, and this order matters: the builder takes its
    // sources from dm, and schema takes both dm and b.
    Tdm dm;
    QStringList informed;
    Builder b{dm.builderSources(), [this](const QString& text) { informed << text; }};
    int hookCalls = 0;
    std::function<void()> onHook;
    // The lambda holds this, so a Fixture must stay where it was constructed. onHook is looked up
    // at call time, which lets a test set it after construction or leave it empty.
    Schema schema{dm, b, [this] {
                      ++hookCalls;
                      if (onHook)
                          onHook();
                  }};

    // Asked for anew on each call, since a test may close and reopen the connection, which
    // replaces the handle.
    sqlite3* db() const { return dm.csq.handle(); }
    QStringList rows(const QString& table) const
    {
        return fixture::literalRows(db(), QStringLiteral("select * from ") + table);
    }
};

}

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void createsAndSeeds_data();
    void createsAndSeeds();
    void ledgerHookRightAfterItsSeed();
    void reseedsOnlyEmptyTables_data();
    void reseedsOnlyEmptyTables();
    void filledTablesAreOnlyTested();
    void tableUnderOtherCase();
    void noDatabaseFile();
};

void TestSchema::createsAndSeeds_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("definition");

    // SQLite stores a definition in sqlite_master with a normalised "CREATE TABLE " in front and
    // without "if not exists", but keeps the text from the table name on. The spacing here
    // therefore has to match the generated statement exactly.
    QTest::newRow("AKZDTY") << "AKZDTY"
                            << "CREATE TABLE AKZDTY( CNT Integer,  KID Integer,  DT nchar (10) ,  KB Integer,  "
                               "HG Integer,  UG Integer,  ZG Integer,  TYO nchar (60) )";
    QTest::newRow("AKZLST") << "AKZLST"
                            << "CREATE TABLE AKZLST( KID Integer,  SD Integer,  SYU nchar (10) ,  "
                               "KNAM nchar (40) ,  TNO nchar (10) ,  KZNO nchar (20) ,  BKO nchar (60) )";
    QTest::newRow("AKZGIO") << "AKZGIO"
                            << "CREATE TABLE AKZGIO( CNT Integer,  DT nchar (10) ,  SG Integer,  NG Integer,  "
                               "ZG Integer,  TYO nchar (60) )";
    QTest::newRow("LKSZ") << "LKSZ"
                          << "CREATE TABLE LKSZ( SD Integer,  KID Integer,  KNAM nchar (40) ,  TDT nchar (10) ,  "
                             "ZG Integer,  TYO nchar (60) ,  SDT nchar (10) )";
}

void TestSchema::createsAndSeeds()
{
    QFETCH(QString, table);
    QFETCH(QString, definition);
    TestLedger ledger;
    Fixture f;

    f.schema.uqCdb();

    // Categories is created along with the four data tables, although it is not in dataTables.
    QCOMPARE(fixture::tableNames(f.db()),
             QStringList({"'AAATBN'", "'AAATST'", "'AKZDTY'", "'AKZGIO'", "'AKZLST'", "'Categories'", "'LKSZ'"}));
    QCOMPARE(fixture::literalRows(
                 f.db(), QStringLiteral("select sql from sqlite_master where type = 'table' and name = '%1'").arg(table)),
             QStringList{u'\'' + definition + u'\''});
    QCOMPARE(f.rows(table), seeds.value(table));
    QCOMPARE(f.b.stdb, QStringLiteral("csq"));
    QVERIFY(f.informed.isEmpty());
}

// The ledger page looks at the account list when the hook runs, so the hook
// must come after the ledger's seed and before the other tables exist.
void TestSchema::ledgerHookRightAfterItsSeed()
{
    TestLedger ledger;
    Fixture f;
    QStringList ledgerAtHook;
    QStringList tablesAtHook;
    // Captures by reference, so the two lists must outlive the uqCdb call. They keep the state at
    // the moment of the hook, which later steps would otherwise hide.
    f.onHook = [&] {
        ledgerAtHook = f.rows(QStringLiteral("AKZDTY"));
        tablesAtHook = fixture::tableNames(f.db());
    };

    f.schema.uqCdb();

    QCOMPARE(f.hookCalls, 1);
    QCOMPARE(ledgerAtHook, seeds.value(QStringLiteral("AKZDTY")));
    QCOMPARE(tablesAtHook, QStringList({"'AAATBN'", "'AAATST'", "'AKZDTY'"}));
}

void TestSchema::reseedsOnlyEmptyTables_data()
{
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<int>("hookCalls");

    // The second column is the number of hook calls expected from the second start. Only an
    // emptied AKZDTY leads to one, so "account list" and "cash book" expect 0 although their
    // tables are seeded again.
    QTest::newRow("none") << QStringList() << 0;
    QTest::newRow("ledger") << QStringList{"AKZDTY"} << 1;
    QTest::newRow("account list") << QStringList{"AKZLST"} << 0;
    QTest::newRow("cash book") << QStringList{"AKZGIO"} << 0;
    QTest::newRow("all") << dataTables << 1;
}

// A later start finds the tables in place: only an empty one gets its seed
// row again, and a table with rows is left exactly as it was.
void TestSchema::reseedsOnlyEmptyTables()
{
    QFETCH(QStringList, emptied);
    QFETCH(int, hookCalls);
    TestLedger ledger;
    Fixture f;
    f.schema.uqCdb();
    QHash<QString, QStringList> kept;
    for (const QString& table : dataTables) {
        // Adds a row of NULLs, so that a filled table differs from a freshly seeded one and LKSZ
        // has a row as well. For "ledger", AKZDTY is then emptied and must end with its seed
        // alone, while AKZLST must keep its seed plus the NULL row.
        fixture::execAll(f.db(), QStringLiteral("insert into %1 default values").arg(table));
        if (emptied.contains(table))
            fixture::execAll(f.db(), QStringLiteral("delete from %1").arg(table));
        kept[table] = f.rows(table);
    }
    // The first start has already seeded AKZDTY and called the hook once; only calls from the
    // second start should count.
    f.hookCalls = 0;

    f.schema.uqCdb();

    QCOMPARE(f.hookCalls, hookCalls);
    for (const QString& table : dataTables)
        QCOMPARE(f.rows(table), emptied.contains(table) ? seeds.value(table) : kept.value(table));
}

void TestSchema::filledTablesAreOnlyTested()
{
    TestLedger ledger;
    Fixture f;
    f.schema.uqCdb();
    // The other three tables have their seed rows, but LKSZ would still be empty and so not count
    // as filled.
    fixture::execAll(f.db(), QStringLiteral("insert into LKSZ (SD) values (1)"));
    f.dm.csq.close();
    f.dm.csq.open(ledger.databasePath());
    f.hookCalls = 0;

    QStringList statements;
    {
        // The inner block ends the trace before further queries run; the statements are copied out
        // first because they are needed after the trace is gone.
        fixture::StatementTrace trace(f.db());
        f.schema.uqCtbl(Schema::Step::AllTables);
        statements = trace.statements();
    }

    // Two statements per table, its existence test and a one-row read, then the two indexes and
    // the test for Categories. The comparison is exact, so order and spaces count, and a create or
    // insert for a filled table would fail it.
    QStringList expected;
    for (const QString& table : dataTables) {
        expected << QStringLiteral("select COUNT(*) as CNT from sqlite_master  where type = 'table' and name = '%1' ")
                        .arg(table)
                 << QStringLiteral(" select * from ") + table + QStringLiteral(" limit 1 ");
    }
    expected << QStringLiteral("create index if not exists AKZDTY_CNT on AKZDTY (CNT)")
             << QStringLiteral("create index if not exists AKZGIO_CNT on AKZGIO (CNT)")
             << QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = 'Categories'");
    QCOMPARE(statements, expected);
    QCOMPARE(f.hookCalls, 0);
}

// The existence test compares names exactly while the engine does not, so a
// table stored in lower case is "created" without effect and then read as is.
void TestSchema::tableUnderOtherCase()
{
    TestLedger ledger;
    // Has to be in the file before the table step runs, so that the step meets a table it did not
    // create.
    fixture::execFile(ledger.databasePath(),
                      QStringLiteral("create table akzgio (CNT Integer, DT nchar(10), SG Integer, NG Integer, "
                                     "ZG Integer, TYO nchar(60));"
                                     "insert into akzgio values (7, '2023/02/01', NULL, 5, 5, 'mine');"));
    Fixture f;
    f.dm.csq.open(ledger.databasePath());

    QStringList statements;
    {
        fixture::StatementTrace trace(f.db());
        f.schema.uqCtbl(Schema::Step::AllTables);
        statements = trace.statements();
    }

    QVERIFY(statements.contains(QStringLiteral(" create table if not exists AKZGIO( CNT Integer,  DT nchar (10) ,  "
                                               "SG Integer,  NG Integer,  ZG Integer,  TYO nchar (60) ) ")));
    // The lower-case name comes last because lower-case letters sort after capitals in byte order.
    // There is no second AKZGIO beside it.
    QCOMPARE(fixture::tableNames(f.db()),
             QStringList({"'AAATBN'", "'AAATST'", "'AKZDTY'", "'AKZLST'", "'Categories'", "'LKSZ'", "'akzgio'"}));
    // The one-row read finds this row through the other spelling, so no seed is added to it.
    QCOMPARE(f.rows(QStringLiteral("akzgio")), QStringList{"7,'2023/02/01',NULL,5,5,'mine'"});
    QCOMPARE(f.rows(QStringLiteral("AKZDTY")), seeds.value(QStringLiteral("AKZDTY")));
}

// Without a catalogue nothing can be created; every start says so the same
// way and leaves the empty file behind.
void TestSchema::noDatabaseFile()
{
    TestLedger ledger(TestLedger::Start::Empty);
    QVERIFY(!QFileInfo::exists(ledger.databasePath()));
    Fixture f;

    // The second round finds the empty file left by the first, so both a missing and an empty file
    // are covered with the same error expected.
    for (int start = 1; start <= 2; ++start) {
        QCOMPARE(fixture::mavoErrorOf([&] { f.schema.uqCdb(); }), QStringLiteral("no such table: AAATBN"));
        QVERIFY(QFileInfo::exists(ledger.databasePath()));
        QCOMPARE(fixture::tableNames(f.db()), QStringList());
    }
    QCOMPARE(f.hookCalls, 0);
    QVERIFY(f.informed.isEmpty());
    f.dm.csq.close();
    // SQLite gives a new database file its first page only when something is written, so size 0
    // shows that neither start wrote to it.
    QCOMPARE(QFileInfo(ledger.databasePath()).size(), 0);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
