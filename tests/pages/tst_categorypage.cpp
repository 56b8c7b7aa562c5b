/*
 * Drives the 費目 page inside the real main window with key presses. Every test makes its own
 * MainWindowFixture, some put ledger rows in before start-up, and all go through
 * startInCategories, which starts the window and leaves the focus on a chosen cell. Typing then
 * goes into the grid, and a cursor key after Return tries to leave the row, by which time the row
 * must be stored or refused with a message. What is shown is read from the grid's model and the
 * page's label, what is stored by SQL.
 */
#include <QtTest>

#include <QLabel>

#include "CategoryPage.h"
#include "ChartPage.h"
#include "Cursor.h"
#include "DataGrid.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "PageControl.h"

using namespace Keyboard;

namespace {

// The columns of dg8, left to right.
enum Column { Code, Name, Group, Transfer, Reading };

// The codes of the default list, top to bottom.
const QStringList defaultCodes{"1", "2", "3", "4", "9", "11", "12", "13", "14",
                               "15", "16", "17", "18", "19", "20", "21", "99"};

// Creates AKZDTY with these rows (KB, TYO) before start-up, as a ledger
// kept before the 費目 were.
void prepareLedger(MainWindowFixture& f, const QString& values)
{
    f.exec(QStringLiteral("create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer,"
                          " UG Integer, ZG Integer, TYO nchar(60))"));
    // The caller gives whole bracketed rows, several if parted by commas, in the column order
    // named here. HG and UG are not among them and stay NULL.
    f.exec(QStringLiteral("insert into AKZDTY (CNT, KID, DT, KB, ZG, TYO) values ") + values);
}

// The 費目 page shown, with the focus in its grid on the row of the code
// given and on the column; none when the window did not start or the code is
// not shown.
DataGrid* startInCategories(MainWindowFixture& f, const QString& code, Column column)
{
    // Failure is handed back as a null pointer because QVERIFY returns only from the function it
    // stands in: used here it would not end the test, so each caller checks the result itself.
    if (!f.start())
        return nullptr;
    CategoryPage* page = f.window->ts8;
    f.window->pc->setCurrentWidget(page);
    // The page must be the current one first, since a grid on a hidden page cannot take the focus
    // that the keys are sent to.
    page->dg8->setFocus();
    press(Qt::Key_Home, Qt::ControlModifier);
    // Moves down one row at a time until the data module's query, which follows the grid's cursor,
    // stands on the code. The code is compared before the count, so the row reached by the last
    // press is still looked at before the search gives up.
    for (int row = 0; f.dm.qhm.field(QStringLiteral("code")).asString() != code; ++row) {
        if (row == f.dm.qhm.recordCount())
            return nullptr;
        press(Qt::Key_Down);
    }
    // The enum's values double as numbers of key presses: Name is 1 and takes one Right from Code.
    // They have to keep the order of the grid's columns.
    for (int n = 0; n < column; ++n)
        press(Qt::Key_Right);
    return page->dg8;
}

// Reads one column from top to bottom as the text the model shows, so numbers are compared as
// strings and an empty cell gives an empty string.
QStringList shownColumn(const DataGrid& grid, Column column)
{
    QStringList texts;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        texts << grid.model()->index(row, column).data().toString();
    return texts;
}

// One string for each stored row of the code, or an empty list when there is none. quote() keeps
// the types apart: a number comes out bare, a text in quotes and a missing value as NULL, where a
// plain || would turn the whole line into NULL.
QStringList stored(MainWindowFixture& f, const QString& code)
{
    return f.column(QStringLiteral("select quote(code)||' '||quote(name)||' '||quote(grp)||' '||quote(transfer)||' '"
                                   "||quote(reading) from Categories where code = ") + code);
}

}

// The 費目 page: its grid edits the names of the codes in place, with the
// keys of every grid of the window.
class TestCategoryPage : public QObject {
    Q_OBJECT

private slots:
    void pageShowsTheDefaults();
    void newCategoryTypedWithTheKeys();
    void renamedInItsCell();
    void refusedRowsSayWhy_data();
    void refusedRowsSayWhy();
    void unnamedCodesShownAndNamed();
    void pageHearsOfNewCodes();
};

