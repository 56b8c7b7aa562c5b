#include <QtTest>

#include <QTemporaryDir>

#include "DescriptionUses.h"
#include "Sqlite.h"

namespace {

const DescriptionUses::Columns ledgerColumns{QStringLiteral("AKZDTY"), QStringLiteral("KID"), QStringLiteral("HG"),
                                             QStringLiteral("UG")};

// A ledger table on its own connection, whose changes reach the kept
// descriptions as the data module passes them on.
struct Ledger {
    Ledger()
    {
        db.open(dir.filePath(QStringLiteral("SQDB.DB")));
        db.exec(QStringLiteral("create table AKZDTY ( CNT Integer, KID Integer, DT nchar(10), KB Integer,"
                               " HG Integer, UG Integer, ZG Integer, TYO nchar(60))"));
        db.whenChanged([this](const QString& table) {
            if (table == QStringLiteral("AKZDTY"))
                kept.changed(db.onlyAdded(table));
        });
    }
    void add(int kid, const QString& description, const QString& paid = QStringLiteral("NULL"))
    {
        db.exec(QStringLiteral("insert into AKZDTY (KID, HG, TYO) values (%1, %2, '%3')").arg(kid).arg(paid, description));
    }

    QTemporaryDir dir;
    Connection db;
    DescriptionUses kept{db, ledgerColumns};
};

QStringList texts(const QList<DescriptionUse>& uses)
{
    QStringList shown;
    for (const DescriptionUse& use : uses)
        shown << QStringLiteral("%1 %2 %3/%4").arg(use.text).arg(use.count).arg(use.paidOut, use.received);
    return shown;
}

}

// What completion offers: the descriptions stored, ranked, and kept current
// through every kind of write without reading the table at each question.
class TestDescriptionUses : public QObject {
    Q_OBJECT

private slots:
    void ranksOwnGroupFirst();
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

    QCOMPARE(texts(l.kept.matching(QStringLiteral("でん"), QStringLiteral("1"), 10)),
             QStringList({"ﾃﾞﾝｷ 2 5200/", "ﾃﾞﾝﾜ 2 3100/"}));
    QCOMPARE(texts(l.kept.matching(QStringLiteral("でん"), QStringLiteral("2"), 10)),
             QStringList({"ﾃﾞﾝｷ 1 9999/", "ﾃﾞﾝﾜ 1 3000/"}));
    QCOMPARE(texts(l.kept.matching(QStringLiteral("ﾜ"), QStringLiteral("9"), 10)), QStringList({"ﾃﾞﾝﾜ 2 3100/"}));
    QCOMPARE(texts(l.kept.matching(QStringLiteral("電話"), QStringLiteral("1"), 10)), QStringList({"電話ｶｰﾄﾞ 1 /"}));
    QVERIFY(l.kept.matching(QStringLiteral("ｽｰﾊﾟｰ"), QStringLiteral("1"), 10).isEmpty());
}

void TestDescriptionUses::keepsTenAtMost()
{
    Ledger l;
    for (int n = 0; n < 12; ++n) {
        for (int use = 0; use <= n; ++use)
            l.add(1, QStringLiteral("ｶﾞｽ%1").arg(n));
    }
    const QList<DescriptionUse> offered = l.kept.matching(QStringLiteral("がす"), QStringLiteral("1"), 10);
    QCOMPARE(offered.size(), 10);
    QCOMPARE(offered.first().text, QStringLiteral("ｶﾞｽ11"));
    QCOMPARE(offered.last().text, QStringLiteral("ｶﾞｽ2"));
}

void TestDescriptionUses::staysCurrentThroughWrites_data()
{
    QTest::addColumn<QStringList>("writes");

    QTest::newRow("a row added") << QStringList{"insert into AKZDTY (KID, TYO, HG) values (1, 'ｽｰﾊﾟｰ', 700)"};
    QTest::newRow("rows added in one transaction")
        << QStringList{"begin", "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ2')",
                       "insert into AKZDTY (KID, TYO) values (2, 'ｽｰﾊﾟｰ')", "commit"};
    QTest::newRow("a description changed") << QStringList{"update AKZDTY set TYO = 'ｽｰﾊﾟｰ銭湯' where rowid = 1"};
    QTest::newRow("an amount changed") << QStringList{"update AKZDTY set HG = 1 where rowid = 2"};
    QTest::newRow("a row deleted") << QStringList{"delete from AKZDTY where rowid = 2"};
    QTest::newRow("a row added after the last was deleted")
        << QStringList{"delete from AKZDTY where rowid = 3", "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ3')"};
    QTest::newRow("added and changed in one transaction")
        << QStringList{"begin", "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ')",
                       "update AKZDTY set TYO = 'ｽｰﾊﾟｰ4' where rowid = 1", "commit"};
    // An import empties the table whole, which names no row, and notes it.
    QTest::newRow("emptied and filled again")
        << QStringList{"begin", "delete from AKZDTY", "note", "insert into AKZDTY (KID, TYO) values (1, 'ｽｰﾊﾟｰ5')",
                       "commit"};
}

// After each write, what is kept answers as a fresh reading of the table.
void TestDescriptionUses::staysCurrentThroughWrites()
{
    QFETCH(QStringList, writes);
    Ledger l;
    l.add(1, QStringLiteral("ｽｰﾊﾟｰ"), QStringLiteral("680"));
    l.add(1, QStringLiteral("ｽｰﾊﾟｰ"), QStringLiteral("720"));
    l.add(2, QStringLiteral("ｽｰﾊﾟｰ"), QStringLiteral("900"));
    QCOMPARE(l.kept.matching(QStringLiteral("すー"), QStringLiteral("1"), 10).size(), 1);

    for (const QString& write : writes) {
        if (write == QStringLiteral("note"))
            l.db.noteChanged(QStringLiteral("AKZDTY"));
        else
            l.db.exec(write);
    }

    DescriptionUses fresh(l.db, ledgerColumns);
    for (const QString group : {"1", "2"}) {
        QCOMPARE(texts(l.kept.matching(QStringLiteral("すー"), group, 10)),
                 texts(fresh.matching(QStringLiteral("すー"), group, 10)));
    }
}

QTEST_GUILESS_MAIN(TestDescriptionUses)
#include "tst_descriptionuses.moc"
