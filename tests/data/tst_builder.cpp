/*
 * Drives Builder over a small hand-written catalogue and compares the SQL text it makes, and what
 * the engine holds after running it, with the expected result. One style of build works through
 * shared fields: a test sets stnm, swh and the sa slots from 11 up, calls ucSql, reads sqw and may
 * run it with uexSql. The other style takes the table name, a list of values and a tail as
 * arguments and returns a BuiltStatement that carries its values separately. Later tests hold the
 * two styles against each other. Apart from the round trip, each test makes its own Fixture, so no
 * state passes between data rows.
 */
#include <QtTest>

#include "Builder.h"
#include "DataModule.h"
#include "DataFixture.h"
#include "Error.h"
#include "Schema.h"
#include "TestLedger.h"

namespace {

// The cash book exactly as the worked example describes it (id 3), a table
// with one column per formatting case, and two tables at and past the width
// limit. Rows are stored out of CNT order and interleaved with another
// table's rows, so only CNT and TBID can decide what a build sees. There is
// deliberately no LKSZ.
const char* const catalogue = R"(
create table AAATBN (CNT Integer, BID Integer, TBID Integer, SKB nchar(4), TNAM nchar(14), TYO nchar(40));
create table AAATST (CNT Integer, BID Integer, TBID Integer, CID Integer, CNAM nchar(14), KT nchar(10),
                     LN Integer, DPW Integer);
insert into AAATBN (CNT, BID, TBID, SKB, TNAM, TYO) values
  (1, 1, 3, 'KZ', 'AKZGIO', '現金出納表'),
  (2, 1, 7, 'KZ', 'FMT', ''),
  (3, 1, 50, 'KZ', 'W50', ''),
  (4, 1, 51, 'KZ', 'W51', '');
insert into AAATST (CNT, BID, TBID, CID, CNAM, KT, LN, DPW) values
  (6, 1, 3, 6, 'TYO', 'nchar',   40,   30),
  (1, 1, 7, 1, 'N',   'Integer', NULL,  4),
  (3, 1, 3, 3, 'SG',  'Integer', NULL, 10),
  (1, 1, 3, 1, 'CNT', 'Integer', NULL,  6),
  (5, 1, 3, 5, 'ZG',  'Integer', NULL, 11),
  (2, 1, 3, 2, 'DT',  'nchar',   10,   10),
  (4, 1, 3, 4, 'NG',  'Integer', NULL, 10),
  (2, 1, 7, 2, 'C',   'nchar',   5,     5),
  (3, 1, 7, 3, 'V',   'varchar', 3,     3),
  (4, 1, 7, 4, 'D',   'nchar',   10,   10),
  (5, 1, 7, 5, 'Z',   'nchar',   0,     5),
  (6, 1, 7, 6, 'U',   'nchar',   NULL,  5),
  (7, 1, 7, 7, 'UP',  'NCHAR',   10,   10);
)";

// Gives one insert that describes a table of Integer columns C1, C2 and so on. For table 50 and n
// = 2 the row reads (2, 1, 50, 2, 'C2', 'Integer', NULL, 4), since %1 is replaced wherever it
// stands. columns must be at least 1, or the values list is empty and the statement does not
// parse.
QString wideColumns(int tableId, int columns)
{
    QStringList rows;
    for (int n = 1; n <= columns; ++n)
        rows << QStringLiteral("(%1, 1, %2, %1, 'C%1', 'Integer', NULL, 4)").arg(n).arg(tableId);
    return QStringLiteral("insert into AAATST (CNT, BID, TBID, CID, CNAM, KT, LN, DPW) values %1;")
        .arg(rows.join(u','));
}

// A connected data module and builder over the catalogue above.
struct Fixture {
    // The order of the members matters. The builder takes its sources from dm and its callback
    // appends to informed, so both must be constructed before b, and the ledger comes first so
    // that it is destroyed last. The callback captures this, so a Fixture must stay where it was
    // made and not be copied or moved.
    TestLedger ledger{TestLedger::Start::Empty};
    Tdm dm;
    QStringList informed;
    Builder b{dm.builderSources(), [this](const QString& text) { informed << text; }};

