/*
 * Checks how the codes in column KB of the account ledger AKZDTY get their names from the table
 * Categories. A test may first write an older ledger with prepareLedger; schema.uqCdb then
 * connects and makes the table where it is lacking, and the results are read through
 * Categories::find, Categories::unnamedCodes or plain SQL. Edits go through the cursor dm.qhm,
 * opened by shown, in the way a grid would make them. Several tests compare the ledger rows before
 * and after, since naming, renaming and deleting a category must leave them untouched.
 */
#include <QtTest>

#include "Builder.h"
#include "Categories.h"
#include "DataFixture.h"
#include "DataModule.h"
#include "Schema.h"
#include "TestLedger.h"

namespace {

// The columns of the 費目 cursor, left to right.
enum Column { Code, Name, Group, Transfer, Reading };

// A data module and builder connected to the ledger in the current folder.
struct Fixture {
    // Declared in the order of dependence: the builder takes its sources from dm, and the schema
    // works with both. The TestLedger has to exist before this struct connects, and db is of use
    // only after schema.uqCdb or dm.csq.open. Messages from the builder are dropped.
    Tdm dm;
    Builder b{dm.builderSources(), [](const QString&) {}};
    Schema schema{dm, b, {}};

    sqlite3* db() const { return dm.csq.handle(); }
    QStringList rows(const QString& sql) const { return fixture::literalRows(db(), sql); }
    // rowid is read along with the columns, so a row that was deleted and written again under
    // another rowid would show as a change.
    QStringList ledgerRows() const { return rows(QStringLiteral("select rowid, * from AKZDTY")); }
    // The cursor of the page, open on what the page shows.
    Cursor& shown()
    {
        // The returned cursor belongs to dm, so the reference is good only as long as the Fixture.
        // The rows are read on opening, so a test that wants to see a ledger row must write it
        // before this call.
        dm.qhm.setSql(Categories::select(dm.csq, dm.selects));
        dm.qhm.open();
        return dm.qhm;
    }
};

// The ledger of an older Mavo: its account ledger with these rows (KB, TYO),
// made before the program first connects to it.
void prepareLedger(const QString& path, const QString& values)
{
    // values is one or more bracketed rows with seven entries each, in the order of the insert's
    // column list. HG is not in that list and stays NULL.
    fixture::execFile(path, QStringLiteral("create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer,"
                                           " HG Integer, UG Integer, ZG Integer, TYO nchar(60));"
                                           "insert into AKZDTY (CNT, KID, DT, KB, UG, ZG, TYO) values ")
                                + values);
}

QString nameOf(Connection& db, qint64 code)
{
    const std::optional<Categories::Category> category = Categories::find(db, code);
    return category ? category->name : QStringLiteral("<none>");
}

// Types a row into the cursor as the grid does, one field at a time, and
// posts it; the message of the refusal, empty when it was stored.
QString typedRow(Cursor& cursor, const QStringList& texts)
{
    // Both the typing and the posting run inside mavoErrorOf, so a refusal is caught whichever
    // step raises it. For a stored row the result is the text <no MavoError>, which callers
    // compare with.
    return fixture::mavoErrorOf([&] {
        for (int c = 0; c < texts.size(); ++c) {
            // A null string leaves the field alone, while an empty one is typed and clears it. So
            // {QString(), "x"} changes only the second column, and {QString(), ""} empties it.
            if (!texts[c].isNull())
                cursor.setFieldText(c, texts[c]);
        }
        cursor.post();
    });
}

}

class TestCategories : public QObject {
    Q_OBJECT

private slots:
    void defaultsOnANewLedger_data();
    void defaultsOnANewLedger();
    void codesInUseKeepTheirMeaning_data();
    void codesInUseKeepTheirMeaning();
    void madeOnce();
    void oldLedgerOpenedUnchanged();
    void renameLeavesTheRows();
    void refusedRows_data();
    void refusedRows();
    void unnamedCodeNamedInItsRow();
    void deletingLeavesTheRows();
};

