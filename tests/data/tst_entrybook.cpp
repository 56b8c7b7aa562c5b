/*
 * Runs the entry book operations against a real SQLite file and compares what is stored, returned
 * or refused with literal expectations. A case's rows travel as SQL text into a fresh ledger,
 * which the fixture then opens through the data module; the operation is called on the cash book
 * or the account book, and the tables are read back through the raw SQLite handle or the module's
 * cursor. The writing tests also check that no transaction stays open, whether the write succeeded
 * or was refused. Expected errors are the exact Japanese messages, so a changed wording fails
 * here.
 */
#include <QtTest>

#include <QSignalSpy>

#include "AccountBook.h"
#include "Builder.h"
#include "DataFixture.h"
#include "DataModule.h"
#include "SqlText.h"
#include "TestLedger.h"

namespace {

// Has to equal what fixture::mavoErrorOf returns when the callable throws nothing, because the
// data rows use it as the expected error of a successful call.
const QString noError = QStringLiteral("<no MavoError>");
// Marks an absent result. It must differ from the empty string, which otherAccount returns for a
// row whose KID is NULL.
const QString none = QStringLiteral("<none>");

// Both entry tables as the program creates them from the shipped catalogue.
const QString entryTables = QStringLiteral(
    "create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer, TYO nchar(60));"
    "create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer, UG Integer, ZG Integer,"
    " TYO nchar(60));");

// A ledger with the shipped catalogue and the entry tables holding the rows
// of the script, the cash book and the ledger's rows as the pages keep them.
struct Fixture {
    // Declaration order matters: members are built from top to bottom and destroyed in reverse.
    // The ledger file exists before the module opens it, and the books go before the builder and
    // connection they were given.
    TestLedger ledger;
    Tdm dm;
    QStringList informed;
    // The callback captures this and appends to informed, so a Fixture must stay where it was
    // built; a copy would still report into the original.
    Builder b{dm.builderSources(), [this](const QString& text) { informed << text; }};
    // SG is the column of amounts going out and NG that of amounts coming in. The account book is
    // given no names, and its tests work on AKZDTY with HG and UG in these roles.
    EntryBook cash{dm.csq, b, QStringLiteral("AKZGIO"), QStringLiteral("SG"), QStringLiteral("NG")};
    AccountBook accounts{dm.csq, b};

    // The argument is a piece of SQL script, not a list of values. It runs straight after the
    // tables are created, so it may hold inserts, updates and triggers, in the order they should
    // take effect.
    explicit Fixture(const QString& rows = {})
    {
        // Tables and rows are written through the file's path before the module opens it, so the
        // connection under test starts on a finished ledger.
        fixture::execFile(ledger.databasePath(), entryTables + rows);
        dm.csq.open(ledger.databasePath());
    }

    QStringList rows(const QString& table) const
    {
        // Ordering by rowid shows the rows as they were stored, whatever their CNT. A row comes
        // back as SQL literals joined by commas, such as 3,NULL,NULL,50,NULL,NULL.
        return fixture::literalRows(dm.csq.handle(), QStringLiteral("select * from %1 order by rowid").arg(table));
    }