    Fixture()
    {
        // The catalogue is written to the database file by path before dm.csq opens that file, so
        // the connection finds its tables from the start. The two wide tables are generated and
        // appended to the same script.
        fixture::execFile(ledger.databasePath(),
                          QString::fromUtf8(catalogue) + wideColumns(50, 50) + wideColumns(51, 51));
        dm.csq.open(ledger.databasePath());
        b.stdb = QStringLiteral("csq");
    }

    // Makes the real table from its catalogue rows, which the fixture itself does not do. It
    // overwrites stnm and the built statement, so a test sets its own fields after this call and
    // not before.
    bool create(const QString& table)
    {
        b.stnm = table;
        b.ucSql(SqlKind::CreateTable);
        return b.uexSql();
    }

    // Each row comes back as one string of SQL literals joined by commas, so 1 and '1' stay
    // distinct. The select has no order by; callers compare small tables that are read in the
    // order the rows went in.
    QStringList rows(const QString& table) const
    {
        return fixture::literalRows(dm.csq.handle(), QStringLiteral("select * from ") + table);
    }
};

// These texts are compared character by character, so the leading blank, the double blank before
// where and the trailing blank belong to the expected result.
const QString akzgioLookup = QStringLiteral(" select * from AAATBN  where TNAM = 'AKZGIO' ");
const QString akzgioStructure = QStringLiteral(" select * from AAATST  where TBID = 3 order by CNT ");

}

class TestBuilder : public QObject {
    Q_OBJECT

private slots:
    void workedExample_data();
    void workedExample();
    void formatsOneValue_data();
    void formatsOneValue();
    void rejectsNonDecimal_data();
    void rejectsNonDecimal();
    void missingTableName_data();
    void missingTableName();
    void widthLimit_data();
    void widthLimit();
    void roundTrip_data();
    void roundTrip();
    void valuesStoreWhatLiteralsStore_data();
    void valuesStoreWhatLiteralsStore();
    void valuesRefuseWhatLiteralsRefuse_data();
    void valuesRefuseWhatLiteralsRefuse();
    void valuesLeaveTheSharedCursors();
    void selectWithValuesReadsByKey();
};

void TestBuilder::workedExample_data()
{
    // The kinds go in as bare numbers here: 1 builds a select, 2 an insert, 3 an update and 6 a
    // create table.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("swh");
    QTest::addColumn<QString>("expected");

    // The tail is joined directly to the table name, so it has to bring its own leading blank. Its
    // trailing blank survives in the result as well.
    QTest::newRow("select ordered") << 1 << QStringLiteral(" order by CNT ")
                                    << QStringLiteral(" select CNT, DT, SG, NG, ZG, TYO from AKZGIO order by CNT ");
    QTest::newRow("select without tail") << 1 << QString()
                                         << QStringLiteral(" select CNT, DT, SG, NG, ZG, TYO from AKZGIO");
    // Numbers stand bare, the empty fourth value becomes NULL, and the quote in the text is
    // doubled.
    QTest::newRow("insert") << 2 << QString()
                            << QStringLiteral(" insert into AKZGIO ( CNT, DT, SG, NG, ZG, TYO ) values "
                                              "( 5, '2023/01/15', 1200, NULL, 8800, 'it''s lunch' ) ");
    QTest::newRow("update") << 3 << QStringLiteral(" where CNT = 5")
                            << QStringLiteral(" update AKZGIO set CNT = 5, DT = '2023/01/15', SG = 1200, "
                                              "NG = NULL, ZG = 8800, TYO = 'it''s lunch' where CNT = 5");
    // The lengths come from LN and not from DPW: TYO has LN 40 and DPW 30, and the text must say
    // nchar (40). Integer columns have a NULL LN and get no length.
    QTest::newRow("create") << 6 << QString()
                            << QStringLiteral(" create table if not exists AKZGIO( CNT Integer,  DT nchar (10) ,  "
                                              "SG Integer,  NG Integer,  ZG Integer,  TYO nchar (40) ) ");
}