void TestCategories::defaultsOnANewLedger_data()
{
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<QString>("reading");

    // The name doubles as the label of the data row, so it has to be unique within the table.
    const auto row = [](qint64 code, const char* name, const char* group, bool transfer, const char* reading) {
        QTest::newRow(name) << code << QString::fromUtf8(name) << QString::fromUtf8(group) << transfer
                            << QString::fromUtf8(reading);
    };
    row(1, "給与", "実収入", false, "きゅうよ");
    row(2, "事業・内職", "実収入", false, "じぎょう・ないしょく");
    row(3, "繰越", "繰入金", false, "くりこし");
    row(4, "その他の収入", "実収入", false, "そのたのしゅうにゅう");
    row(9, "振替", "振替", true, "ふりかえ");
    row(11, "食料", "食料", false, "しょくりょう");
    row(12, "住居", "住居", false, "じゅうきょ");
    row(13, "光熱・水道", "光熱・水道", false, "こうねつ・すいどう");
    row(14, "家具・家事用品", "家具・家事用品", false, "かぐ・かじようひん");
    row(15, "被服及び履物", "被服及び履物", false, "ひふくおよびはきもの");
    row(16, "保健医療", "保健医療", false, "ほけんいりょう");
    row(17, "交通・通信", "交通・通信", false, "こうつう・つうしん");
    row(18, "教育", "教育", false, "きょういく");
    row(19, "教養娯楽", "教養娯楽", false, "きょうようごらく");
    row(20, "その他の消費支出", "その他の消費支出", false, "そのたのしょうひししゅつ");
    row(21, "税・社会保険料", "非消費支出", false, "ぜい・しゃかいほけんりょう");
    // Code 99 has the same name as code 9 and is therefore added by hand with a label of its own.
    QTest::newRow("振替 of payments") << qint64(99) << QStringLiteral("振替") << QStringLiteral("振替") << true
                                      << QStringLiteral("ふりかえ");
}

// The example row of a new ledger (区分 3, 繰越) is the default's own, so the
// whole list is written.
void TestCategories::defaultsOnANewLedger()
{
    QFETCH(qint64, code);
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(bool, transfer);
    QFETCH(QString, reading);
    TestLedger ledger;
    Fixture f;
    f.schema.uqCdb();

    const std::optional<Categories::Category> category = Categories::find(f.dm.csq, code);
    QVERIFY(category);
    QCOMPARE(category->name, name);
    QCOMPARE(category->group, group);
    QCOMPARE(category->transfer, transfer);
    QCOMPARE(category->reading, reading);
    // Sixteen rows from the helper and the one for code 99 make 17.
    QCOMPARE(f.rows(QStringLiteral("select count(*) from Categories")), QStringList{"17"});
    QCOMPARE(Categories::unnamedCodes(f.dm.csq), std::vector<qint64>{});
}

void TestCategories::codesInUseKeepTheirMeaning_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");

    // Code 1 with the description 給与, which is also its default name, so this row does not stand
    // in the way of naming code 1.
    const QString other = QStringLiteral("(1, 1, '2024/01/05', 1, 100, 100, '給与')");
    QTest::newRow("unused") << other << qint64(12) << QStringLiteral("住居") << false;
    // Two rows use code 1, and both carry the default name as their description, so the default is
    // still given.
    QTest::newRow("used as the default") << other + QStringLiteral(", (2, 1, '2024/01/25', 1, 50, 150, '給与')")
                                         << qint64(1) << QStringLiteral("給与") << false;
    QTest::newRow("used otherwise") << QStringLiteral("(1, 1, '2024/01/05', 11, NULL, 0, 'ATM引出')") << qint64(11)
                                    << QStringLiteral("<none>") << true;
    // One differing description among the rows of a code is enough: 賞与 beside 給与 leaves code 1
    // without a name.
    QTest::newRow("used as the default and otherwise")
        << other + QStringLiteral(", (2, 1, '2024/01/25', 1, 50, 150, '賞与')") << qint64(1)
        << QStringLiteral("<none>") << true;
    // A missing description counts as a different use, although 3 with 繰越 is a default.
    QTest::newRow("used without a description")
        << QStringLiteral("(1, 1, '2024/01/05', 3, 10, 10, NULL)") << qint64(3) << QStringLiteral("<none>") << true;
    // 5 is not among the default codes, so no name can be given whatever the description says.
    QTest::newRow("outside the list") << QStringLiteral("(1, 1, '2024/01/05', 5, 10, 10, '積立')") << qint64(5)
                                      << QStringLiteral("<none>") << true;
}