    // The CNT of each row the cursor reads from the statement, in its order.
    QStringList counts(const BuiltStatement& select)
    {
        // This is the module's own cursor, closed first because an earlier call may have left it
        // open on another statement. It is left open on return, so a test can go on to ask
        // canModify about the same statement.
        Cursor& cursor = dm.qgg;
        cursor.close();
        cursor.setStatement(select);
        cursor.open();
        QStringList counts;
        // An empty result is at its end right after first(), so the list stays empty. A NULL CNT
        // arrives as an empty string.
        for (cursor.first(); !cursor.eof(); cursor.next())
            counts << cursor.field(QStringLiteral("CNT")).asString();
        return counts;
    }
};

// The account given, or none for every row of the table.
std::optional<Value> accountOf(const QString& account)
{
    // The text is turned into a number, so 002 and 2 mean the same account.
    return account.isEmpty() ? std::nullopt : std::optional<Value>(decimalValue(account));
}

// The CNTs of the rows a search of the text finds as the designed search
// wrote it: the text, its quotes doubled, in a literal pattern.
QStringList designedSearch(sqlite3* db, const QString& table, const QString& account, const QString& text)
{
    // The account goes into the SQL unquoted, so it has to be a plain number. For account 1 the
    // condition reads KID = 1 and; without one it disappears.
    const QString scope = account.isEmpty() ? QString() : QStringLiteral("KID = %1 and ").arg(account);
    // The three values are filled in by a single arg call, which does not look for place markers
    // inside what it has just inserted. Chained calls could misread a text that holds a percent
    // sign and a digit. The text 10% gives the pattern '%10%%'.
    return fixture::literalRows(db, QStringLiteral("select CNT from %1 where %2TYO like '%%3%' order by CNT")
                                        .arg(table, scope, sqlEscaped(text)));
}

}

// The operations of an entry book, each with the values a page hands it.
class TestEntryBook : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a test once for each row of the _data function that shares its name. The last
    // two slots have no such function and run once.
    void nextCount_data();
    void nextCount();
    void previousBalance_data();
    void previousBalance();
    void add_data();
    void add();
    void addRefusedStoresNothing_data();
    void addRefusedStoresNothing();
    void modify_data();
    void modify();
    void otherAccount_data();
    void otherAccount();
    void search_data();
    void search();
    void searchRefusesNul();
    void rowsOfAnAccount();
};

// counts is the value list of an insert, one bracket per row. Where an error is expected, next is
// 0, the value the test variable keeps when the call throws.
void TestEntryBook::nextCount_data()
{
    QTest::addColumn<QString>("counts");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("error");

    QTest::newRow("an empty table") << QString() << 1 << noError;
    QTest::newRow("rows without a CNT") << "(NULL), (NULL)" << 1 << noError;
    QTest::newRow("an empty CNT counts as none") << "(''), (NULL)" << 1 << noError;
    // SQLite sorts NULL first, then numbers, then text. The empty text is therefore the highest
    // CNT here, and since it counts as none the result is 1 and not 6.
    QTest::newRow("a text sorts after every number, so the empty one is the highest")
        << "(5), ('')" << 1 << noError;
    QTest::newRow("after the highest, not the last stored") << "(3), (10), (7)" << 11 << noError;
    // The column is declared Integer, so SQLite stores 4.0 as the integer 4 and the next count is
    // 5. The 1.5 further down cannot be converted without loss, stays a real number and is
    // refused.
    QTest::newRow("a CNT written as a real number") << "(4.0)" << 5 << noError;
    QTest::newRow("negative") << "(-5)" << -4 << noError;
    // 2147483646 + 1 just fits into an int. The two rows below cover both ways past it: adding 1
    // to 2147483647, and a stored CNT that is already too large to read.
    QTest::newRow("the next is the largest 32-bit number") << "(2147483646)" << 2147483647 << noError;
    QTest::newRow("the next is beyond 32 bits") << "(2147483647)" << 0 << "整数のオーバーフロー";
    QTest::newRow("the highest is beyond 32 bits") << "(1), (4294967296)" << 0 << "整数のオーバーフロー";
    QTest::newRow("the highest is no number") << "(1), ('A')" << 0 << "'A' は整数ではありません";
    QTest::newRow("the highest has a fraction") << "(1.5)" << 0 << "'1.5' は整数ではありません";
}

void TestEntryBook::nextCount()
{
    QFETCH(QString, counts);
    QFETCH(int, next);
    QFETCH(QString, error);
    Fixture f(counts.isEmpty() ? QString() : QStringLiteral("insert into AKZGIO (CNT) values ") + counts);
    // Starts at 0 so that the error rows also prove that no value was returned.
    int given = 0;
    QCOMPARE(fixture::mavoErrorOf([&] { given = f.cash.nextCount(); }), error);
    QCOMPARE(given, next);
}

