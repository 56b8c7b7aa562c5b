/*
 * Exercises the read side of the data module's cursor against a real SQLite file: moving through a
 * result, reading fields as text and integer, finding a row by value, and running a single
 * statement with exec. Most tests build a Fixture, fill its table T through the raw handle and
 * open the cursor qw on a select with openOn. The expected values come from the data functions,
 * with the text in noError standing for a call that threw no MavoError.
 */
#include <QtTest>

#include "DataModule.h"
#include "DataFixture.h"
#include "Error.h"
#include "TestLedger.h"

namespace {

const QString noError = QStringLiteral("<no MavoError>");

// A ledger with a table of one numeric and one character column, as the
// catalogue declares them, so that values are stored with the affinities the
// data tables give them.
struct Fixture {
    TestLedger ledger;
    Tdm dm;

    Fixture()
    {
        dm.csq.open(ledger.databasePath());
        fixture::execAll(dm.csq.handle(), QStringLiteral("create table T (N Integer, C nchar(10), R Real)"));
    }

    void openOn(const QString& sql)
    {
        dm.qw.close();
        dm.qw.setSql(sql);
        dm.qw.open();
    }
};

}

class TestCursor : public QObject {
    Q_OBJECT

private slots:
    void navigationFlags();
    void fieldReads_data();
    void fieldReads();
    void textLengths_data();
    void textLengths();
    void navigation_data();
    void navigation();
    void locate();
    void execTakesOneStatement_data();
    void execTakesOneStatement();
};

// Uses the tables a default TestLedger brings, where AAATBN has four rows, AKZDTY first and LKSZ
// last by TBID. prior on the first row and next on the last leave the cursor where it is.
void TestCursor::navigationFlags()
{
    TestLedger ledger;
    Tdm dm;
    dm.csq.open(ledger.databasePath());
    dm.qw.setSql(QStringLiteral("select TNAM from AAATBN order by TBID"));
    dm.qw.open();
    QCOMPARE(dm.qw.recordCount(), 4);
    QVERIFY(dm.qw.bof());
    dm.qw.prior();
    QVERIFY(dm.qw.bof());
    QCOMPARE(dm.qw.field(QStringLiteral("TNAM")).asString(), QStringLiteral("AKZDTY"));
    dm.qw.last();
    QVERIFY(dm.qw.eof());
    dm.qw.next();
    QCOMPARE(dm.qw.field(QStringLiteral("TNAM")).asString(), QStringLiteral("LKSZ"));
}

// The stored column is SQL source pasted into the insert, so a text brings its own quotes. The
// affinity of the column then decides what is kept: '42' becomes the integer 42 in N, while '058'
// keeps its leading zero in C and still reads as the integer 58.
void TestCursor::fieldReads_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("null");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer");
    QTest::addColumn<QString>("error");

    QTest::newRow("NULL number") << "N" << "NULL" << true << "" << 0 << noError;
    QTest::newRow("NULL text") << "C" << "NULL" << true << "" << 0 << noError;
    QTest::newRow("leading zero") << "C" << "'058'" << false << "058" << 58 << noError;
    QTest::newRow("integer") << "N" << "1" << false << "1" << 1 << noError;
    QTest::newRow("digits into a number column") << "N" << "'42'" << false << "42" << 42 << noError;
    QTest::newRow("negative") << "N" << "-300" << false << "-300" << -300 << noError;
    QTest::newRow("largest") << "N" << "2147483647" << false << "2147483647" << 2147483647 << noError;
    // 2147483648 does not fit an int before the minus is applied, so the literal is made 64 bits
    // wide and narrowed afterwards.
    QTest::newRow("smallest") << "N" << "-2147483648" << false << "-2147483648" << int(-2147483648LL) << noError;
    QTest::newRow("not a number") << "C" << "'12a'" << false << "12a" << 0
                                  << QStringLiteral("'12a' は整数ではありません");
    QTest::newRow("empty text") << "C" << "''" << false << "" << 0 << QStringLiteral("'' は整数ではありません");
    // A text out of range is quoted in its message; a stored number out of range, as in the rows
    // further down, is reported without its digits.
    QTest::newRow("digits past 32 bits") << "C" << "'99999999999'" << false << "99999999999" << 0
                                         << QStringLiteral("'99999999999' は範囲外です(整数のオーバーフロー)");
    QTest::newRow("digits under 32 bits") << "C" << "'-2147483649'" << false << "-2147483649" << 0
                                          << QStringLiteral("'-2147483649' は範囲外です(整数のオーバーフロー)");
    QTest::newRow("over 32 bits") << "N" << "2147483648" << false << "2147483648" << 0
                                  << QStringLiteral("整数のオーバーフロー");
    // A catalogue may declare amounts Real: whole values read as integers.
    QTest::newRow("whole real") << "R" << "10" << false << "10" << 10 << noError;
    QTest::newRow("negative whole real") << "R" << "-2.0" << false << "-2" << -2 << noError;
    QTest::newRow("fractional real") << "R" << "10.5" << false << "10.5" << 0
                                     << QStringLiteral("'10.5' は整数ではありません");
    QTest::newRow("real over 32 bits") << "R" << "3e9" << false << "3000000000" << 0
                                       << QStringLiteral("整数のオーバーフロー");
    // 3e9 is a whole number that fits 64 bits, so it overflows 32. 1e20 does not fit 64 bits
    // either and is reported as not being an integer.
    QTest::newRow("real beyond 64 bits") << "R" << "1e20" << false << "1.0e+20" << 0
                                         << QStringLiteral("'1.0e+20' は整数ではありません");
    QTest::newRow("under 32 bits") << "N" << "-2147483649" << false << "-2147483649" << 0
                                   << QStringLiteral("整数のオーバーフロー");
}

