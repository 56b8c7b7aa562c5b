/*
 * Checks which stored descriptions DescriptionUses offers for a typed text, in which order, and
 * whether its counts stay right while the table is written to. Ledger creates the table in a
 * temporary directory and passes each change its connection reports on to the kept object. The
 * tests write rows with plain SQL and then ask for matches. Ranking is compared with fixed lists,
 * while the write tests compare the kept answers with those of a new DescriptionUses and the
 * stored counts with a grouped query over the rows.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "DescriptionCounts.h"
#include "DescriptionReadings.h"
#include "DescriptionUses.h"
#include "Sqlite.h"

namespace {

// KID is the account a use is counted under; HG supplies the paid out amount and UG the received
// one.
const DescriptionUses::Columns ledgerColumns{QStringLiteral("AKZDTY"), QStringLiteral("KID"), QStringLiteral("HG"),
                                             QStringLiteral("UG")};

// A ledger table on its own connection, whose changes reach the kept
// descriptions as the data module passes them on.
struct Ledger {
    // The members are built before this body runs, so kept receives a connection that is not open
    // yet and must not be asked anything until the table exists. The callback holds this, so a
    // Ledger must stay where it was built.
    Ledger()
    {
        db.open(dir.filePath(QStringLiteral("SQDB.DB")));
        db.exec(QStringLiteral("create table AKZDTY ( CNT Integer, KID Integer, DT nchar(10), KB Integer,"
                               " HG Integer, UG Integer, ZG Integer, TYO nchar(60))"));
        db.whenChanged([this](const TableChange& change) { kept.told(change); });
    }
    void add(int kid, const QString& description, const QString& paid = QStringLiteral("NULL"))
    {
        // The amount goes in unquoted so that the default becomes a real NULL. The description is
        // quoted but not escaped, so it must hold no apostrophe.
        db.exec(QStringLiteral("insert into AKZDTY (KID, HG, TYO) values (%1, %2, '%3')").arg(kid).arg(paid, description));
    }
    // A number as third argument means repetitions, a string means the amount paid. Each
    // repetition is a row of its own with a higher rowid, so the last one is the latest use.
    void add(int kid, const QString& description, int times)
    {
        for (int n = 0; n < times; ++n)
            add(kid, description);
    }
    QStringList offered(const QString& typed, const QString& group)
    {
        QStringList texts;
        for (const DescriptionUse& use : kept.matching(typed, group, 10))
            texts << use.text;
        return texts;
    }

    // The order of these members matters: kept refers to db, and db has a file open in dir, so
    // they must be destroyed in the reverse order.
    QTemporaryDir dir;
    Connection db;
    DescriptionUses kept{db, ledgerColumns};
};

QStringList texts(DescriptionUses& uses, const QString& typed, const QString& group)
{
    QStringList shown;
    for (const DescriptionUse& use : uses.matching(typed, group, 10)) {
        const LatestAmounts amounts = uses.amountsOf(use);
        // Gives text, count, paid out and received, as in "ﾃﾞﾝｷ 2 5200/". Nothing follows the
        // slash because these tests never fill UG.
        shown << QStringLiteral("%1 %2 %3/%4").arg(use.text).arg(use.count).arg(amounts.paidOut, amounts.received);
    }
    return shown;
}

QStringList rows(Connection& db, const QString& sql)
{
    QStringList found;
    Statement statement(db.handle(), sql);
    while (statement.step()) {
        QStringList values;
        for (int c = 0; c < statement.columnCount(); ++c)
            values << statement.column(c).text;
        found << values.join(QLatin1Char('|'));
    }
    return found;
}

}

// What completion offers: the descriptions stored, ranked, and kept current
// through every kind of write without reading the table's rows at each
// question.
class TestDescriptionUses : public QObject {
    Q_OBJECT

private slots:
    void ranksOwnGroupFirst();
    void startsBeforeContains_data();
    void startsBeforeContains();
    void keepsTenAtMost();
    void staysCurrentThroughWrites_data();
    void staysCurrentThroughWrites();
};

// Ranked by count, then by the latest use; the other accounts' uses of one
// text count together, and a text the account uses itself is not offered
// twice. The amounts are those of the text's latest row.
void TestDescriptionUses::ranksOwnGroupFirst()
{
    Ledger l;
    l.add(2, QStringLiteral("ﾃﾞﾝﾜ"), QStringLiteral("3000"));
    l.add(3, QStringLiteral("ﾃﾞﾝﾜ"), QStringLiteral("3100"));
    l.add(1, QStringLiteral("ﾃﾞﾝｷ"), QStringLiteral("5000"));
    l.add(1, QStringLiteral("ﾃﾞﾝｷ"), QStringLiteral("5200"));
    l.add(2, QStringLiteral("ﾃﾞﾝｷ"), QStringLiteral("9999"));
    l.add(1, QStringLiteral("ｶﾞｽ"));
    l.add(1, QStringLiteral("電話ｶｰﾄﾞ"));
    l.add(1, QStringLiteral(""));

    // ﾃﾞﾝｷ shows account 1's own two uses and its latest amount 5200, not the 9999 of account 2.
    // ﾃﾞﾝﾜ is used only by accounts 2 and 3, whose single uses add up to 2, with the later amount
    // 3100.
    QCOMPARE(texts(l.kept, QStringLiteral("でん"), QStringLiteral("1")),
             QStringList({"ﾃﾞﾝｷ 2 5200/", "ﾃﾞﾝﾜ 2 3100/"}));
    // Both texts have one use in account 2, so the later row, ﾃﾞﾝｷ, goes first. The uses in other
    // accounts are not added to its own.
    QCOMPARE(texts(l.kept, QStringLiteral("でん"), QStringLiteral("2")),
             QStringList({"ﾃﾞﾝｷ 1 9999/", "ﾃﾞﾝﾜ 1 3000/"}));
    // Account 9 has no rows, so the offer comes wholly from the others.
    QCOMPARE(texts(l.kept, QStringLiteral("ﾜ"), QStringLiteral("9")), QStringList({"ﾃﾞﾝﾜ 2 3100/"}));
    QCOMPARE(texts(l.kept, QStringLiteral("電話"), QStringLiteral("1")), QStringList({"電話ｶｰﾄﾞ 1 /"}));
    QVERIFY(l.kept.matching(QStringLiteral("ｽｰﾊﾟｰ"), QStringLiteral("1"), 10).isEmpty());
}

void TestDescriptionUses::startsBeforeContains_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("offered");

    // Three levels show here: ﾗﾝﾁ starts the text, 昼食(ﾗﾝﾁ) has a word starting after the bracket,
    // and ﾄﾞﾗｯｸﾞｽﾄｱ holds it only inside, so it comes last despite its five uses.
    QTest::newRow("the text starts with it, used less") << "ら" << "1" << QStringList{"ﾗﾝﾁ", "昼食(ﾗﾝﾁ)", "ﾄﾞﾗｯｸﾞｽﾄｱ"};
    // The kind of match outranks the account: ｲｵﾝｽｰﾊﾟｰ is account 1's own with four uses, yet it
    // follows two texts used once in account 2.
    QTest::newRow("a word starts with it, in another account")
        << "すー" << "1" << QStringList{"ｽｰﾂ", "ﾃﾞﾋﾞｯﾄ ｽｰﾊﾟｰ", "ｲｵﾝｽｰﾊﾟｰ"};
    QTest::newRow("in its own account") << "すー" << "2" << QStringList{"ｽｰﾂ", "ﾃﾞﾋﾞｯﾄ ｽｰﾊﾟｰ", "ｲｵﾝｽｰﾊﾟｰ"};
    QTest::newRow("only inside, own account first") << "ぱー" << "1" << QStringList{"ｲｵﾝｽｰﾊﾟｰ", "ﾃﾞﾋﾞｯﾄ ｽｰﾊﾟｰ"};
    // All three start with the typed sound, so the account's own come first by count, 3 then 1,
    // and account 2's text last.
    QTest::newRow("kanji found by the start of its reading")
        << "で" << "1" << QStringList{"ﾃﾞﾝｷ", "電車", "ﾃﾞﾋﾞｯﾄ ｽｰﾊﾟｰ"};
    QTest::newRow("the whole reading, in katakana") << "デンシャ" << "1" << QStringList{"電車"};
    QTest::newRow("inside the reading") << "しゃ" << "1" << QStringList{"電車"};
    QTest::newRow("by its own text") << "電" << "1" << QStringList{"電車"};
    QTest::newRow("kanji without a reading kept") << "しょ" << "1" << QStringList{};
}

// Typing the start of a description finds it before one that only holds the
// text inside a word, however often that one was used: ﾄﾞﾗｯｸﾞｽﾄｱ, used most,
// must never be the first offer for ら while ﾗﾝﾁ is stored.
void TestDescriptionUses::startsBeforeContains()
{
    QFETCH(QString, typed);
    QFETCH(QString, group);
    QFETCH(QStringList, offered);
    Ledger l;
    l.add(1, QStringLiteral("ﾄﾞﾗｯｸﾞｽﾄｱ"), 5);
    l.add(1, QStringLiteral("ﾗﾝﾁ"), 2);
    l.add(1, QStringLiteral("ｲｵﾝｽｰﾊﾟｰ"), 4);
    l.add(2, QStringLiteral("ﾃﾞﾋﾞｯﾄ ｽｰﾊﾟｰ"), 1);
    l.add(1, QStringLiteral("電車"), 1);
    l.add(1, QStringLiteral("ﾃﾞﾝｷ"), 3);
    l.add(2, QStringLiteral("ｽｰﾂ"), 1);
    l.add(1, QStringLiteral("昼食(ﾗﾝﾁ)"), 1);
    l.add(1, QStringLiteral("書籍"), 1);
    // Only 電車 gets a reading. 書籍 stays without one, which is why しょ finds nothing.
    DescriptionReadings::keep(l.db, QStringLiteral("電車"), QStringLiteral("でんしゃ"));

    QCOMPARE(l.offered(typed, group), offered);
}

void TestDescriptionUses::keepsTenAtMost()
{
    Ledger l;
    // ｶﾞｽ0 is used once and ｶﾞｽ11 twelve times, so the ten most used run from ｶﾞｽ11 down to ｶﾞｽ2,
    // and ｶﾞｽ1 and ｶﾞｽ0 drop out.
    for (int n = 0; n < 12; ++n)
        l.add(1, QStringLiteral("ｶﾞｽ%1").arg(n), n + 1);
    const QList<DescriptionUse> offered = l.kept.matching(QStringLiteral("がす"), QStringLiteral("1"), 10);
    QCOMPARE(offered.size(), 10);
    QCOMPARE(offered.first().text, QStringLiteral("ｶﾞｽ11"));
    QCOMPARE(offered.last().text, QStringLiteral("ｶﾞｽ2"));
}

void TestDescriptionUses::staysCurrentThroughWrites_data()
{
    // The rowids in these writes are those of the five rows the test adds first: 1 and 2 are ｽｰﾊﾟｰ
    // in account 1, 3 is ｽｰﾊﾟｰ in account 2, 4 is ｽｰﾂ, and 5 has an empty description.
    QTest::addColumn<QStringList>("writes");

    QTest::newRow("a row added") << QStringList{"insert into AKZDTY (KID, TYO, HG) values (1, 'ｽｰﾊﾟｰ', 700)"};
    QTest::newRow("rows added in one transaction")
        << QStringList{"begin", "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ2')",
                       "insert into AKZDTY (KID, TYO) values (2, 'ｽｰﾊﾟｰ')", "commit"};
    QTest::newRow("a description changed") << QStringList{"update AKZDTY set TYO = 'ｽｰﾊﾟｰ銭湯' where rowid = 1"};
    QTest::newRow("the latest row's description changed")
        << QStringList{"update AKZDTY set TYO = 'ｽｰﾊﾟｰ銭湯' where rowid = 2"};
    // Account 1 drops to one use with rowid 1 as its latest, while account 2 rises to two and
    // keeps rowid 3 as its latest.
    QTest::newRow("a row moved to another account") << QStringList{"update AKZDTY set KID = 2 where rowid = 2"};
    QTest::newRow("a description emptied") << QStringList{"update AKZDTY set TYO = '' where rowid = 4"};
    QTest::newRow("a description given to a row without one")
        << QStringList{"update AKZDTY set TYO = 'ｽｰﾊﾟｰ' where rowid = 5"};
    // The count stays 2, but row 2 is the latest use, so the amount offered must turn from 720 to
    // 1.
    QTest::newRow("an amount changed") << QStringList{"update AKZDTY set HG = 1 where rowid = 2"};
    QTest::newRow("a new balance and row number") << QStringList{"update AKZDTY set ZG = 5, CNT = 9"};
    // The latest use must fall back to rowid 1, and the amount with it to 680.
    QTest::newRow("the latest row deleted") << QStringList{"delete from AKZDTY where rowid = 2"};
    QTest::newRow("the only row of a description deleted") << QStringList{"delete from AKZDTY where rowid = 4"};
    // SQLite gives the new row the highest rowid plus one, which is 5 again, so a rowid seen
    // before can now stand for another description.
    QTest::newRow("a row added after the last was deleted")
        << QStringList{"delete from AKZDTY where rowid = 5", "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ3')"};
    QTest::newRow("added and changed in one transaction")
        << QStringList{"begin", "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ')",
                       "update AKZDTY set TYO = 'ｽｰﾊﾟｰ4' where rowid = 1", "commit"};
    // The change is made but never committed, so the answers must be those from before it.
    QTest::newRow("changed and rolled back")
        << QStringList{"begin", "update AKZDTY set TYO = 'ｽｰﾊﾟｰ4' where rowid = 2", "rollback"};
    QTest::newRow("emptied and filled again")
        << QStringList{"begin", "delete from AKZDTY", "note", "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ5')",
                       "commit"};
    // An import empties the table whole, which names no row, and notes it;
    // it stops the counting first, which the next question starts again.
    QTest::newRow("filled whole by an import")
        << QStringList{"begin", "forget", "delete from AKZDTY", "note",
                       "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ5')",
                       "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ5')", "commit"};
    // A copy put back that was made before the counts were kept has none.
    QTest::newRow("a copy from before the counts put back")
        << QStringList{"begin", "drop trigger AKZDTY_TYOUSE_ADD", "drop trigger AKZDTY_TYOUSE_DROP",
                       "drop trigger AKZDTY_TYOUSE_MOVE", "drop table TYOUSE", "drop table TYOYOMI",
                       "insert into AKZDTY (KID, TYO) values (2, 'ｽｰﾊﾟｰ6')", "note", "commit"};
}

// After each write, the counts the ledger keeps are those of its rows, and
// what is kept in memory answers as a fresh reading of them.
void TestDescriptionUses::staysCurrentThroughWrites()
{
    QFETCH(QStringList, writes);
    Ledger l;
    l.add(1, QStringLiteral("ｽｰﾊﾟｰ"), QStringLiteral("680"));
    l.add(1, QStringLiteral("ｽｰﾊﾟｰ"), QStringLiteral("720"));
    l.add(2, QStringLiteral("ｽｰﾊﾟｰ"), QStringLiteral("900"));
    l.add(1, QStringLiteral("ｽｰﾂ"), QStringLiteral("30000"));
    l.add(1, QStringLiteral(""), QStringLiteral("1"));
    // Asked before the writes so that kept already holds an answer that could go stale. The two
    // texts found are ｽｰﾊﾟｰ and ｽｰﾂ.
    QCOMPARE(l.kept.matching(QStringLiteral("すー"), QStringLiteral("1"), 10).size(), 2);

    for (const QString& write : writes) {
        // "note" and "forget" are not SQL but stand for calls, made at their place among the
        // statements.
        if (write == QStringLiteral("note"))
            l.db.noteChanged(QStringLiteral("AKZDTY"));
        else if (write == QStringLiteral("forget"))
            DescriptionCounts::forget(l.db, QStringLiteral("AKZDTY"));
        else
            l.db.exec(write);
    }

    for (const QString group : {"1", "2"}) {
        // The kept object is asked before the fresh one is built, so that nothing the fresh one
        // does to the stored counts can hide a stale answer.
        const QStringList found = texts(l.kept, QStringLiteral("すー"), group);
        DescriptionUses fresh(l.db, ledgerColumns);
        QCOMPARE(found, texts(fresh, QStringLiteral("すー"), group));
    }
    // One line per account and text, at the start "1|ｽｰﾊﾟｰ|2|2" for two uses with rowid 2 as the
    // latest. A text no longer used must have no line at all, since the grouped query gives none
    // for it.
    QCOMPARE(rows(l.db, QStringLiteral("select GRP, TYO, N, LATEST from TYOUSE where TBL = 'AKZDTY'"
                                       " order by GRP, TYO")),
             rows(l.db, QStringLiteral("select KID, TYO, count(*), max(rowid) from AKZDTY where TYO <> ''"
                                       " group by KID, TYO order by KID, TYO")));
}

QTEST_GUILESS_MAIN(TestDescriptionUses)
#include "tst_descriptionuses.moc"