void TestEntryBook::previousBalance_data()
{
    QTest::addColumn<QString>("rows");  // CNT, KID, ZG
    QTest::addColumn<QString>("account");
    // An int column cannot hold a missing value, so 0 stands for a new row and the test turns it
    // into nullopt. A case for a row whose CNT is 0 cannot be written this way.
    QTest::addColumn<int>("before");    // 0: a new row
    QTest::addColumn<int>("balance");
    QTest::addColumn<QString>("error");

    // Stored out of CNT order on purpose: the last stored row is CNT 4 with 40, while the highest
    // CNT is 5 with 50. Account 1 owns 1, 2 and 5, account 2 owns 3 and 4.
    const QString twoAccounts = QStringLiteral("(2, 1, 20), (3, 2, 30), (1, 1, 10), (5, 1, 50), (4, 2, 40)");
    QTest::newRow("new: the highest CNT's, not the last stored") << twoAccounts << "" << 0 << 50 << noError;
    QTest::newRow("new: the account's highest") << twoAccounts << "2" << 0 << 40 << noError;
    QTest::newRow("new: an account without rows") << twoAccounts << "9" << 0 << 0 << noError;
    QTest::newRow("new: an empty table") << QString() << "" << 0 << 0 << noError;
    QTest::newRow("new: the account written with leading zeros") << twoAccounts << "002" << 0 << 40 << noError;
    QTest::newRow("modify: the row just before") << twoAccounts << "" << 4 << 30 << noError;
    // CNT 3 and 4 lie between but belong to account 2, so the row before 5 is CNT 2 with its
    // balance of 20.
    QTest::newRow("modify: the account's row before") << twoAccounts << "1" << 5 << 20 << noError;
    QTest::newRow("modify: the account's first row") << twoAccounts << "2" << 3 << 0 << noError;
    // The row itself need not exist: the highest CNT below 4 is 2, which gives 20.
    QTest::newRow("modify: a CNT no row has") << "(1, 1, 10), (2, 1, 20), (5, 1, 50)" << "1" << 4 << 20 << noError;
    // The NULL belongs to the row that was picked and is read as 0. There is no search further
    // back, which would have given the 10 of CNT 1.
    QTest::newRow("a balance of NULL counts as 0") << "(1, 1, 10), (2, 1, NULL)" << "1" << 0 << 0 << noError;
    QTest::newRow("an empty balance counts as 0") << "(1, 1, 10), (2, 1, '')" << "" << 0 << 0 << noError;
    QTest::newRow("a balance that is no number") << "(1, 1, 'abc')" << "1" << 0 << 0 << "'abc' は整数ではありません";
    QTest::newRow("a balance with a fraction") << "(1, 1, 2.5)" << "" << 0 << 0 << "'2.5' は整数ではありません";
    // The unreadable balance sits in CNT 2 itself. Modifying CNT 2 asks for the row before it, so
    // 'abc' is not read and no error arises.
    QTest::newRow("only the row before counts, whatever comes after")
        << "(1, 1, 10), (2, 1, 'abc')" << "" << 2 << 10 << noError;
}

void TestEntryBook::previousBalance()
{
    QFETCH(QString, rows);
    QFETCH(QString, account);
    QFETCH(int, before);
    QFETCH(int, balance);
    QFETCH(QString, error);
    Fixture f(rows.isEmpty() ? QString() : QStringLiteral("insert into AKZDTY (CNT, KID, ZG) values ") + rows);
    int previous = 0;
    QCOMPARE(fixture::mavoErrorOf([&] {
                 previous = f.accounts.previousBalance(accountOf(account),
                                                       before == 0 ? std::nullopt : std::optional<int>(before));
             }),
             error);
    QCOMPARE(previous, balance);
}