void TestCategories::codesInUseKeepTheirMeaning()
{
    QFETCH(QString, rows);
    QFETCH(qint64, code);
    QFETCH(QString, name);
    QFETCH(bool, listed);
    TestLedger ledger;
    prepareLedger(ledger.databasePath(), rows);
    Fixture f;
    f.schema.uqCdb();

    QCOMPARE(nameOf(f.dm.csq, code), name);
    // A code that got no name must be reported here, and one that got its default, or is not used,
    // must not.
    const std::vector<qint64> unnamed = Categories::unnamedCodes(f.dm.csq);
    QCOMPARE(std::find(unnamed.begin(), unnamed.end(), code) != unnamed.end(), listed);

    // Listed below the named codes, with an empty name.
    Cursor& shown = f.shown();
    shown.last();
    // The unnamed code comes last even when it is the smallest number, such as 1. Each data row
    // leaves at most one code unnamed, so the last row is either that code or 99, the highest
    // default.
    QCOMPARE(shown.field(QStringLiteral("code")).asString(), QString::number(listed ? code : 99));
    QCOMPARE(shown.field(QStringLiteral("name")).asString(), listed ? QString() : QStringLiteral("振替"));
}

// The list is written when the table is made, never again: a 費目 the user
// deleted stays deleted.
void TestCategories::madeOnce()
{
    TestLedger ledger;
    Fixture f;
    f.schema.uqCdb();
    fixture::execAll(f.db(), QStringLiteral("delete from Categories where code = 11"));

    // The second call finds the table in place. Code 11 must stay away, which leaves 16 of the 17.
    f.schema.uqCdb();

    QCOMPARE(nameOf(f.dm.csq, 11), QStringLiteral("<none>"));
    QCOMPARE(f.rows(QStringLiteral("select count(*) from Categories")), QStringList{"16"});
}

// Every table and row an older Mavo left stays as it was, byte for byte.
void TestCategories::oldLedgerOpenedUnchanged()
{
    TestLedger ledger;
    {
        // Makes a complete ledger and drops Categories again, which gives the state before that
        // table was introduced. The block ends the connection before the file is opened anew.
        Fixture f;
        f.schema.uqCdb();
        // Code 11 is used with a description other than its default 食料, and 7 is not a default
        // code, so both must end up without a name.
        fixture::execAll(f.db(), QStringLiteral("drop table Categories;"
                                                "insert into AKZDTY values (2, 1, '2024/01/05', 11, 500, NULL,"
                                                " -490, 'ｽｰﾊﾟｰ'), (3, 1, '2024/01/06', 7, NULL, 5, -485, '');"
                                                "insert into AKZGIO values (2, '2024/01/05', 3, NULL, 7, '食料')"));
    }
    // Collects the definitions and the rows of the older tables as literals. Categories is left
    // out because opening the ledger is expected to add it. The types of KB and the bytes of TYO
    // are read besides, so a changed type or encoding shows as well.
    const auto everything = [](sqlite3* db) {
        QStringList all = fixture::literalRows(db, QStringLiteral("select type, name, sql from sqlite_master"
                                                                  " where name <> 'Categories' order by name"));
        for (const char* table : {"AKZDTY", "AKZLST", "AKZGIO", "LKSZ", "AAATBN", "AAATST"})
            all << fixture::literalRows(db, QStringLiteral("select rowid, * from ") + QString::fromLatin1(table));
        all << fixture::literalRows(db, QStringLiteral("select typeof(KB), hex(TYO) from AKZDTY"));
        return all;
    };
    QStringList before;
    {
        Fixture f;
        // Opened directly and not through uqCdb, which would make Categories and could not show
        // the state before the upgrade.
        f.dm.csq.open(ledger.databasePath());
        before = everything(f.db());
    }

    Fixture f;
    f.schema.uqCdb();

    QCOMPARE(everything(f.db()), before);
    QCOMPARE(nameOf(f.dm.csq, 11), QStringLiteral("<none>"));
    QCOMPARE(nameOf(f.dm.csq, 3), QStringLiteral("繰越"));
    // The codes come in ascending order. 3 is absent because the example row of a new ledger uses
    // it with its default description.
    QCOMPARE(Categories::unnamedCodes(f.dm.csq), (std::vector<qint64>{7, 11}));
}

