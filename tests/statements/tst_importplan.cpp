/*
 * Checks how an import plan is worked out from a bank statement and an account's stored rows, and
 * what writing that plan leaves in the table. A test fills an in-code ledger, reads the account
 * into AccountRows, builds an ImportPlan from lines given as short texts, and compares verdicts,
 * balances, codes or stored rows. AccountRows reflects the table as it was when read, so a test
 * that changes the table reads the account again before building the next plan. Amounts in the
 * expected texts follow from the stored balance, so changing one number in a row usually means
 * working out the rest again.
 */
#include <QtTest>

#include "DataFixture.h"
#include "ImportLedger.h"
#include "ImportPlan.h"
#include "Sqlite.h"
#include "TestLedger.h"

namespace {

// A ledger whose catalogue keeps descriptions of 8 characters, with account
// rows given as "(CNT, KID, DT, KB, HG, UG, ZG, TYO)" values.
struct Fixture {
    // Declared before db because members are destroyed in reverse order: the connection goes
    // first, while the ledger whose database it opened still exists.
    TestLedger ledger{TestLedger::Start::Empty};
    Connection db;

    explicit Fixture(const QString& rows = {})
    {
        db.open(ledger.databasePath());
        // The catalogue row for TYO ties to the table through TBID 7 and gives its length as 8.
        // SQLite does not enforce the length in nchar(8), so a shorter description found in the
        // table was cut before it was inserted.
        fixture::execAll(db.handle(),
                         QStringLiteral("create table AAATBN (CNT Integer, BID Integer, TBID Integer, SKB nchar(4),"
                                        " TNAM nchar(14), TYO nchar(40));"
                                        "create table AAATST (CNT Integer, BID Integer, TBID Integer, CID Integer,"
                                        " CNAM nchar(14), KT nchar(10), LN Integer, DPW Integer);"
                                        "insert into AAATBN values (1, 1, 7, '', 'AKZDTY', '');"
                                        "insert into AAATST values (8, 1, 7, 8, 'TYO', 'nchar', 8, 20);"
                                        "create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer,"
                                        " HG Integer, UG Integer, ZG Integer, TYO nchar(8));"));
        // The text goes straight after "values", so several rows are joined by commas. Empty text
        // must skip the insert, since "values" with nothing after it is a syntax error; the
        // account is then left without rows.
        if (!rows.isEmpty())
            fixture::execAll(db.handle(), QStringLiteral("insert into AKZDTY values ") + rows);
    }

    // Sorting by CNT keeps the expected lists independent of the order of insertion, which some
    // tests turn round on purpose.
    QStringList stored(const QString& sql = QStringLiteral(
                           "select CNT, KID, DT, KB, HG, UG, ZG, TYO from AKZDTY order by CNT")) const
    {
        return fixture::literalRows(db.handle(), sql);
    }
};

// "2024/01/05 -500 +0 =9500 ｺﾝﾋﾞﾆ" per line; "=?" for no bank balance, "✗"
// for a line the reader left out.
std::shared_ptr<const BankStatement> statementOf(const QStringList& lines)
{
    auto statement = std::make_shared<BankStatement>();
    int number = 1;
    for (const QString& text : lines) {
        // Splits at single spaces, so a description in these texts must be one word; anything
        // after a further space would be dropped.
        const QStringList v = text.split(u' ');
        StatementLine line;
        line.line = ++number;
        // A left-out line gets just its number and reason; date, amounts and balance keep their
        // defaults, and the rest of the text is ignored.
        if (v[0] == u'✗') {
            line.leftOut = QStringLiteral("日付を読めません");
        } else {
            line.date = v[0];
            // Dropping the first character removes the sign that makes the text readable: "-500"
            // becomes a payment of 500 and "+0" a receipt of 0. Both amounts are held unsigned,
            // the direction being told by which of them is not 0.
            line.payment = v[1].mid(1).toLongLong();
            line.receipt = v[2].mid(1).toLongLong();
            // "=?" leaves the balance unset, which differs from a balance of 0. An overdrawn
            // "=-200" loses just the equals sign and is read as -200.
            if (v[3] != u"=?")
                line.bankBalance = v[3].mid(1).toLongLong();
            // value(4) gives an empty description when the text has no fifth word, where v[4]
            // would be out of range.
            line.description = v.value(4);
        }
        statement->lines.push_back(line);
    }
    return statement;
}

// Checks that nobody watches.
SilentProgress silent;

// Puts the mark before the verdict, ○ for a line to be added and ・ for one that is not, so one
// comparison covers both. The test class has a slot of the same name, which is why its members
// call ::verdicts.
QStringList verdicts(const ImportPlan& plan)
{
    QStringList all;
    for (const PlannedLine& line : plan.lines())
        all << (line.marked ? QStringLiteral("○") : QStringLiteral("・")) + plan.verdict(line);
    return all;
}

}