void TestBuilder::workedExample()
{
    QFETCH(int, kind);
    QFETCH(QString, swh);
    QFETCH(QString, expected);
    Fixture f;
    f.b.stnm = QStringLiteral("AKZGIO");
    f.b.swh = swh;
    // One value for each column in CNT order: slot 11 holds CNT, slot 12 DT, and so on to slot 16
    // for TYO. The builder is not told the names, so the position alone ties a value to its
    // column.
    const QStringList values{"5", "2023/01/15", "1200", "", "8800", "it's lunch"};
    for (int n = 0; n < values.size(); ++n)
        f.b.sa[11 + n] = values[n];

    // Started after the fixture is set up, so that only statements sent by the build itself are
    // recorded.
    fixture::StatementTrace trace(f.dm.csq.handle());
    f.b.ucSql(kind);

    QCOMPARE(f.b.sqw, expected);
    // The catalogue is read afresh by exactly these two texts; besides them
    // the engine is asked only for the table's own columns, to check the
    // structure rows against them.
    const QStringList catalogueReads = trace.statements().filter(QRegularExpression(QStringLiteral("AAAT(BN|ST)")));
    QCOMPARE(catalogueReads, QStringList({akzgioLookup, akzgioStructure}));
    for (const QString& other : trace.statements()) {
        if (!catalogueReads.contains(other))
            QVERIFY2(other.contains(u"table_info"), qPrintable(other));
    }
    // The shared cursors keep the texts of the two lookups. The table lookup must be closed again,
    // the structure rows must have been read to the end, and stid must hold the TBID that was
    // found, 3 for AKZGIO.
    QCOMPARE(f.dm.qw.sql(), akzgioLookup);
    QCOMPARE(f.dm.qst.sql(), akzgioStructure);
    QVERIFY(!f.dm.qw.isOpen());
    QVERIFY(f.dm.qst.eof());
    QCOMPARE(f.b.stid, QStringLiteral("3"));
    QVERIFY(f.informed.isEmpty());
}

void TestBuilder::formatsOneValue_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // An empty value becomes NULL whatever the type or length of its column, while a text that is
    // cut down to nothing becomes the empty literal '' (the rows with length 0 and length NULL
    // below).
    QTest::newRow("empty numeric") << "N" << "" << "NULL";
    QTest::newRow("empty character") << "C" << "" << "NULL";
    QTest::newRow("empty with length 0") << "Z" << "" << "NULL";
    QTest::newRow("negative") << "N" << "-300" << "-300";
    QTest::newRow("leading zeros") << "N" << "007" << "007";
    // The type name is compared with its case: lower-case nchar is quoted and cut, NCHAR is
    // treated as a number.
    QTest::newRow("upper-case NCHAR is numeric") << "UP" << "12" << "12";
    QTest::newRow("quote doubled") << "D" << "it's" << "'it''s'";
    QTest::newRow("only quotes") << "D" << "''" << "''''''";
    // Cutting to five characters first turns ab'cdef into ab'cd, and doubling then gives 'ab''cd'.
    // In the other order the doubled quote would use up a place, and a cut could fall between its
    // two halves and leave the literal open.
    QTest::newRow("cut before doubling") << "C" << "ab'cdef" << "'ab''cd'";
    QTest::newRow("quote at the cut") << "C" << "abcd'ef" << "'abcd'''";
    QTest::newRow("japanese cut by characters") << "C" << "あいうえおかき" << "'あいうえお'";
    QTest::newRow("varchar cut") << "V" << "abcdef" << "'abc'";
    // Characters outside the BMP count as one and are never split in two.
    QTest::newRow("emoji at the cut") << "C" << "abcd😀ef" << "'abcd😀'";
    // Six characters, but twelve UTF-16 units. Five characters must remain, so a cut that counted
    // QString units would keep too little and split a pair.
    QTest::newRow("emoji only") << "C" << "😀𠮷😀𠮷😀𠮷" << "'😀𠮷😀𠮷😀'";
    // The length of 10 is just that of the date, so the weekday falls away through the ordinary
    // cut.
    QTest::newRow("date with weekday") << "D" << "2023/01/15 (Sun)" << "'2023/01/15'";
    QTest::newRow("exactly the length") << "C" << "abcde" << "'abcde'";
    QTest::newRow("length 0") << "Z" << "abc" << "''";
    QTest::newRow("length NULL") << "U" << "abc" << "''";
    QTest::newRow("SQL in text") << "D" << "a';--" << "'a'';--'";
}