void TestCategoryPage::pageShowsTheDefaults()
{
    MainWindowFixture f;
    DataGrid* dg8 = startInCategories(f, QStringLiteral("1"), Code);
    QVERIFY(dg8);

    QCOMPARE(f.window->pc->tabText(f.window->pc->count() - 1), QStringLiteral("費目"));
    QCOMPARE(shownColumn(*dg8, Code), defaultCodes);
    // Row 5 counted from 0 is code 11, the sixth of defaultCodes.
    QCOMPARE(shownColumn(*dg8, Name).at(5), QStringLiteral("食料"));
    QCOMPARE(shownColumn(*dg8, Transfer).last(), QStringLiteral("1"));
    QCOMPARE(f.window->ts8->unnamedL->text(), QString());
    QVERIFY(dg8->cursor().canModify());
}

void TestCategoryPage::newCategoryTypedWithTheKeys()
{
    MainWindowFixture f;
    DataGrid* dg8 = startInCategories(f, QStringLiteral("99"), Code);
    QVERIFY(dg8);
    // Code 99 is the last row of the default list, so Down from it opens a new row.
    press(Qt::Key_Down);
    type(QStringLiteral("30"));
    press(Qt::Key_Tab);
    type(QStringLiteral("外食"));
    press(Qt::Key_Tab);
    type(QStringLiteral("食料"));
    press(Qt::Key_Tab);
    // The second Tab in a row passes over Transfer with nothing typed. The empty cell is stored
    // and shown as 0.
    press(Qt::Key_Tab);
    type(QStringLiteral("がいしょく"));
    press(Qt::Key_Return);
    press(Qt::Key_Up);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(stored(f, QStringLiteral("30")), QStringList{"30 '外食' '食料' 0 'がいしょく'"});
    QCOMPARE(shownColumn(*dg8, Code).last(), QStringLiteral("30"));
    QCOMPARE(shownColumn(*dg8, Transfer).last(), QStringLiteral("0"));
}

// The rows keep their code and take the new name through it.
void TestCategoryPage::renamedInItsCell()
{
    MainWindowFixture f;
    prepareLedger(f, QStringLiteral("(1, 1, '2024/01/05', 11, -300, '食料')"));
    DataGrid* dg8 = startInCategories(f, QStringLiteral("11"), Name);
    QVERIFY(dg8);
    // Taken before the rename, so that the comparison below shows the ledger row untouched: its KB
    // stays 11 and its TYO stays '食料', although that was also the old name.
    const QStringList ledger = f.column(QStringLiteral("select quote(KB)||' '||quote(TYO) from AKZDTY"));
    type(QStringLiteral("食費"));
    press(Qt::Key_Return);
    press(Qt::Key_Down);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(stored(f, QStringLiteral("11")), QStringList{"11 '食費' '食料' 0 'しょくりょう'"});
    QCOMPARE(f.column(QStringLiteral("select quote(KB)||' '||quote(TYO) from AKZDTY")), ledger);
    QCOMPARE(f.column(QStringLiteral("select name from AKZDTY join Categories on code = KB")),
             QStringList{"食費"});
}

// The cells are typed from Code rightwards, and a shorter list leaves the rest of the row empty.
// Codes 11 and 30 differ in that 11 is in the default list and 30 is not, so a row with 30 is
// refused for its other cells.
void TestCategoryPage::refusedRowsSayWhy_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("message");

    QTest::newRow("a code already named") << QStringList{"11", "外食", "食料"}
                                          << QStringLiteral("区分 11 は既にあります.");
    QTest::newRow("a code that is no number")
        << QStringList{"x1"} << QStringLiteral("区分 'x1' は整数ではありません。1200 や 1,200 の形で入力してください.");
    QTest::newRow("a code past 9999") << QStringList{"12000", "外食", "食料"}
                                      << QStringLiteral("区分 '12000' は使えません。0 から 9999 の整数で入力してください.");
    QTest::newRow("no name") << QStringList{"30", "", "食料"} << QStringLiteral("区分 30 の費目を入力してください.");
    QTest::newRow("a transfer of 2") << QStringList{"30", "外食", "食料", "2"}
                                     << QStringLiteral("振替 '2' は使えません。振替なら 1、そうでなければ 0 か空にしてください.");
}