// Slots ending in _data supply the rows for the slot named before that ending. Since each test
// makes its own Fixture, rows added or deleted in one cannot reach another.
class TestImportPlan : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void learnedCode_data();
    void learnedCode();
    void toggleCarriesBalances();
    void checkedAgainKeepsChoices();
    void unreadableLastBalanceRefused();
    void codeFollowsDirection();
    void addsAfterHighestCount();
    void failedAddLeavesNothing();
    void overlappingStatementsAddEachLineOnce();
    void openingLine_data();
    void openingLine();
    void openingLineCheckedAgain();
};

void TestImportPlan::verdicts_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("agreement");

    const QString opening = QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 10000, 10000, '繰越')");
    // Carried on from the stored 10000: 10000 - 500 = 9500, then 9500 + 2000 = 11500, both as the
    // bank prints them.
    QTest::newRow("new lines agree with the bank")
        << opening << QStringList{"2024/01/05 -500 +0 =9500 ｺﾝﾋﾞﾆ", "2024/01/06 -0 +2000 =11500 給与"}
        << QStringList{"○新規", "○新規"} << QStringLiteral("銀行の残高と一致しています");
    // A stored row can account for one statement line. CNT 2 takes the first payment of 500, so
    // the second equal one is new and brings 9500 down to 9000.
    QTest::newRow("two equal payments where the ledger holds one")
        << opening + QStringLiteral(", (2, 1, '2024/01/05', 11, 500, NULL, 9500, 'ｺﾝﾋﾞﾆ')")
        << QStringList{"2024/01/05 -500 +0 =9500 ｺﾝﾋﾞﾆ", "2024/01/05 -500 +0 =9000 ｺﾝﾋﾞﾆ"}
        << QStringList{"・重複 CNT 2", "○新規"} << QStringLiteral("銀行の残高と一致しています");
    // CNT 2 matches in date and amount but belongs to account 2, and CNT 3 is off by 1 yen. With
    // no bank balance on the line there is nothing to compare, so the agreement text is empty.
    QTest::newRow("another account's row or amount is no duplicate")
        << opening + QStringLiteral(", (2, 2, '2024/01/05', 11, 500, NULL, 0, 'x'), (3, 1, '2024/01/05', 11, 501, NULL, 9499, 'y')")
        << QStringList{"2024/01/05 -500 +0 =? ｺﾝﾋﾞﾆ"} << QStringList{"○新規"} << QString();
    // The stored payment is '' rather than NULL. Both must count as no payment, or the row would
    // not be matched with the receipt of 700.
    QTest::newRow("an amount stored as the empty text is none")
        << QStringLiteral("(1, 1, '2024/01/05', 1, '', 700, 700, 'a')")
        << QStringList{"2024/01/05 -0 +700 =700 a"} << QStringList{"・重複 CNT 1"}
        << QStringLiteral("銀行の残高と一致しています");
    // The difference is the ledger's balance minus the bank's: 9500 - 300 = 9200 against 9100
    // gives 100. The third line is still 100 off (9100 against 9000) but shows a plain verdict,
    // because the difference is told where it first appears.
    QTest::newRow("the first line that parts from the bank")
        << opening << QStringList{"2024/01/05 -500 +0 =9500 a", "2024/01/06 -300 +0 =9100 b", "2024/01/07 -100 +0 =9000 c"}
        << QStringList{"○新規", "○残高差 100", "○新規"} << QStringLiteral("2024/01/06 の行から銀行の残高と 100 円違います");
    // The stored 9400 against the bank's 9500 gives -100. The line's verdict keeps the sign, while
    // the sentence about the whole statement gives the amount without it.
    QTest::newRow("a stored row's balance is compared too")
        << opening + QStringLiteral(", (2, 1, '2024/01/05', 11, 500, NULL, 9400, 'a')")
        << QStringList{"2024/01/05 -500 +0 =9500 a"} << QStringList{"・重複 CNT 2 残高差 -100"}
        << QStringLiteral("2024/01/05 の行から銀行の残高と 100 円違います");
    // The left-out line moves no balance, so the next one still starts from 10000 and reaches
    // 9000.
    QTest::newRow("a left-out line stays unmarked")
        << opening << QStringList{"✗", "2024/01/05 -1000 +0 =9000 a"}
        << QStringList{"・除外 日付を読めません", "○新規"} << QStringLiteral("銀行の残高と一致しています");
    // CNT 5 is inserted first and has the earlier date, yet its 500 is carried on: 500 - 100 =
    // 400. Starting from CNT 2's 200 would give 100 and a difference.
    QTest::newRow("the balance of the highest CNT, whatever was written last")
        << QStringLiteral("(5, 1, '2024/01/02', 1, NULL, 500, 500, 'a'), (2, 1, '2024/01/03', 1, NULL, 200, 200, 'b')")
        << QStringList{"2024/01/05 -100 +0 =400 c"} << QStringList{"○新規"}
        << QStringLiteral("銀行の残高と一致しています");
    // The bank's balance before this line works out to 1234567 - 1234567 = 0, so no opening line
    // is listed and the single verdict stands alone.
    QTest::newRow("an empty account starts from 0")
        << QString() << QStringList{"2024/01/05 -0 +1234567 =1234567 a"} << QStringList{"○新規"}
        << QStringLiteral("銀行の残高と一致しています");
}