void TestBuilder::formatsOneValue()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    Fixture f;
    f.b.stnm = QStringLiteral("FMT");
    // Kind FormatSlot9 formats sa[9] in place by the structure row on which qst stands. So the
    // structure rows have to be opened first and the cursor moved to the wanted column before
    // ucSql is called.
    QVERIFY(f.b.uqTst(StructureLookup::Rows));
    QVERIFY(f.dm.qst.locate(QStringLiteral("CNAM"), column));

    f.b.sa[9] = value;
    f.b.ucSql(SqlKind::FormatSlot9);

    QCOMPARE(f.b.sa[9], expected);
}

void TestBuilder::rejectsNonDecimal_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("value");

    // Slots count from 11 in CNT order, so N, the first column of FMT, is slot 11 and UP, the
    // seventh, is slot 17.
    const int n = 11;
    const int upperNchar = 17;
    QTest::newRow("thousands separator") << n << "1,200";
    QTest::newRow("trailing letter") << n << "12a";
    QTest::newRow("leading blank") << n << " 5";
    QTest::newRow("trailing blank") << n << "5 ";
    QTest::newRow("plus sign") << n << "+3";
    QTest::newRow("fraction") << n << "1.5";
    QTest::newRow("full-width digits") << n << "１２";
    QTest::newRow("minus alone") << n << "-";
    QTest::newRow("text in upper-case NCHAR") << upperNchar << "abc";
}

// A rejected number must keep the whole row out, for an insert and an update
// alike, without a statement reaching the engine.
void TestBuilder::rejectsNonDecimal()
{
    QFETCH(int, slot);
    QFETCH(QString, value);
    Fixture f;
    QVERIFY(f.create(QStringLiteral("FMT")));
    fixture::execAll(f.dm.csq.handle(), QStringLiteral("insert into FMT (N, C) values (1, 'keep')"));
    const QStringList before = f.rows(QStringLiteral("FMT"));

    // The slots are emptied for each kind and then filled with a row that would be accepted, so
    // the one bad value is the only cause of a refusal. For slot 11 it replaces the 2; for slot 17
    // the good values of N and C stay beside it.
    for (int kind : {2, 3}) {
        f.b.sa.clear();
        f.b.sa[11] = QStringLiteral("2");
        f.b.sa[12] = QStringLiteral("new");
        f.b.sa[slot] = value;
        f.b.stnm = QStringLiteral("FMT");
        f.b.swh = QStringLiteral(" where N = 1");
        // A leftover text makes the check below meaningful: sqw is empty afterwards only if the
        // refused build cleared it.
        f.b.sqw = QStringLiteral("stale");
        f.b.ucSql(kind);
        QVERIFY2(f.b.sqw.isEmpty(), qPrintable(f.b.sqw));

        // The trace starts after the build, because building reads the catalogue through the same
        // connection. What is checked is that running the empty statement sends nothing.
        fixture::StatementTrace trace(f.dm.csq.handle());
        QVERIFY(!f.b.uexSql());
        QCOMPARE(trace.statements(), QStringList());
    }
    QCOMPARE(f.rows(QStringLiteral("FMT")), before);
}

void TestBuilder::missingTableName_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("afterLookup");

    // Each kind is tried twice, once with stid as a new builder has it and once with stid left
    // over from AKZGIO.
    for (int kind : {1, 2, 3, 6}) {
        QTest::addRow("kind %d, first lookup", kind) << kind << false;
        QTest::addRow("kind %d, after a lookup", kind) << kind << true;
    }
}

