/*
 * Runs SummaryBuild::write on small sets of accounts and ledger rows and compares the rows of LKSZ
 * afterwards. Each Fixture starts with a marker row in LKSZ: a successful build replaces it, while
 * a failed or stopped one must leave it as the only row. Errors are compared by their message, a
 * stop by the WorkStopped exception, and in both tests no transaction may remain open.
 */
#include <QtTest>

#include "Builder.h"
#include "DataFixture.h"
#include "DataModule.h"
#include "Progress.h"
#include "Schema.h"
#include "SummaryBuild.h"
#include "TestLedger.h"

namespace {

// Has to equal the text fixture::mavoErrorOf returns when nothing is thrown, because the
// successful cases compare against it.
const QString noError = QStringLiteral("<no MavoError>");
const QString asOf = QStringLiteral("2024/06/30");
// What LKSZ holds before the build: a failed build leaves it.
const QStringList previous{"NULL,NULL,'前回',NULL,NULL,NULL,NULL"};

// The shipped catalogue's tables on a ledger of its own, with the account
// list and the ledger rows of one case; LKSZ holds a previous summary.
struct Fixture {
    // Declared first so that the ledger is in place before the data module is constructed, and is
    // destroyed only after it.
    TestLedger ledger;
    Tdm dm;
    QStringList informed;
    Builder b{dm.builderSources(), [this](const QString& text) { informed << text; }};

    Fixture(const QString& accounts, const QString& rows)
    {
        // Creates the tables with an empty hook. This also writes the seed rows, so the script has
        // to delete them before it adds the rows of the case.
        Schema(dm, b, {}).uqCdb();
        QString script = QStringLiteral("delete from AKZLST; delete from AKZDTY; delete from LKSZ;"
                                        " insert into LKSZ (KNAM) values ('前回');");
        // An empty argument adds no statement, since "values" with nothing after it would be a
        // syntax error that stops the script.
        if (!accounts.isEmpty())
            script += QStringLiteral(" insert into AKZLST (KID, SD, KNAM) values ") + accounts + u';';
        if (!rows.isEmpty())
            script += QStringLiteral(" insert into AKZDTY (CNT, KID, DT, ZG, TYO) values ") + rows + u';';
        fixture::execAll(dm.csq.handle(), script);
    }

    QStringList summary() const
    {
        return fixture::literalRows(dm.csq.handle(),
                                    QStringLiteral("select SD, KID, KNAM, TDT, ZG, TYO, SDT from LKSZ order by rowid"));
    }
};

// Counts the accounts as the build reports them, and asks it to stop at one.
class Counted : public Progress {
public:
    explicit Counted(int stopAt) : stopAt_(stopAt) {}
    // Returning false asks the build to stop. The step is recorded first, so the step that stops
    // it is in the list too.
    bool advance(int done, int total) override
    {
        steps << QStringLiteral("%1/%2").arg(done).arg(total);
        return done != stopAt_;
    }
    QStringList steps;

private:
    int stopAt_;
};

// An account row: SD, KID, name, then what its chosen ledger row gives.
QString row(const QString& values)
{
    // Adds the date of the summary as SDT, the last column that summary() selects; subtotals and
    // the total carry it as well.
    return values + u',' + u'\'' + asOf + u'\'';
}

}

class TestSummaryBuild : public QObject {
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void stoppedKeepsThePrevious();
};