void TestImportPlan::verdicts()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, lines);
    Fixture f(rows);
    AccountRows account(f.db, QStringLiteral("1"));
    const ImportPlan plan(statementOf(lines), account, silent);
    // The leading :: is needed: inside this member the bare name would find the slot itself, not
    // the helper that lists the verdicts.
    QTEST(::verdicts(plan), "expected");
    QTEST(plan.balanceVerdict(), "agreement");
}

void TestImportPlan::learnedCode_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("line");
    // Test data has to be streamed in exactly the column's type, hence the qint64(...) around each
    // expected code below.
    QTest::addColumn<qint64>("code");

    // In account 1, ATM was received once with code 3 and paid with 12 and later 14. Code 13 is
    // the most used for payments, CNT 6 holds a payment under the receipt code 2, and CNT 7 is
    // another account's ATM row.
    const QString rows = QStringLiteral("(1, 1, '2024/01/01', 3, NULL, 100, 100, 'ATM'),"
                                        "(2, 1, '2024/01/02', 12, 50, NULL, 50, 'ATM'),"
                                        "(3, 1, '2024/01/03', 14, 10, NULL, 40, 'ATM'),"
                                        "(4, 1, '2024/01/04', 13, 10, NULL, 30, 'x'),"
                                        "(5, 1, '2024/01/05', 13, 10, NULL, 20, 'y'),"
                                        "(6, 1, '2024/01/06', 2, 10, NULL, 10, 'z'),"
                                        "(7, 2, '2024/01/07', 19, 10, NULL, 0, 'ATM')");
    // Of the ATM payments, CNT 3 with code 14 is later than CNT 2 with 12. CNT 7 is higher still
    // but belongs to account 2, so its 19 must not be learned.
    QTest::newRow("the latest row of the description") << rows << "2024/02/01 -1 +0 =? ATM" << qint64(14);
    QTest::newRow("in the same direction") << rows << "2024/02/01 -0 +1 =? ATM" << qint64(3);
    // No row has this description, so usage decides: among the payments 13 occurs twice, 12 and 14
    // once each.
    QTest::newRow("else the most used code") << rows << "2024/02/01 -1 +0 =? new" << qint64(13);
    // The row for z is a payment with code 2, which belongs to receipts. Learning it would give a
    // payment a code that setCode refuses, so the most used payment code 13 is taken instead.
    QTest::newRow("a contradicting code is not learned") << rows << "2024/02/01 -1 +0 =? z" << qint64(13);
    // The one stored row is a payment with 12. Neither its description nor its use may supply a
    // code for a receipt, which falls back to 1.
    QTest::newRow("no receipt with another code") << QStringLiteral("(1, 1, '2024/01/01', 12, 5, NULL, 5, 'a')")
                                                   << "2024/02/01 -0 +1 =? a" << qint64(1);
    QTest::newRow("latest by CNT, whatever was written last")
        << QStringLiteral("(9, 1, '2024/01/01', 15, 5, NULL, 5, 'a'), (3, 1, '2024/01/02', 12, 5, NULL, 0, 'a')")
        << "2024/02/01 -1 +0 =? a" << qint64(15);
    QTest::newRow("an empty account pays with 11") << QString() << "2024/02/01 -1 +0 =? a" << qint64(11);
    // Codes 16 and 12 are each used twice. The lower, 12, wins, although 16 was used again later,
    // in CNT 4, and 18 last of all.
    QTest::newRow("of codes used equally, the lowest, though another was used last")
        << QStringLiteral("(1, 1, '2024/01/01', 16, 5, NULL, 5, 'a'), (2, 1, '2024/01/02', 12, 5, NULL, 0, 'b'),"
                          "(3, 1, '2024/01/03', 12, 5, NULL, 0, 'c'), (4, 1, '2024/01/04', 16, 5, NULL, 0, 'd'),"
                          "(5, 1, '2024/01/05', 18, 5, NULL, 0, 'e')")
        << "2024/02/01 -1 +0 =? new" << qint64(12);
    QTest::newRow("the description as stored, cut")
        << QStringLiteral("(1, 1, '2024/01/01', 15, 5, NULL, 5, 'ABCDEFGH')") << "2024/02/01 -1 +0 =? ABCDEFGHIJ"
        << qint64(15);
}