void TestCursor::fieldReads()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(bool, null);
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(QString, error);
    Fixture f;
    fixture::execAll(f.dm.csq.handle(), QStringLiteral("insert into T (%1) values (%2)").arg(column, stored));
    f.openOn(QStringLiteral("select * from T"));

    const Field field = f.dm.qw.field(column);
    QCOMPARE(field.isNull(), null);
    QCOMPARE(field.asString(), text);
    // Stays 0 when asInteger throws, which is why the refused rows expect 0.
    int read = 0;
    QCOMPARE(fixture::mavoErrorOf([&] { read = field.asInteger(); }), error);
    QCOMPARE(read, integer);
}

// A text's length is kept in as many bytes as it needs: the texts around the
// lengths where one more byte is needed must read back whole, and so must the
// field after them.
void TestCursor::textLengths_data()
{
    QTest::addColumn<QString>("text");

    // 127 and 16383 are the largest numbers that fit in 7 and 14 bits, so 128 and 16384 are the
    // first to need another byte.
    for (int bytes : {127, 128, 129, 16383, 16384})
        QTest::addRow("%d bytes", bytes) << QString(bytes, u'x');
    // 64 characters of two UTF-8 bytes make 128 bytes. The length counts bytes, and a count of
    // characters would stay below the step. In the next row 43 characters of three bytes make 129.
    QTest::newRow("128 bytes of two-byte characters") << QString(64, QChar(0x00e9));
    QTest::newRow("129 bytes of three-byte characters") << QString(43, QChar(0x65e5));
}

void TestCursor::textLengths()
{
    QFETCH(QString, text);
    Fixture f;
    Statement insert(f.dm.csq.handle(), QStringLiteral("insert into T (C, N) values (?1, 7)"));
    insert.bind(1, text);
    insert.step();
    f.openOn(QStringLiteral("select C, N from T"));

    QCOMPARE(f.dm.qw.field(QStringLiteral("C")).asString(), text);
    QCOMPARE(f.dm.qw.field(QStringLiteral("N")).asInteger(), 7);
}

// Positions count from 0. bof and eof tell about the move as well as the place: next,prior ends on
// row 0 with bof false, and one more prior, which has nowhere to go, sets it. first and last set
// their flag at once. An empty result has position -1 and both flags set, whatever the move.
void TestCursor::navigation_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");

    QTest::newRow("opened") << 3 << "" << 0 << true << false;
    QTest::newRow("prior on first") << 3 << "prior" << 0 << true << false;
    QTest::newRow("next") << 3 << "next" << 1 << false << false;
    QTest::newRow("back to first") << 3 << "next,prior" << 0 << false << false;
    QTest::newRow("before first") << 3 << "next,prior,prior" << 0 << true << false;
    QTest::newRow("last") << 3 << "last" << 2 << false << true;
    QTest::newRow("next on last") << 3 << "last,next" << 2 << false << true;
    QTest::newRow("prior from last") << 3 << "last,prior" << 1 << false << false;
    QTest::newRow("walk off the end") << 3 << "first,next,next,next" << 2 << false << true;
    QTest::newRow("first after last") << 3 << "last,first" << 0 << true << false;
    QTest::newRow("one row, next") << 1 << "next" << 0 << false << true;
    QTest::newRow("one row, prior") << 1 << "prior" << 0 << true << false;
    QTest::newRow("empty, opened") << 0 << "" << -1 << true << true;
    QTest::newRow("empty, first") << 0 << "first" << -1 << true << true;
    QTest::newRow("empty, last") << 0 << "last" << -1 << true << true;
    QTest::newRow("empty, next") << 0 << "next" << -1 << true << true;
    QTest::newRow("empty, prior") << 0 << "prior" << -1 << true << true;
}