void TestEntryBook::add_data()
{
    // Values stand in table order: CNT, DT, SG, NG, ZG, TYO. They are the texts a page would hold;
    // stored is the resulting row as literals.
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("stored");

    QTest::newRow("every column")
        << QStringList{"1", "2024/01/05", "1200", "", "8800", "ﾗﾝﾁ"} << "1,'2024/01/05',1200,NULL,8800,'ﾗﾝﾁ'";
    QTest::newRow("empty texts are NULL")
        << QStringList{"3", "", "", "50", "", ""} << "3,NULL,NULL,50,NULL,NULL";
    QTest::newRow("missing columns are NULL") << QStringList{"4", "2024/01/01"} << "4,'2024/01/01',NULL,NULL,NULL,NULL";
    // The texts must arrive as data and not as SQL. The literals put quotes round a text without
    // doubling those inside, so a stored single quote reads as three quotes here.
    QTest::newRow("quotes and a statement as typed")
        << QStringList{"5", "'", "", "1", "1", "'); drop table AKZGIO; --"}
        << "5,''',NULL,1,1,''); drop table AKZGIO; --'";
    // The nchar type gives a column text affinity in SQLite, which is what keeps 0012 from turning
    // into 12.
    QTest::newRow("digits in a text column stay text")
        << QStringList{"6", "20240105", "", "1", "1", "0012"} << "6,'20240105',NULL,1,1,'0012'";
    // SQLite does not enforce the length in nchar(60), so the cut has to happen before the row
    // reaches it.
    QTest::newRow("a description cut to its 60 characters")
        << QStringList{"7", "", "", "1", "1", QString(61, u'亜')} << "7,NULL,NULL,1,1,'" + QString(60, u'亜') + "'";
    // This character takes two UTF-16 units in a QString. Of 61 characters, or 122 units, 60
    // characters or 120 units remain; counting units would have kept 30.
    QTest::newRow("characters outside the BMP count as one")
        << QStringList{"8", "", "", "1", "1", QString(QStringLiteral("😀")).repeated(61)}
        << "8,NULL,NULL,1,1,'" + QString(QStringLiteral("😀")).repeated(60) + "'";
    // -0 becomes 0 and 007 becomes 7, while 99999999999999999999 does not fit into 64 bits and is
    // kept as the real number 1e+20.
    QTest::newRow("numbers as the engine reads them written out")
        << QStringList{"-0", "", "-2147483648", "99999999999999999999", "007", ""}
        << "0,NULL,-2147483648,1e+20,7,NULL";
}

// The row is stored as the designed statement stored it, with its types:
// an amount as a number, a date or a description as text, nothing as NULL.
// The change is told once it is committed.
void TestEntryBook::add()
{
    QFETCH(QStringList, row);
    QFETCH(QString, stored);
    Fixture f;
    // The spy has to be connected before the call, as it records just the signals sent from then
    // on.
    QSignalSpy told(&f.dm, &Tdm::changed);
    f.cash.add(row);
    QCOMPARE(f.rows(QStringLiteral("AKZGIO")), QStringList{stored});
    QCOMPARE(told.size(), 1);
    const auto change = told.first().first().value<TableChange>();
    QCOMPARE(change.table, QStringLiteral("AKZGIO"));
    QVERIFY(change.kind == TableChange::Kind::RowsAdded);
    QVERIFY(!f.dm.csq.inTransaction());
}

void TestEntryBook::addRefusedStoresNothing_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("reason");

    // The comma makes 1,200 unreadable as a number. It is refused and not cut down to 1.
    QTest::newRow("an amount that is no number")
        << QString() << QStringList{"2", "", "1,200", "", "", ""} << "実行するSQL文がありません";
    QTest::newRow("the engine refuses the row")
        << "create trigger refuse before insert on AKZGIO begin select raise(abort, '書き込み禁止'); end;"
        << QStringList{"2", "", "1", "", "", ""} << "書き込み禁止";
}