void TestImportPlan::learnedCode()
{
    QFETCH(QString, rows);
    QFETCH(QString, line);
    Fixture f(rows);
    AccountRows account(f.db, QStringLiteral("1"));
    const ImportPlan plan(statementOf({line}), account, silent);
    // These lines carry no bank balance, so even for an empty account no opening line is put
    // before them and front() is the statement's own line.
    QTEST(plan.lines().front().code, "code");
}

// Unmarking a line leaves its amount out of every balance after it, which
// then parts from the bank's.
void TestImportPlan::toggleCarriesBalances()
{
    Fixture f(QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 1000, 1000, 'a')"));
    AccountRows account(f.db, QStringLiteral("1"));
    ImportPlan plan(statementOf({"2024/01/02 -100 +0 =900 b", "2024/01/03 -200 +0 =700 c"}), account, silent);
    // Unmarking the payment of 100 leaves 1000 to carry on, so the second line ends at 1000 - 200
    // = 800 against the bank's 700.
    QVERIFY(plan.toggle(0));
    QCOMPARE(plan.markedCount(), 1);
    QCOMPARE(plan.lines()[1].balance, std::optional<qint64>(800));
    QCOMPARE(::verdicts(plan), (QStringList{"・新規", "○残高差 100"}));
    QCOMPARE(plan.rowsToAdd().size(), size_t(1));
    QVERIFY(plan.toggle(0));
    QCOMPARE(plan.balanceVerdict(), QStringLiteral("銀行の残高と一致しています"));

    // toggle returns false for a line the reader left out: it has no amounts to add, so it must
    // stay unmarked.
    ImportPlan withLeftOut(statementOf({"✗"}), account, silent);
    QVERIFY(!withLeftOut.toggle(0));
    QCOMPARE(withLeftOut.markedCount(), 0);
}