// stid still names the last table found, so a build that went on would use
// that table's structure rows; it must stop with nothing to run instead.
void TestBuilder::missingTableName()
{
    QFETCH(int, kind);
    QFETCH(bool, afterLookup);
    Fixture f;
    f.b.sa[11] = QStringLiteral("1");
    if (afterLookup) {
        f.b.stnm = QStringLiteral("AKZGIO");
        f.b.ucSql(SqlKind::Select);
        QVERIFY(!f.b.sqw.isEmpty());
    }
    // Taken after the optional first build, so it is either the starting value or the 3 of AKZGIO.
    // The failed lookup must leave it alone.
    const QString stid = f.b.stid;

    f.b.stnm = QStringLiteral("LKSZ");
    f.b.swh = QStringLiteral(" where CNT = 1");
    f.b.sqw = QStringLiteral("stale");
    fixture::StatementTrace trace(f.dm.csq.handle());
    f.b.ucSql(kind);

    // The message must come exactly once, and the trace must hold the table lookup alone, which
    // shows that the build stopped before it asked for structure rows.
    QCOMPARE(f.informed, QStringList{QStringLiteral("LKSZ ﾃｰﾌﾞﾙ名が見つかりません")});
    QCOMPARE(f.b.sqw, QString());
    QCOMPARE(f.b.stid, stid);
    QCOMPARE(trace.statements(), QStringList{QStringLiteral(" select * from AAATBN  where TNAM = 'LKSZ' ")});
    QVERIFY(!f.b.uexSql());
    // A caller that ignores the message and hands the empty text to a cursor must get an exception
    // on opening, not something that looks like an empty result.
    f.dm.qzs.setSql(f.b.sqw);
    QVERIFY_THROWS_EXCEPTION(MavoError, f.dm.qzs.open());
}

void TestBuilder::widthLimit_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("kind");

    // 50 columns is the widest table an insert or update accepts, and 51 the first width refused,
    // so the rows stand on both sides of the limit.
    QTest::newRow("50 columns insert") << 50 << 2;
    QTest::newRow("50 columns update") << 50 << 3;
    QTest::newRow("51 columns insert") << 51 << 2;
    QTest::newRow("51 columns update") << 51 << 3;
}

void TestBuilder::widthLimit()
{
    QFETCH(int, columns);
    QFETCH(int, kind);
    Fixture f;
    const QString table = QStringLiteral("W%1").arg(columns);
    // Creating the table must succeed even with 51 columns: the limit applies to builds that take
    // values from the slots.
    QVERIFY(f.create(table));
    fixture::execAll(f.dm.csq.handle(), QStringLiteral("insert into %1 (C1) values (1)").arg(table));
    const QStringList before = f.rows(table);

    QStringList written;
    // Fills slots 11 to 60: C1 gets 101 and C50 gets 150. The 51-column table gets the same fifty
    // values, so its last column has none.
    for (int n = 1; n <= 50; ++n) {
        f.b.sa[10 + n] = QString::number(100 + n);
        written << QString::number(100 + n);
    }
    f.b.stnm = table;
    f.b.swh = QStringLiteral(" where C1 = 1");
    f.b.sqw = QStringLiteral("stale");

    if (columns > 50) {
        // Too many columns is an exception and not a message through the callback. Although ucSql
        // is left by a throw, the stale text must already be gone, so that nothing old can be run
        // afterwards.
        QVERIFY_THROWS_EXCEPTION(MavoError, f.b.ucSql(kind));
        QCOMPARE(f.b.sqw, QString());
        QVERIFY(!f.b.uexSql());
        QCOMPARE(f.rows(table), before);
        return;
    }
    f.b.ucSql(kind);
    QVERIFY(f.b.uexSql());
    // An insert leaves the old row in place and adds the new one behind it; an update replaces the
    // only row. Comparing whole rows also shows that none of the fifty values slipped into a
    // neighbouring column.
    const QStringList expected = kind == 2 ? QStringList{before.first(), written.join(u',')}
                                           : QStringList{written.join(u',')};
    QCOMPARE(f.rows(table), expected);
}