void TestEntryBook::addRefusedStoresNothing()
{
    QFETCH(QString, script);
    QFETCH(QStringList, row);
    QFETCH(QString, reason);
    // The script follows the insert, so a trigger created there cannot refuse the row that sets up
    // the table.
    Fixture f(QStringLiteral("insert into AKZGIO values (1, '2024/01/01', NULL, 10, 10, 'a');") + script);
    const QStringList before = f.rows(QStringLiteral("AKZGIO"));
    // Stays as it is when add throws nothing, and the comparison then fails. Another type of
    // exception is not caught here and fails the test as well.
    QString refusal = none;
    try {
        f.cash.add(row);
    } catch (const NotStored& e) {
        refusal = e.message();
    }
    QCOMPARE(refusal, reason);
    QCOMPARE(f.rows(QStringLiteral("AKZGIO")), before);
    QVERIFY(!f.dm.csq.inTransaction());
}

void TestEntryBook::modify_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("outcome");  // rows carried, "not found", or the refusal
    QTest::addColumn<QStringList>("after");  // CNT KID HG UG ZG TYO by rowid; empty: as before

    // Two accounts' rows, out of CNT order, each account's balances right.
    const QString rows = QStringLiteral(
        "insert into AKZDTY (CNT, KID, HG, UG, ZG, TYO) values (1, 1, NULL, 1000, 1000, 'a'),"
        " (5, 1, NULL, 10, 860, 'e'), (2, 1, 100, NULL, 900, 'b'), (4, 2, NULL, 77, 77, 'x'),"
        " (3, 1, 50, NULL, 850, 'c');");
    // In table order: CNT, KID, DT, KB, HG, UG, ZG, TYO. The payment grows from 100 to 300, and
    // the row brings its own new balance of 1000 - 300 = 700.
    const QStringList payment300{"2", "1", "2024/01/02", "12", "300", "", "700", "ｶｲﾓﾉ"};

    // From 700 the balance is carried in CNT order: CNT 3 gets 700 - 50 = 650 and CNT 5 gets 650 +
    // 10 = 660. CNT 4 belongs to account 2 and keeps 77. Two rows were carried.
    QTest::newRow("the account's rows after it take the new balance")
        << rows << "1" << payment300 << "2"
        << QStringList{"1,1,NULL,1000,1000,'a'", "5,1,NULL,10,660,'e'", "2,1,300,NULL,700,'ｶｲﾓﾉ'",
                       "4,2,NULL,77,77,'x'", "3,1,50,NULL,650,'c'"};
    // Now CNT 4 is in the chain too: 650 for CNT 3, 650 + 77 = 727 for CNT 4 and 727 + 10 = 737
    // for CNT 5, so three rows are carried.
    QTest::newRow("without an account every row after it")
        << rows << "" << payment300 << "3"
        << QStringList{"1,1,NULL,1000,1000,'a'", "5,1,NULL,10,737,'e'", "2,1,300,NULL,700,'ｶｲﾓﾉ'",
                       "4,2,NULL,77,727,'x'", "3,1,50,NULL,650,'c'"};
    // Nothing follows CNT 5, and the result is 0, which is not the same as a row that was not
    // found. The emptied description is stored as NULL.
    QTest::newRow("the last row carries nothing")
        << rows << "1" << QStringList{"5", "1", "", "", "", "20", "870", ""} << "0"
        << QStringList{"1,1,NULL,1000,1000,'a'", "5,1,NULL,20,870,NULL", "2,1,100,NULL,900,'b'",
                       "4,2,NULL,77,77,'x'", "3,1,50,NULL,850,'c'"};
    QTest::newRow("a row deleted after it was taken") << rows << "1"
                                                      << QStringList{"9", "1", "", "", "1", "", "1", ""}
                                                      << "not found" << QStringList{};
    // The text stays in the Integer column because it cannot be converted. CNT 3 can then not be
    // recomputed, and the change to CNT 2 must not remain either.
    QTest::newRow("a balance after it that cannot be worked out")
        << rows + "update AKZDTY set HG = 'abc' where CNT = 3;" << "1" << payment300
        << "error: CNT 3 の残高を計算できません('abc' は整数ではありません)" << QStringList{};
    // The amount holds two capital letters O in place of zeros.
    QTest::newRow("an amount that is no number")
        << rows << "1" << QStringList{"2", "1", "", "", "3OO", "", "700", ""}
        << "not stored: 実行するSQL文がありません" << QStringList{};
    // This trigger refuses updates of any row, so the edited row itself fails and the outcome is
    // NotStored. The next case lets that row through.
    QTest::newRow("the engine refuses the row")
        << rows + "create trigger refuse before update on AKZDTY begin select raise(abort, '書き込み禁止'); end;"
        << "1" << payment300 << "not stored: 書き込み禁止" << QStringList{};
    // The condition spares CNT 2 and CNT 3, so the refusal meets a carried balance. It is reported
    // as a MavoError naming CNT 5, and the rows already accepted have to be undone.
    QTest::newRow("the engine refuses a balance after it")
        << rows + "create trigger refuse before update of ZG on AKZDTY when old.CNT = 5"
                  " begin select raise(abort, '書き込み禁止'); end;"
        << "1" << payment300 << "error: CNT 5 の残高を書き込めません(書き込み禁止)" << QStringList{};
}