// A second check of the same statement keeps the user's marks and typed
// categories line by line; only a line whose verdict changed takes the new
// check's mark, and is counted.
void TestImportPlan::checkedAgainKeepsChoices()
{
    Fixture f(QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 1000, 1000, 'a'), (2, 1, '2024/01/02', 11, 100, NULL, 900, 'b')"));
    // One statement is shared by both plans, so their lines correspond by position when choices
    // are carried over.
    const auto statement = statementOf({"2024/01/02 -100 +0 =900 b", "2024/01/03 -200 +0 =700 c",
                                        "2024/01/04 -300 +0 =400 d", "2024/01/05 -0 +50 =450 e"});
    AccountRows before(f.db, QStringLiteral("1"));
    ImportPlan earlier(statement, before, silent);
    QVERIFY(earlier.toggle(1));
    earlier.setCode(2, QStringLiteral("17"));
    earlier.setCode(3, QStringLiteral("7"));
    // The first line matches CNT 2. The second was unmarked by hand, so the third carries on from
    // 900 to 600 against the bank's 400, a difference of 200.
    QCOMPARE(::verdicts(earlier), (QStringList{"・重複 CNT 2", "・新規", "○残高差 200", "○新規"}));

    // Line 1 is no longer stored, line 4 now is.
    fixture::execAll(f.db.handle(), QStringLiteral("delete from AKZDTY where CNT = 2;"
                                                   "insert into AKZDTY values (3, 1, '2024/01/01', 11, 100, NULL, 900, 'b'),"
                                                   " (4, 1, '2024/01/04', 11, 300, NULL, 600, 'd')"));
    AccountRows after(f.db, QStringLiteral("1"));
    ImportPlan again(statement, after, silent);
    // The first line turned from duplicate to new and is marked again; the third turned from new
    // to duplicate and loses its mark. The second keeps the user's unmarking because it was new in
    // both checks, so it is not counted.
    const MarksChanged changed = again.keepChoicesOf(earlier);
    QCOMPARE(changed.marked, 1);
    QCOMPARE(changed.unmarked, 1);
    // The account now ends at CNT 4 with 600, so the first line reaches 600 - 100 = 500 against
    // the bank's 900, hence -400.
    QCOMPARE(::verdicts(again), (QStringList{"○残高差 -400", "・新規", "・重複 CNT 4", "○新規"}));
    // The typed 17 stays although the line is now a duplicate; codes are carried over regardless
    // of the changed verdict.
    QCOMPARE(again.lines()[2].code, qint64(17));
    QCOMPARE(again.lines()[3].code, qint64(7));
    QCOMPARE(again.lines()[0].code, qint64(11));
    QCOMPARE(again.rowsToAdd().size(), size_t(2));
}

// Carrying on from a balance that is no number would make every new balance
// wrong; a row before it with one is no matter.
void TestImportPlan::unreadableLastBalanceRefused()
{
    // SQLite keeps text that is no number as text even in an Integer column, which is how 'abc'
    // gets into ZG of the highest CNT.
    Fixture f(QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 1000, 'x', 'a'), (2, 1, '2024/01/02', 1, NULL, 5, 'abc', 'b')"));
    QVERIFY_THROWS_EXCEPTION(MavoError, AccountRows(f.db, QStringLiteral("1")));
    Fixture earlier(QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 1000, 'x', 'a'), (2, 1, '2024/01/02', 1, NULL, 5, 1005, 'b')"));
    QCOMPARE(AccountRows(earlier.db, QStringLiteral("1")).lastBalance(), qint64(1005));
}