void TestSummaryBuild::build_data()
{
    QTest::addColumn<QString>("accounts");  // KID, SD, KNAM
    QTest::addColumn<QString>("rows");      // CNT, KID, DT, ZG, TYO
    QTest::addColumn<QStringList>("summary");
    QTest::addColumn<QString>("error");

    // SD 1 gives 20 + 300 = 320 and SD 2 gives 1000 + 5 = 1005, together 1325. Subtotals and the
    // total both use KID 99, and the total takes the SD of the last group, here 2.
    QTest::newRow("groups by SD, then KID, each with its subtotal")
        << "(2, 1, 'B'), (1, 2, 'A'), (5, 2, 'F'), (3, 1, 'C')"
        << "(1, 1, '2024/01/01', 1000, 'a'), (2, 2, '2024/01/01', 20, 'b'), (3, 3, '2024/01/01', 300, 'c'),"
           " (4, 5, '2024/01/01', 5, 'f')"
        << QStringList{row("1,2,'B','2024/01/01',20,'b'"),     row("1,3,'C','2024/01/01',300,'c'"),
                       row("1,99,'SD計',NULL,320,NULL"),       row("2,1,'A','2024/01/01',1000,'a'"),
                       row("2,5,'F','2024/01/01',5,'f'"),      row("2,99,'SD計',NULL,1005,NULL"),
                       row("2,99,'合計',NULL,1325,NULL")}
        << noError;
    // For KID 2, CNT 6 is dated after 2024/06/30 and drops out. CNT 5 then wins over CNT 4
    // although its date is earlier, because CNT decides and not DT. The sums are 20 + 50 = 70.
    QTest::newRow("rows after the date left out, the highest CNT on or before it counts")
        << "(1, 1, 'A'), (2, 1, 'B')"
        << "(1, 1, '2024/06/01', 10, 'a'), (2, 1, '2024/06/30', 20, 'on the date'),"
           " (3, 1, '2024/07/01', 30, 'after'), (4, 2, '2024/06/01', 40, 'b'), (5, 2, '2024/05/01', 50, 'entered late'),"
           " (6, 2, '2024/12/31', 60, 'after')"
        << QStringList{row("1,1,'A','2024/06/30',20,'on the date'"), row("1,2,'B','2024/05/01',50,'entered late'"),
                       row("1,99,'SD計',NULL,70,NULL"), row("1,99,'合計',NULL,70,NULL")}
        << noError;
    // KID 3 has only a row after the date, which counts the same as none. Groups 2 and 3 still get
    // a subtotal, but with NULL instead of 0, and the total stays at 10.
    QTest::newRow("accounts with no rows: no row of their own, a group's subtotal without a sum")
        << "(1, 1, 'A'), (2, 1, 'B'), (3, 2, 'C'), (4, 3, 'D')"
        << "(1, 1, '2024/01/01', 10, 'a'), (2, 3, '2024/07/01', 30, 'after')"
        << QStringList{row("1,1,'A','2024/01/01',10,'a'"), row("1,99,'SD計',NULL,10,NULL"),
                       row("2,99,'SD計',NULL,NULL,NULL"), row("3,99,'SD計',NULL,NULL,NULL"),
                       row("3,99,'合計',NULL,10,NULL")}
        << noError;
    QTest::newRow("NULL and empty balances and notes stored as NULL")
        << "(1, 1, 'A'), (2, 1, 'B'), (3, 1, 'C')"
        << "(1, 1, '2024/01/01', NULL, NULL), (2, 2, '2024/01/01', '', ''), (3, 3, '2024/01/01', 7, 'c')"
        << QStringList{row("1,1,'A','2024/01/01',NULL,NULL"), row("1,2,'B','2024/01/01',NULL,NULL"),
                       row("1,3,'C','2024/01/01',7,'c'"), row("1,99,'SD計',NULL,7,NULL"),
                       row("1,99,'合計',NULL,7,NULL")}
        << noError;
    // The subtotal is 4 + 1 + 50 = 55, the total only 1. Account 99 shares its KID with the
    // subtotal row and must still come before it.
    QTest::newRow("KID 99 and 0 in their group's subtotal, not in the total")
        << "(99, 1, 'D99'), (0, 1, 'Z'), (1, 1, 'A')"
        << "(1, 99, '2024/01/01', 50, 'd'), (2, 0, '2024/01/01', 4, 'z'), (3, 1, '2024/01/01', 1, 'a')"
        << QStringList{row("1,0,'Z','2024/01/01',4,'z'"), row("1,1,'A','2024/01/01',1,'a'"),
                       row("1,99,'D99','2024/01/01',50,'d'"), row("1,99,'SD計',NULL,55,NULL"),
                       row("1,99,'合計',NULL,1,NULL")}
        << noError;
    // KNAM holds 40 characters, so 45 are cut to 40. The doubled quote is SQL escaping in the
    // input only; literalRows shows the stored single quote as it is.
    QTest::newRow("a name kept as typed, cut to its column")
        << "(1, 1, 'O''Brien; drop table LKSZ'), (2, 1, '" + QString(45, u'長') + "')"
        << "(1, 1, '2024/01/01', 1, 'x'), (2, 2, '2024/01/01', 2, 'y')"
        << QStringList{row("1,1,'O'Brien; drop table LKSZ','2024/01/01',1,'x'"),
                       row("1,2,'" + QString(40, u'長') + "','2024/01/01',2,'y'"), row("1,99,'SD計',NULL,3,NULL"),
                       row("1,99,'合計',NULL,3,NULL")}
        << noError;

    // Valid accounts in SD 1 and 2 for the failing cases below, so a build that wrote these groups
    // before meeting the bad value would show rows other than the previous one.
    const QString groups = QStringLiteral("(1, 1, 'A'), (2, 2, 'B')");
    const QString rows = QStringLiteral("(1, 1, '2024/01/01', 10, 'a'), (2, 2, '2024/01/01', 20, 'b')");
    // SQLite keeps text that does not convert even in an Integer column, so such a KID can really
    // be stored.
    QTest::newRow("KID with a letter") << groups + ", ('x', 2, 'X')" << rows << previous
                                       << "口座 X (KID 'x') の KID 'x' は整数ではありません";
    QTest::newRow("KID NULL") << groups + ", (NULL, 3, 'N')" << rows << previous
                              << "口座 N (KID '') の KID '' は整数ではありません";
    QTest::newRow("SD empty, after the groups") << groups + ", (7, '', 'S')" << rows << previous
                                              << "口座 S (KID '7') の SD '' は整数ではありません";
    QTest::newRow("no accounts") << QString() << rows << previous << "口座リストに口座がありません";
    QTest::newRow("a balance that is no number, in the last account")
        << groups << "(1, 1, '2024/01/01', 10, 'a'), (2, 2, '2024/01/01', 'abc', 'b')" << previous
        << "B (KID '2') の行に残高表の列に合わない値があります";
    // Each balance fits below the limit of 9223372036854775807, and so does each group's subtotal,
    // as the accounts lie in different groups. Only their sum of 18000000000000000000 in the total
    // goes beyond it.
    QTest::newRow("a total beyond 64 bits")
        << groups << "(1, 1, '2024/01/01', 9000000000000000000, 'a'), (2, 2, '2024/01/01', 9000000000000000000, 'b')"
        << previous << "整数のオーバーフロー";
}