// The row and the balances after it are stored together or not at all.
void TestEntryBook::modify()
{
    QFETCH(QString, script);
    QFETCH(QString, account);
    QFETCH(QStringList, row);
    QFETCH(QString, outcome);
    QFETCH(QStringList, after);
    Fixture f(script);
    const QString columns = QStringLiteral("select CNT, KID, HG, UG, ZG, TYO from AKZDTY order by rowid");
    const QStringList before = fixture::literalRows(f.dm.csq.handle(), columns);
    QString result;
    // Handlers are tried in the order written. NotStored stays ahead of MavoError, so a refused
    // row keeps its own label even if one type is a kind of the other.
    try {
        const std::optional<int> carried = f.accounts.modify(row, row.first().toInt(), accountOf(account));
        result = carried ? QString::number(*carried) : QStringLiteral("not found");
    } catch (const NotStored& e) {
        result = QStringLiteral("not stored: ") + e.message();
    } catch (const MavoError& e) {
        result = QStringLiteral("error: ") + e.message();
    }
    QCOMPARE(result, outcome);
    // An empty after list means that the table must look exactly as it did before the call.
    QCOMPARE(fixture::literalRows(f.dm.csq.handle(), columns), after.isEmpty() ? before : after);
    QVERIFY(!f.dm.csq.inTransaction());
}

void TestEntryBook::otherAccount_data()
{
    // The result tells whether the row with this CNT belongs to another account than the one
    // given: none when there is no conflict, otherwise the other account as text.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("other");

    QTest::newRow("the account's own row") << 1 << "3" << none;
    QTest::newRow("the same number written otherwise") << 2 << "007" << none;
    QTest::newRow("another account's row") << 2 << "3" << "7";
    QTest::newRow("no row has the CNT") << 9 << "3" << none;
    // A NULL account still differs from account 3, so the answer is an empty string and not none.
    QTest::newRow("a row without an account") << 3 << "3" << "";
    QTest::newRow("an account stored as text, typed the same") << 4 << "A1" << none;
    // Accounts stored as text are compared with regard to case, whereas numbers are compared by
    // value, as 007 against 7 shows.
    QTest::newRow("an account stored as text, typed otherwise") << 4 << "a1" << "A1";
    // Two rows have CNT 5, first with account 8 and then with 9. The first stored decides, so 8 is
    // no conflict and 9 reports 8, although a row of account 9 exists.
    QTest::newRow("rows sharing the CNT: the first stored") << 5 << "8" << none;
    QTest::newRow("rows sharing the CNT: another account") << 5 << "9" << "8";
}