void TestImportPlan::codeFollowsDirection()
{
    Fixture f;
    AccountRows account(f.db, QStringLiteral("1"));
    ImportPlan plan(statementOf({"2024/01/02 -100 +0 =? b", "2024/01/03 -0 +100 =? c"}), account, silent);
    // A payment refuses 5 and text that is not wholly a number, and a receipt refuses 11. The
    // check after these shows that a refusal leaves the earlier code in place.
    QVERIFY_THROWS_EXCEPTION(MavoError, plan.setCode(0, QStringLiteral("5")));
    QVERIFY_THROWS_EXCEPTION(MavoError, plan.setCode(0, QStringLiteral("1x")));
    QVERIFY_THROWS_EXCEPTION(MavoError, plan.setCode(1, QStringLiteral("11")));
    QCOMPARE(plan.lines()[0].code, qint64(11));
    // Full-width digits are accepted and read as 15. The 10 below is the highest receipt code
    // tried here, next to the 11 that was refused.
    plan.setCode(0, QStringLiteral("１５"));
    plan.setCode(1, QStringLiteral("10"));
    QCOMPARE(plan.lines()[0].code, qint64(15));
    QCOMPARE(plan.lines()[1].code, qint64(10));
}

// New rows follow the highest CNT of the whole table, whichever account holds
// it; the empty amount is stored as none and the description cut as the
// catalogue says.
void TestImportPlan::addsAfterHighestCount()
{
    Fixture f(QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 1000, 1000, 'a'), (41, 2, '2024/01/01', 1, NULL, 5, 5, 'b')"));
    AccountRows account(f.db, QStringLiteral("1"));
    const ImportPlan plan(statementOf({"2024/01/02 -100 +0 =900 ｽｰﾊﾟｰﾏｰｹｯﾄ東町店", "2024/01/03 -0 +50 =950 c"}),
                          account, silent);
    // CNT 41 belongs to account 2 but still sets the start. Two rows are added, 42 and 43, and the
    // returned number is the first of them.
    QCOMPARE(ImportLedger::addRows(f.db, QStringLiteral("1"), plan.rowsToAdd(), silent), qint64(42));
    // The description is cut to 8 characters, where a half-width semi-voiced mark counts as one of
    // its own: ﾊﾟ takes two.
    QCOMPARE(f.stored(QStringLiteral("select CNT, KID, DT, KB, HG, UG, ZG, TYO from AKZDTY where CNT > 41")),
             (QStringList{"42,1,'2024/01/02',11,100,NULL,900,'ｽｰﾊﾟｰﾏｰｹ'", "43,1,'2024/01/03',1,NULL,50,950,'c'"}));
}