void TestCursor::navigation()
{
    QFETCH(int, rows);
    QFETCH(QString, moves);
    QFETCH(int, recNo);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    Fixture f;
    for (int n = 1; n <= rows; ++n)
        fixture::execAll(f.dm.csq.handle(), QStringLiteral("insert into T (N) values (%1)").arg(n));
    f.openOn(QStringLiteral("select * from T order by N"));

    // The moves column may use just these four names: value() gives a null member pointer for any
    // other, and calling through that is undefined.
    const QHash<QString, void (Cursor::*)()> step{
        {"first", &Cursor::first}, {"last", &Cursor::last}, {"next", &Cursor::next}, {"prior", &Cursor::prior}};
    for (const QString& move : moves.split(u',', Qt::SkipEmptyParts))
        (f.dm.qw.*step.value(move))();

    QCOMPARE(f.dm.qw.recNo(), recNo);
    QCOMPARE(f.dm.qw.bof(), bof);
    QCOMPARE(f.dm.qw.eof(), eof);
    QCOMPARE(f.dm.qw.recordCount(), rows);
    // The current row's N is its number, and an empty result reads as NULL.
    QCOMPARE(f.dm.qw.field(QStringLiteral("N")).asInteger(), recNo + 1);
}

// The search covers the whole result and does not go on from the current row: the last call finds
// row 0 while the cursor is on row 2. A number column is matched by its text, and a search that
// finds nothing leaves the position alone.
void TestCursor::locate()
{
    Fixture f;
    fixture::execAll(f.dm.csq.handle(), QStringLiteral("insert into T (N, C) values (1, 'a'), (2, '058'), (3, NULL)"));
    f.openOn(QStringLiteral("select * from T order by N"));

    QVERIFY(f.dm.qw.locate(QStringLiteral("C"), QStringLiteral("058")));
    QCOMPARE(f.dm.qw.recNo(), 1);
    QVERIFY(!f.dm.qw.bof() && !f.dm.qw.eof());

    QVERIFY(f.dm.qw.locate(QStringLiteral("N"), QStringLiteral("3")));
    QCOMPARE(f.dm.qw.recNo(), 2);

    // Text is compared as text: "58" is not "058".
    QVERIFY(!f.dm.qw.locate(QStringLiteral("C"), QStringLiteral("58")));
    QCOMPARE(f.dm.qw.recNo(), 2);

    QVERIFY(f.dm.qw.locate(QStringLiteral("N"), QStringLiteral("1")));
    QCOMPARE(f.dm.qw.field(QStringLiteral("C")).asString(), QStringLiteral("a"));
}

// After the first statement only blanks, semicolons and comments are accepted. A line comment ends
// at its newline, so in the third row the drop is a real second statement and the text is refused.
void TestCursor::execTakesOneStatement_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("accepted");

    const QString insert = QStringLiteral("insert into T (N) values (1)");
    QTest::newRow("select then drop") << "select 1; drop table AAATBN" << false;
    QTest::newRow("insert then drop") << insert + "; drop table AAATBN" << false;
    QTest::newRow("drop after a comment") << insert + "; -- note\n drop table AAATBN" << false;
    QTest::newRow("drop after empty statements") << insert + ";;; drop table AAATBN" << false;
    QTest::newRow("junk after") << insert + "; junk" << false;
    QTest::newRow("trailing blanks") << insert + "  \n\t " << true;
    QTest::newRow("trailing semicolons") << insert + ";; ;" << true;
    QTest::newRow("trailing line comment") << insert + "; -- done" << true;
    QTest::newRow("trailing block comment") << insert + " /* done */ ;" << true;
}

// A refused text must not run even its first statement.
void TestCursor::execTakesOneStatement()
{
    QFETCH(QString, sql);
    QFETCH(bool, accepted);
    Fixture f;

    const QString error = fixture::mavoErrorOf([&] { f.dm.csq.exec(sql); });

    QCOMPARE(error == noError, accepted);
    // One row if the text was accepted, none if it was refused: a first statement run before the
    // refusal would show here.
    QCOMPARE(fixture::literalRows(f.dm.csq.handle(), QStringLiteral("select count(*) from T")),
             QStringList{accepted ? "1" : "0"});
    // AAATBN is in the list for the refused texts too, so no drop was carried out.
    QCOMPARE(fixture::tableNames(f.dm.csq.handle()), QStringList({"'AAATBN'", "'AAATST'", "'T'"}));
}

QTEST_GUILESS_MAIN(TestCursor)
#include "tst_cursor.moc"