void TestEntryBook::otherAccount()
{
    QFETCH(int, count);
    QFETCH(QString, account);
    QFETCH(QString, other);
    Fixture f(QStringLiteral("insert into AKZDTY (CNT, KID) values (1, 3), (2, 7), (3, NULL), (4, 'A1'), (5, 8),"
                             " (5, 9);"));
    QCOMPARE(f.accounts.otherAccount(count, account).value_or(none), other);
}

void TestEntryBook::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("account");

    for (const QString& account : {QString(), QStringLiteral("1")}) {
        const QByteArray scope = account.isEmpty() ? "every account" : "account 1";
        // Wildcards in the text keep their effect, and LIKE ignores case for ASCII letters.
        // Without an account, a_c finds CNT 3, 4, 5 and 10; account 1 drops CNT 3. The last text
        // is in no row, so both searches must come back empty.
        for (const char* text : {"%", "_", "10%", "1_0", "a_c", "\\", "\\%", "\\_", "'", "O'N", "%'%", "ABC",
                                 "abc", "ａｂｃ", "ﾗﾝﾁ", "ﾅｼ"})
            QTest::addRow("%s, %s", scope.constData(), text) << QString::fromUtf8(text) << account;
    }
}

// The bound pattern finds exactly the rows the designed literal found, its
// wildcards, quotes and backslashes included, in CNT order within the page's
// rows.
void TestEntryBook::search()
{
    QFETCH(QString, text);
    QFETCH(QString, account);
    Fixture f(QStringLiteral(
        "insert into AKZDTY (CNT, KID, TYO) values (9, 1, '10%引き'), (2, 1, '100円'), (3, 2, 'abc'),"
        " (4, 1, 'ABC'), (5, 1, 'a\\c'), (6, 1, 'a\\%c'), (7, 1, 'O''Neil'), (8, 1, 'ａｂｃ'), (1, 1, 'ﾗﾝﾁ'),"
        " (10, 1, 'a_c'), (11, 1, NULL), (12, 2, '%''%');"));
    const QStringList found = f.counts(f.accounts.search(accountOf(account), text));
    QCOMPARE(found, designedSearch(f.dm.csq.handle(), QStringLiteral("AKZDTY"), account, text));
    // Asked while the cursor is still open on the search statement: rows found by a search have to
    // be editable like those of a plain selection.
    QVERIFY(f.dm.qgg.canModify());
}

// The engine would read the pattern only up to the NUL and find more than
// was asked for.
void TestEntryBook::searchRefusesNul()
{
    Fixture f(QStringLiteral("insert into AKZGIO (CNT, TYO) values (1, 'a'), (2, 'ab');"));
    // The NUL is added as a QChar because a plain C string literal would end at it and the text
    // would lose its last letter.
    QCOMPARE(fixture::mavoErrorOf([&] { f.cash.search(std::nullopt, QStringLiteral("a") + QChar(0) + "b"); }),
             QStringLiteral("文字 NUL を含む値はデータベースに渡せません"));
}

// An account's rows in CNT order, the account read as the number it is
// written as; a cursor on them can write its edits back.
void TestEntryBook::rowsOfAnAccount()
{
    // The 1.0 is stored as the integer 1 by the Integer column, so CNT 4 belongs to account 1 as
    // well.
    Fixture f(QStringLiteral("insert into AKZDTY (CNT, KID) values (3, 1), (1, 1), (2, 2), (NULL, 1), (4, 1.0);"));
    // The account 01 is read as 1. The row without a CNT comes first, since SQLite sorts NULL
    // ahead of numbers.
    QCOMPARE(f.counts(f.accounts.select(accountOf(QStringLiteral("01")))), (QStringList{"", "1", "3", "4"}));
    QVERIFY(f.dm.qgg.canModify());
    QCOMPARE(f.counts(f.accounts.select(std::nullopt)), (QStringList{"", "1", "2", "3", "4"}));
    QCOMPARE(f.informed, QStringList());
}

// Runs without a GUI application. The moc file has to be included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEntryBook)
#include "tst_entrybook.moc"