void TestImportPlan::failedAddLeavesNothing()
{
    Fixture f(QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 1000, 1000, 'a')"));
    // The trigger fires on the second row, when the first is already inserted. Its abort undoes
    // just the failing statement, so an unchanged table shows that the whole import ran in one
    // transaction.
    fixture::execAll(f.db.handle(), QStringLiteral("create trigger refuse before insert on AKZDTY when new.TYO = 'bad'"
                                                   " begin select raise(abort, 'refused'); end;"));
    AccountRows account(f.db, QStringLiteral("1"));
    const ImportPlan plan(statementOf({"2024/01/02 -100 +0 =900 fine", "2024/01/03 -0 +50 =950 bad"}), account, silent);
    const QStringList before = f.stored();
    QVERIFY_THROWS_EXCEPTION(MavoError, ImportLedger::addRows(f.db, QStringLiteral("1"), plan.rowsToAdd(), silent));
    QCOMPARE(f.stored(), before);

    // Stopped after thousands of rows were written, the import takes them back.
    struct StopAtSecondReport : Progress {
        int reports = 0;
        // Returns true for the first report and false for the second, which asks the work to stop.
        bool advance(int, int) override { return ++reports < 2; }
    } stopping;
    // Enough rows for progress to be reported at least twice, so that the stop comes in the middle
    // of the writing.
    const std::vector<ImportedRow> many(10'000, ImportedRow{QStringLiteral("2024/01/02"), 11, 1, 0, 999, QStringLiteral("x")});
    QVERIFY_THROWS_EXCEPTION(WorkStopped, ImportLedger::addRows(f.db, QStringLiteral("1"), many, stopping));
    // No report follows the refused one, so the work ended at once rather than running on.
    QCOMPARE(stopping.reports, 2);
    QCOMPARE(f.stored(), before);
}

// Two monthly statements that share their last and first days: the second
// adds only what the first did not, and importing either again adds nothing.
void TestImportPlan::overlappingStatementsAddEachLineOnce()
{
    Fixture f(QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 1000, 1000, 'a')"));
    const QStringList january{"2024/01/30 -100 +0 =900 x", "2024/01/31 -100 +0 =800 x"};
    const QStringList overlap{"2024/01/31 -100 +0 =800 x", "2024/02/01 -100 +0 =700 x", "2024/02/01 -100 +0 =600 x"};
    for (const QStringList& lines : {january, overlap, january, overlap}) {
        // Read anew in each round, since the rows added by the round before must be found as
        // duplicates.
        AccountRows account(f.db, QStringLiteral("1"));
        const ImportPlan plan(statementOf(lines), account, silent);
        // Agreement holds in the repeated rounds too: the account then ends at 600, but duplicates
        // are compared by their own stored balances, not by carrying on from 600.
        QCOMPARE(plan.balanceVerdict(), QStringLiteral("銀行の残高と一致しています"));
        if (plan.markedCount() > 0)
            ImportLedger::addRows(f.db, QStringLiteral("1"), plan.rowsToAdd(), silent);
    }
    // The first row, two from January and two from the overlap make 5. The four payments of 100
    // sum to 400 and the lowest balance is 1000 - 400 = 600.
    QCOMPARE(f.stored(QStringLiteral("select count(*), sum(HG), min(ZG) from AKZDTY where KID = 1")),
             QStringList{"5,400,600"});
}

void TestImportPlan::openingLine_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("agreement");

    const QString agree = QStringLiteral("銀行の残高と一致しています");
    const QString added = QStringLiteral("口座に行がないため、銀行の最初の行の残高から %1 の繰越 %2 円を加えます");
    // The balance before the first line is 9500 + 500 = 10000, stored as a receipt with code 1 and
    // dated the day before, so that the file's lines follow on from it.
    QTest::newRow("an empty account opens with the bank's first balance")
        << QString() << QStringList{"2024/01/05 -500 +0 =9500 a", "2024/01/06 -0 +2000 =11500 b"}
        << QStringList{"1,1,'2024/01/04',1,NULL,10000,10000,'繰越'", "2,1,'2024/01/05',11,500,NULL,9500,'a'",
                       "3,1,'2024/01/06',1,NULL,2000,11500,'b'"}
        << added.arg("2024/01/04", "10,000") << agree;
    // Undoing the receipt gives -200 - 300 = -500. A negative opening is written as a payment of
    // 500 with code 11, and the day before 1 March 2024 is 29 February.
    QTest::newRow("an overdrawn account opens with a payment")
        << QString() << QStringList{"2024/03/01 -0 +300 =-200 a"}
        << QStringList{"1,1,'2024/02/29',11,500,NULL,-500,'繰越'", "2,1,'2024/03/01',1,NULL,300,-200,'a'"}
        << added.arg("2024/02/29", "-500") << agree;
    // The left-out line has no date or balance to use, so the opening comes from the next one: 900
    // + 100 = 1000, on the day before 1 February.
    QTest::newRow("opened before the first line read")
        << QString() << QStringList{"✗", "2024/02/01 -100 +0 =900 a"}
        << QStringList{"1,1,'2024/01/31',1,NULL,1000,1000,'繰越'", "2,1,'2024/02/01',11,100,NULL,900,'a'"}
        << added.arg("2024/01/31", "1,000") << agree;
    QTest::newRow("no bank balance, nothing to open with")
        << QString() << QStringList{"2024/01/05 -500 +0 =? a"}
        << QStringList{"1,1,'2024/01/05',11,500,NULL,-500,'a'"} << QString() << QString();
    // The new row carries on from the highest CNT despite its earlier date: 5000 - 500 = 4500
    // against 9500, which is 5,000 off and is reported rather than hidden by an opening line.
    QTest::newRow("an account whose rows all lie after the statement is told, not guessed")
        << QStringLiteral("(1, 1, '2024/03/01', 1, NULL, 5000, 5000, 'x')") << QStringList{"2024/01/05 -500 +0 =9500 a"}
        << QStringList{"1,1,'2024/03/01',1,NULL,5000,5000,'x'", "2,1,'2024/01/05',11,500,NULL,4500,'a'"}
        << QStringLiteral("口座明細の行はすべてこの明細より後の日付です。明細より前の残高は分からないため、繰越は加えません")
        << QStringLiteral("2024/01/05 の行から銀行の残高と 5,000 円違います");
    QTest::newRow("an account with an earlier row carries it on")
        << QStringLiteral("(1, 1, '2024/01/01', 1, NULL, 10000, 10000, 'x')") << QStringList{"2024/01/05 -500 +0 =9500 a"}
        << QStringList{"1,1,'2024/01/01',1,NULL,10000,10000,'x'", "2,1,'2024/01/05',11,500,NULL,9500,'a'"}
        << QString() << agree;
}