void TestBuilder::roundTrip_data()
{
    QTest::addColumn<QString>("description");

    QTest::newRow("quote") << "it's";
    QTest::newRow("percent") << "100%";
    QTest::newRow("underscore") << "a_b";
    QTest::newRow("comment start") << "--x";
    QTest::newRow("semicolon") << "a;b";
    QTest::newRow("injection") << "'); drop table AKZGIO; --";
    QTest::newRow("doubled quotes") << "''";
    QTest::newRow("japanese") << "昼食 (外食)";
}

// Typed text goes in through an insert and comes back through a select as
// typed, and can never become statement text of its own.
void TestBuilder::roundTrip()
{
    QFETCH(QString, description);
    TestLedger ledger;
    Tdm dm;
    // QFAIL marks the test as failed but returns only from the lambda, so the build that sent the
    // message still runs on.
    Builder b(dm.builderSources(), [](const QString& text) { QFAIL(qPrintable(text)); });
    Schema(dm, b, {}).uqCdb();
    // Compared again at the end: had a description become statement text, as the drop table row
    // tries, the list of tables would differ.
    const QStringList tables = fixture::tableNames(dm.csq.handle());

    b.stnm = QStringLiteral("AKZGIO");
    const QStringList values{"2", "2023/01/15", "-300", "", "-290", description};
    for (int n = 0; n < values.size(); ++n)
        b.sa[11 + n] = values[n];
    b.ucSql(SqlKind::Insert);
    QVERIFY2(b.uexSql(), qPrintable(b.lastError()));

    // The table name and the tail are set anew for the select, since the same fields serve each
    // build.
    b.stnm = QStringLiteral("AKZGIO");
    b.swh = QStringLiteral(" where CNT = 2");
    b.ucSql(SqlKind::Select);
    dm.qgg.close();
    dm.qgg.setSql(b.sqw);
    dm.qgg.open();
    QCOMPARE(dm.qgg.recordCount(), 1);
    QCOMPARE(dm.qgg.field(QStringLiteral("TYO")).asString(), description);
    QCOMPARE(dm.qgg.field(QStringLiteral("SG")).asInteger(), -300);
    QVERIFY(dm.qgg.field(QStringLiteral("NG")).isNull());
    QCOMPARE(fixture::literalRows(dm.csq.handle(), QStringLiteral("select typeof(SG) from AKZGIO where CNT = 2")),
             QStringList{QStringLiteral("'integer'")});
    QCOMPARE(fixture::tableNames(dm.csq.handle()), tables);
}

void TestBuilder::valuesStoreWhatLiteralsStore_data()
{
    QTest::addColumn<QStringList>("row");

    // N Integer, C nchar(5), V varchar(3), D nchar(10), Z nchar(0), U nchar
    // without a length, UP NCHAR(10), which is numeric.
    QTest::newRow("plain") << QStringList{"12", "abc", "de", "2023/01/15", "z", "u", "7"};
    QTest::newRow("empty is NULL") << QStringList{"", "", "", "", "", "", ""};
    QTest::newRow("missing columns are NULL") << QStringList{"5", "abc"};
    // The literal 007 is read by the engine as the number 7, so the value build may not hand over
    // the digits as typed: a text column would keep the zeros and the two rows would differ.
    QTest::newRow("negative and leading zeros") << QStringList{"-300", "x", "y", "z", "", "", "007"};
    QTest::newRow("minus zero") << QStringList{"-0", "", "", "", "", "", "-00"};
    // An integer literal too large for 64 bits is read by the engine as a floating-point number,
    // so the value build has to arrive at the same real value and neither wrap round nor refuse.
    QTest::newRow("beyond 64 bits") << QStringList{"99999999999999999999", "", "", "", "", "", "-99999999999999999999"};
    // The largest and the smallest signed 64-bit integers still have to be stored as exact
    // integers.
    QTest::newRow("64-bit ends") << QStringList{"9223372036854775807", "", "", "", "", "", "-9223372036854775808"};
    QTest::newRow("cut by characters") << QStringList{"1", "あいうえおかき", "abcdef", "2023/01/15 (Sun)", "abc", "abc", ""};
    QTest::newRow("surrogates at the cut") << QStringList{"1", "abcd😀ef", "😀𠮷😀𠮷", "", "", "", ""};
    QTest::newRow("quotes and SQL") << QStringList{"1", "it's", "''", "a';--", "", "", ""};
}