// The rows keep their code; the new name is theirs through it.
void TestCategories::renameLeavesTheRows()
{
    TestLedger ledger;
    // Both rows use the default description of code 11, so the code starts out named and there is
    // a stored category to rename.
    prepareLedger(ledger.databasePath(), QStringLiteral("(1, 1, '2024/01/05', 11, NULL, 0, '食料'),"
                                                        " (2, 1, '2024/01/06', 11, NULL, 0, '食料')"));
    Fixture f;
    f.schema.uqCdb();
    const QStringList before = f.ledgerRows();
    Cursor& shown = f.shown();
    QVERIFY(shown.locate(QStringLiteral("code"), QStringLiteral("11")));

    // The null first entry leaves the code field untouched; only the name is typed.
    QCOMPARE(typedRow(shown, {QString(), QStringLiteral("食費")}), QStringLiteral("<no MavoError>"));

    QCOMPARE(f.ledgerRows(), before);
    for (const QString& code : f.rows(QStringLiteral("select KB from AKZDTY")))
        QCOMPARE(nameOf(f.dm.csq, code.toLongLong()), QStringLiteral("食費"));
    // Group, transfer mark and reading keep their defaults: the edit may change no column but the
    // name.
    QCOMPARE(f.rows(QStringLiteral("select * from Categories where code = 11")),
             QStringList{"11,'食費','食料',0,'しょくりょう'"});
}

void TestCategories::refusedRows_data()
{
    // true edits the stored row of code 11, false appends a new row.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");

    // A null string, so the field is not typed at all. This differs from the "" in the last row,
    // which clears a stored name.
    const QString none;
    QTest::newRow("a code already named") << false << QStringList{"11", "外食", "食料"}
                                          << QStringLiteral("区分 11 は既にあります");
    QTest::newRow("no code") << false << QStringList{none, "外食", "食料"}
                             << QStringLiteral("区分を入力してください(0 から 9999 の整数)");
    QTest::newRow("a code past 9999") << false << QStringList{"10000", "外食", "食料"}
                                      << QStringLiteral("区分 '10000' は使えません。0 から 9999 の整数で入力してください");
    QTest::newRow("a code below 0") << false << QStringList{"-1", "外食", "食料"}
                                    << QStringLiteral("区分 '-1' は使えません。0 から 9999 の整数で入力してください");
    QTest::newRow("no name") << false << QStringList{"30", none, "食料"}
                             << QStringLiteral("区分 30 の費目を入力してください");
    // The name is a single full-width blank, which must be refused just as a missing name is.
    QTest::newRow("a blank name") << false << QStringList{"30", "　", "食料"}
                                  << QStringLiteral("区分 30 の費目を入力してください");
    QTest::newRow("no group") << false << QStringList{"30", "外食", none}
                              << QStringLiteral("区分 30 の大費目を入力してください");
    QTest::newRow("a transfer of 2") << false << QStringList{"30", "外食", "食料", "2"}
                                     << QStringLiteral("振替 '2' は使えません。振替なら 1、そうでなければ 0 か空にしてください");
    QTest::newRow("a stored code changed") << true << QStringList{"30"}
                                           << QStringLiteral("区分 11 の番号は変えられません。新しい行に入力し、この行は "
                                                             "Ctrl+Delete で削除してください");
    QTest::newRow("a stored name emptied") << true << QStringList{none, ""}
                                           << QStringLiteral("区分 11 の費目を入力してください");
}