// Typed into a new row: the refusal names what to type, nothing is stored
// and the row stays for the user to correct.
void TestCategoryPage::refusedRowsSayWhy()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, message);
    MainWindowFixture f;
    DataGrid* dg8 = startInCategories(f, QStringLiteral("99"), Code);
    QVERIFY(dg8);
    const QString all = QStringLiteral("select count(*) from Categories");
    const QStringList before = f.column(all);
    press(Qt::Key_Down);
    for (const QString& cell : cells) {
        // Tab goes between cells, not before the first. The test is by value, so no later cell of
        // a data row may equal its first one, or it would be typed into the cell before.
        if (cell != cells.first())
            press(Qt::Key_Tab);
        type(cell);
    }
    press(Qt::Key_Return);
    press(Qt::Key_Up);

    // value(0) gives an empty string when no dialog came up, so the comparison fails with both
    // texts printed instead of stopping on a bad index.
    QCOMPARE(f.dialogs.texts().value(0), message);
    QCOMPARE(f.column(all), before);
    QCOMPARE(f.dm.qhm.recNo(), defaultCodes.size());
}

void TestCategoryPage::unnamedCodesShownAndNamed()
{
    MainWindowFixture f;
    // Three rows but two codes: 12 is used twice and must be counted and listed once.
    prepareLedger(f, QStringLiteral("(1, 1, '2024/01/05', 12, -60000, '家賃'), (2, 1, '2024/01/06', 5, -59000, '積立'),"
                                    " (3, 1, '2024/01/07', 12, -118000, '家賃')"));
    DataGrid* dg8 = startInCategories(f, QStringLiteral("5"), Name);
    QVERIFY(dg8);
    QCOMPARE(f.window->ts8->unnamedL->text(), QStringLiteral("名前のない区分 2 件: 5, 12"));
    // Code 12 belongs to the default list, yet with this ledger it is expected without a name.
    // That leaves 17 named rows at indexes 0 to 16, and the unnamed 5 and 12 follow at 17 and 18,
    // which is why the slice starts at size() - 1.
    QCOMPARE(shownColumn(*dg8, Code).mid(defaultCodes.size() - 1), QStringList({"5", "12"}));
    QCOMPARE(shownColumn(*dg8, Name).mid(defaultCodes.size() - 1), QStringList({"", ""}));

    type(QStringLiteral("積立"));
    press(Qt::Key_Tab);
    type(QStringLiteral("貯蓄"));
    press(Qt::Key_Return);
    press(Qt::Key_Down);

    QCOMPARE(f.dialogs.texts(), QStringList());
    // Transfer and Reading were never typed: the first is stored as 0, the second as an empty text
    // and not as NULL.
    QCOMPARE(stored(f, QStringLiteral("5")), QStringList{"5 '積立' '貯蓄' 0 ''"});
    QCOMPARE(f.window->ts8->unnamedL->text(), QStringLiteral("名前のない区分 1 件: 12"));
}

// Rows another page wrote are read as the page is next shown.
void TestCategoryPage::pageHearsOfNewCodes()
{
    MainWindowFixture f;
    // The page is shown once before the insert, so that the new code can only appear if the page
    // reads its rows again.
    QVERIFY(startInCategories(f, QStringLiteral("1"), Code));
    f.window->pc->setCurrentWidget(f.window->ts7);
    f.dm.csq.exec(QStringLiteral("insert into AKZDTY (CNT, KID, DT, KB, ZG, TYO) values (2, 1, '2024/01/05', 7, 5, 'x')"));
    // Still empty while the charts are in front: the insert alone does not refresh the hidden
    // page.
    QCOMPARE(f.window->ts8->unnamedL->text(), QString());

    f.window->pc->setCurrentWidget(f.window->ts8);

    QCOMPARE(f.window->ts8->unnamedL->text(), QStringLiteral("名前のない区分 1 件: 7"));
    QCOMPARE(shownColumn(*f.window->ts8->dg8, Code).last(), QStringLiteral("7"));
}

QTEST_MAIN(TestCategoryPage)
#include "tst_categorypage.moc"