// The first statement into a new account agrees with the bank from its first
// line, the opening line stored before it.
void TestImportPlan::openingLine()
{
    QFETCH(QString, rows);
    QFETCH(QStringList, lines);
    Fixture f(rows);
    AccountRows account(f.db, QStringLiteral("1"));
    const ImportPlan plan(statementOf(lines), account, silent);
    QTEST(plan.openingNote(), "note");
    QTEST(plan.balanceVerdict(), "agreement");
    // Note and agreement are compared before this, as they describe the plan; the rows then show
    // that the opening line is written first and takes the lowest new CNT.
    ImportLedger::addRows(f.db, QStringLiteral("1"), plan.rowsToAdd(), silent);
    QTEST(f.stored(), "stored");
}

// The user's choice on the opening line survives a second check, and the
// file's lines keep theirs beside it.
void TestImportPlan::openingLineCheckedAgain()
{
    Fixture f;
    const auto statement = statementOf({"2024/01/05 -500 +0 =9500 a", "2024/01/06 -0 +2000 =11500 b"});
    AccountRows before(f.db, QStringLiteral("1"));
    ImportPlan earlier(statement, before, silent);
    QVERIFY(earlier.lines().front().opening());
    QVERIFY(earlier.opens());
    QVERIFY(earlier.toggle(0));
    QVERIFY(!earlier.opens());
    QCOMPARE(earlier.openingNote(), QString());
    // The opening line takes index 0 and moves the file's lines down by one, so index 2 is the
    // receipt of 6 January.
    earlier.setCode(2, QStringLiteral("7"));
    // Without the opening line the account starts from 0, so the first payment ends at -500
    // against the bank's 9500: -10,000.
    QCOMPARE(::verdicts(earlier), (QStringList{"・新規 口座の繰越(銀行の最初の行の残高から)", "○残高差 -10,000", "○新規"}));

    AccountRows after(f.db, QStringLiteral("1"));
    ImportPlan again(statement, after, silent);
    again.keepChoicesOf(earlier);
    QCOMPARE(::verdicts(again), ::verdicts(earlier));
    QCOMPARE(again.lines()[2].code, qint64(7));
    // Both lines of the file are still marked; the unmarked opening line is not among the rows to
    // add.
    QCOMPARE(again.rowsToAdd().size(), size_t(2));
}

// Runs the slots with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestImportPlan)
#include "tst_importplan.moc"