// A statement built with values stores each column exactly as the designed
// statement's literal does: the same value of the same type.
void TestBuilder::valuesStoreWhatLiteralsStore()
{
    QFETCH(QStringList, row);
    Fixture f;
    QVERIFY(f.create(QStringLiteral("FMT")));
    const QString fmt = QStringLiteral("FMT");
    // typeof stands beside each value so that a difference in storage type shows even where the
    // values look alike. Ordering by rowid puts the literal's row first and the bound one second.
    const QString typed = QStringLiteral(
        "select typeof(N), N, typeof(C), C, typeof(V), V, typeof(D), D, typeof(Z), Z, typeof(U), U, typeof(UP), UP "
        "from FMT order by rowid");

    // Needed for the short rows: slots beyond the end of the row must be empty, so that both
    // builds turn the missing columns into NULL.
    f.b.sa.clear();
    for (int n = 0; n < row.size(); ++n)
        f.b.sa[11 + n] = row[n];
    f.b.stnm = fmt;
    f.b.ucSql(SqlKind::Insert);
    QVERIFY2(f.b.uexSql(), qPrintable(f.b.lastError()));
    const BuiltStatement insert = f.b.insert(fmt, row);
    QVERIFY(!insert.isEmpty());
    QCOMPARE(run(f.dm.csq, insert), 1);
    const QStringList inserted = fixture::literalRows(f.dm.csq.handle(), typed);
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted[1], inserted[0]);

    // The tail brings its own placeholder and value, which have to follow those of the columns.
    // rowid 1 is the row written by the literal insert.
    const BuiltStatement update =
        f.b.update(fmt, row, {QStringLiteral(" where rowid = ?"), {integerValue(1)}});
    // Row 1 is spoilt first, because an update that did nothing would otherwise pass: the row
    // already held the expected values.
    fixture::execAll(f.dm.csq.handle(), QStringLiteral("update FMT set N = 1, C = 'old', UP = 2 where rowid = 1"));
    QCOMPARE(run(f.dm.csq, update), 1);
    const QStringList updated = fixture::literalRows(f.dm.csq.handle(), typed);
    QCOMPARE(updated, inserted);
}

void TestBuilder::valuesRefuseWhatLiteralsRefuse_data()
{
    // Here the column counts from 0 into the list of values, so 0 is N, 1 is C and 6 is UP, where
    // the slot style would use 11, 12 and 17.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");

    QTest::newRow("thousands separator") << 0 << "1,200";
    QTest::newRow("plus sign") << 0 << "+3";
    QTest::newRow("fraction") << 0 << "1.5";
    QTest::newRow("full-width digits") << 0 << "１２";
    QTest::newRow("minus alone") << 0 << "-";
    QTest::newRow("text in upper-case NCHAR") << 6 << "abc";
    // The text is put together from parts because a plain char literal would be taken only up to
    // the NUL, and the row would then test the harmless value ab.
    QTest::newRow("NUL in text") << 1 << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
}

void TestBuilder::valuesRefuseWhatLiteralsRefuse()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    Fixture f;
    QStringList row{"2", "new", "", "", "", "", ""};
    row[column] = value;

    // A refusal shows as an empty statement. The table FMT itself is not created here, as a build
    // needs only its catalogue rows.
    QVERIFY(f.b.insert(QStringLiteral("FMT"), row).isEmpty());
    QVERIFY(f.b.update(QStringLiteral("FMT"), row, {QStringLiteral(" where N = ?"), {integerValue(1)}}).isEmpty());
}