// The rows LKSZ holds afterwards, all of them the build's or, when it fails,
// none of them.
void TestSummaryBuild::build()
{
    QFETCH(QString, accounts);
    QFETCH(QString, rows);
    QFETCH(QStringList, summary);
    QFETCH(QString, error);
    Fixture f(accounts, rows);
    SilentProgress progress;

    QCOMPARE(fixture::mavoErrorOf([&] { SummaryBuild::write(f.dm.csq, f.b, asOf, progress); }), error);
    QCOMPARE(f.summary(), summary);
    QVERIFY(!f.dm.csq.inTransaction());
    // A failure must arrive as the exception alone and not also as a message through the builder.
    QCOMPARE(f.informed, QStringList());
}

void TestSummaryBuild::stoppedKeepsThePrevious()
{
    // Account 3 has no ledger row and so would get no row of its own, yet it still counts as a
    // step, which gives 3/3.
    Fixture f(QStringLiteral("(1, 1, 'A'), (2, 2, 'B'), (3, 3, 'C')"),
              QStringLiteral("(1, 1, '2024/01/01', 10, 'a'), (2, 2, '2024/01/01', 20, 'b')"));
    // Stops at the last account, the latest point the progress can refuse, when the first two
    // accounts have already been passed.
    Counted stopped(3);
    QVERIFY_THROWS_EXCEPTION(WorkStopped, SummaryBuild::write(f.dm.csq, f.b, asOf, stopped));
    QCOMPARE(stopped.steps, QStringList({"1/3", "2/3", "3/3"}));
    QCOMPARE(f.summary(), previous);
    QVERIFY(!f.dm.csq.inTransaction());
}

QTEST_GUILESS_MAIN(TestSummaryBuild)
#include "tst_summarybuild.moc"