// A refused row is written nowhere and stays pending, as the grid keeps it.
void TestCategories::refusedRows()
{
    QFETCH(bool, stored);
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    TestLedger ledger;
    Fixture f;
    f.schema.uqCdb();
    const QString all = QStringLiteral("select * from Categories");
    // Read before anything is typed and compared after the refusal, so a partly written row would
    // be noticed.
    const QStringList before = f.rows(all);
    Cursor& shown = f.shown();
    if (stored)
        QVERIFY(shown.locate(QStringLiteral("code"), QStringLiteral("11")));
    else
        shown.append();

    QCOMPARE(typedRow(shown, texts), message);

    QCOMPARE(f.rows(all), before);
    // Any state but Browse means that the row is still being edited or inserted, so what was typed
    // is not lost and can be corrected.
    QVERIFY(shown.state() != Cursor::State::Browse);
}

// Typing a name into the row of an unnamed code names it: the row is stored
// as a new 費目 with the defaults of the columns left empty.
void TestCategories::unnamedCodeNamedInItsRow()
{
    TestLedger ledger;
    prepareLedger(ledger.databasePath(), QStringLiteral("(1, 1, '2024/01/05', 5, NULL, 10, '積立')"));
    Fixture f;
    f.schema.uqCdb();
    Cursor& shown = f.shown();
    // Unnamed codes stand below the named ones, and 5 is the only one here, so the last row is its
    // row.
    shown.last();

    // Categories has no row for code 5 yet, so posting has to add one and not change one. Transfer
    // and reading were not typed and are stored as 0 and the empty text.
    QCOMPARE(typedRow(shown, {QString(), QStringLiteral("積立"), QStringLiteral("貯蓄")}),
             QStringLiteral("<no MavoError>"));

    QCOMPARE(f.rows(QStringLiteral("select * from Categories where code = 5")), QStringList{"5,'積立','貯蓄',0,''"});
    QCOMPARE(Categories::unnamedCodes(f.dm.csq), std::vector<qint64>{});
    // The row is the stored one now: a second edit changes it.
    QCOMPARE(typedRow(shown, {QString(), QString(), QString(), QStringLiteral("1")}),
             QStringLiteral("<no MavoError>"));
    QCOMPARE(f.rows(QStringLiteral("select * from Categories where code = 5")), QStringList{"5,'積立','貯蓄',1,''"});
}

// A deleted 費目 leaves its code on the rows, which list it as unnamed; an
// unnamed code's row has nothing to delete.
void TestCategories::deletingLeavesTheRows()
{
    TestLedger ledger;
    // Code 11 carries its default description and so starts out named, while 5 is outside the list
    // and starts out unnamed.
    prepareLedger(ledger.databasePath(), QStringLiteral("(1, 1, '2024/01/05', 11, NULL, 0, '食料'),"
                                                        " (2, 1, '2024/01/06', 5, 10, 10, '積立')"));
    Fixture f;
    f.schema.uqCdb();
    const QStringList before = f.ledgerRows();
    Cursor& shown = f.shown();
    QVERIFY(shown.locate(QStringLiteral("code"), QStringLiteral("11")));
    shown.remove();
    // Found in the same open cursor after the deletion of code 11. Removing this row must have no
    // effect, as no category is stored for it.
    QVERIFY(shown.locate(QStringLiteral("code"), QStringLiteral("5")));
    shown.remove();

    QCOMPARE(f.ledgerRows(), before);
    QCOMPARE(nameOf(f.dm.csq, 11), QStringLiteral("<none>"));
    // 5 is still listed after its row was removed, and 11 has joined it because ledger rows go on
    // using that code.
    QCOMPARE(Categories::unnamedCodes(f.dm.csq), (std::vector<qint64>{5, 11}));
}

QTEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"