// The value builds read the catalogue by bound lookups of their own: the
// designed cursors and fields keep what they held, and a table the catalogue
// lacks is named once, as the designed build names it.
void TestBuilder::valuesLeaveTheSharedCursors()
{
    Fixture f;
    // Marker texts in both cursors and in sqw: a build that went through the shared fields would
    // replace them.
    f.dm.qw.setSql(QStringLiteral("select 1"));
    f.dm.qst.setSql(QStringLiteral("select 2"));
    f.b.sqw = QStringLiteral("kept");

    const BuiltStatement select =
        f.b.select(QStringLiteral("AKZGIO"), {QStringLiteral(" where TYO = ? order by CNT "), {textValue("x")}});

    // The placeholder stays in the text and its value travels beside it, so one value must come
    // back with the statement.
    QCOMPARE(select.text, QStringLiteral(" select CNT, DT, SG, NG, ZG, TYO from AKZGIO where TYO = ? order by CNT "));
    QCOMPARE(select.values.size(), std::size_t(1));
    QCOMPARE(f.dm.qw.sql(), QStringLiteral("select 1"));
    QCOMPARE(f.dm.qst.sql(), QStringLiteral("select 2"));
    QCOMPARE(f.b.sqw, QStringLiteral("kept"));
    QVERIFY(f.informed.isEmpty());

    QVERIFY(f.b.select(QStringLiteral("LKSZ")).isEmpty());
    QCOMPARE(f.informed, QStringList{QStringLiteral("LKSZ ﾃｰﾌﾞﾙ名が見つかりません")});
}

// A select with values is read by its key like any select the builder made:
// pages from either end, and the rows of one CNT read again after a write.
void TestBuilder::selectWithValuesReadsByKey()
{
    Fixture f;
    QVERIFY(f.create(QStringLiteral("AKZGIO")));
    QStringList rows;
    // Every third row contains %_ and the others do not, so 300 of the 900 rows match: CNT 3, 6
    // and so on up to 900.
    for (int n = 1; n <= 900; ++n)
        rows << QStringLiteral("(%1, '%2')").arg(n).arg(n % 3 == 0 ? QStringLiteral("50%_off") : QStringLiteral("50x-off"));
    fixture::execAll(f.dm.csq.handle(),
                     QStringLiteral("insert into AKZGIO (CNT, TYO) values %1").arg(rows.join(u',')));
    // The pattern that reaches the engine is %\%\_%, which finds a literal %_ anywhere in the
    // text. Without the escapes both signs would be wildcards and each row would match.
    const BuiltStatement select = f.b.select(
        QStringLiteral("AKZGIO"),
        {QStringLiteral(" where TYO like ? escape '\\' order by CNT "), {textValue(QStringLiteral("%\\%\\_%"))}});
    Cursor& c = f.dm.qgg;
    c.setStatement(select);
    c.open();
    QCOMPARE(c.field(QStringLiteral("CNT")).asString(), QStringLiteral("3"));
    // Jumps to the end and steps back over one match, from 900 to 897. The rows before that are
    // then fetched backwards until first can land on 3 again.
    c.last();
    QCOMPARE(c.field(QStringLiteral("CNT")).asString(), QStringLiteral("900"));
    c.prior();
    QCOMPARE(c.field(QStringLiteral("CNT")).asString(), QStringLiteral("897"));
    c.fetchBefore();
    c.fetchAll();
    c.first();
    QCOMPARE(c.field(QStringLiteral("CNT")).asString(), QStringLiteral("3"));

    // The new row is written past the cursor, directly on the connection, and also matches the
    // pattern. Reopening with the key 901 must find it while the bound pattern still applies.
    fixture::execAll(f.dm.csq.handle(), QStringLiteral("insert into AKZGIO (CNT, TYO) values (901, '50%_off')"));
    c.reopenLast(select, QStringLiteral("901"));
    QCOMPARE(c.field(QStringLiteral("CNT")).asString(), QStringLiteral("901"));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestBuilder)
#include "tst_builder.moc"
