#include <QtTest>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DataGrid.h"
#include "EditedTable.h"
#include "ScriptedDialogs.h"

namespace {

const QString threeRows = QStringLiteral("(1, 'a', 'x', 10), (2, 'b', NULL, 20), (3, 'c', 'z', NULL)");
const QStringList storedThree{"1,'a','x',10", "2,'b',NULL,20", "3,'c','z',NULL"};

// The grid over the edited table in a window of its own, with a field to
// take the focus away from it, and its model checked all along.
struct GridFixture {
    EditedTable t{threeRows};
    ScriptedDialogs dialogs;
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    DataGrid* grid = new DataGrid(QStringLiteral("grid"), dialogs, t.dm.qkl,
                                  {{QStringLiteral("NO"), QString()},
                                   {QStringLiteral("NAME"), QString()},
                                   {QStringLiteral("NOTE"), QString()},
                                   {QStringLiteral("QTY"), QString()}},
                                  &window);
    QAbstractItemModelTester tester{grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    GridFixture()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(grid);
        t.open(t.dm.qkl);
        window.resize(600, 400);
        window.show();
        window.activateWindow();
    }

    bool start()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        grid->setFocus();
        return QApplication::focusWidget() == grid;
    }

    Cursor& cursor() { return t.dm.qkl; }
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    QStringList column(int column) const
    {
        QStringList cells;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            cells << cell(row, column);
        return cells;
    }
    QPoint at(int row, int column) const
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    QString editorText() const
    {
        const auto* editor = qobject_cast<QLineEdit*>(grid->cellEditor());
        return editor ? editor->text() : QStringLiteral("<no editor>");
    }
};

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// One key at a time to whichever widget has the focus: the first key opens
// the cell editor, the others go to it.
void type(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

}

// The grid's keys, driven as a user presses them, over a cursor that writes
// its rows back.
class TestDataGrid : public QObject {
    Q_OBJECT

private slots:
    void typedTextIsStoredWhenTheRowChanges();
    void cellHoldsWhatItsColumnStores_data();
    void cellHoldsWhatItsColumnStores();
    void escapeUndoesTheCellThenTheRow();
    void downOnTheLastRowAppends_data();
    void downOnTheLastRowAppends();
    void insertAddsAtTheCurrentRow();
    void ctrlDeleteAsksFirst_data();
    void ctrlDeleteAsksFirst();
    void tabWalksTheCellsAcrossRows();
    void pageKeysReachTheEnds();
    void refusedTextKeepsItsCell();
    void refusedWriteKeepsTheRow();
    void hugeTextShowsAsFarAsACellCan();
};

void TestDataGrid::typedTextIsStoredWhenTheRowChanges()
{
    GridFixture f;
    QVERIFY(f.start());
    press(Qt::Key_Right);
    type(QStringLiteral("zz"));
    QCOMPARE(f.editorText(), QStringLiteral("zz"));
    press(Qt::Key_Return);
    QVERIFY(!f.grid->cellEditor());
    QCOMPARE(QApplication::focusWidget(), f.grid);
    QCOMPARE(f.cell(0, 1), QStringLiteral("zz"));
    QCOMPARE(f.t.stored(), storedThree);

    press(Qt::Key_Down);
    QCOMPARE(f.t.stored().first(), QStringLiteral("1,'zz','x',10"));
    QCOMPARE(f.cursor().recNo(), 1);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(1, 1));

    // F2 keeps the text, Enter opens the editor too.
    press(Qt::Key_F2);
    QCOMPARE(f.editorText(), QStringLiteral("b"));
    press(Qt::Key_End);
    type(QStringLiteral("2"));
    press(Qt::Key_Return);
    press(Qt::Key_Left);
    press(Qt::Key_Return);
    QCOMPARE(f.editorText(), QStringLiteral("2"));
    type(QStringLiteral("5"));
    press(Qt::Key_Up);
    QCOMPARE(f.cursor().recNo(), 0);
    QCOMPARE(f.t.stored().at(1), QStringLiteral("5,'b2',NULL,20"));
    QCOMPARE(f.dialogs.texts(), QStringList());
}

void TestDataGrid::cellHoldsWhatItsColumnStores_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("stored");
    // NAME is a varchar of 4 characters, NOTE an nchar of 6.
    QTest::newRow("varchar") << 1 << "abcd" << "1,'abcd','x',10";
    QTest::newRow("nchar") << 2 << "abcdef" << "1,'a','abcdef',10";
}

// Typing stops at the column's length, so the cell never shows more than is
// stored.
void TestDataGrid::cellHoldsWhatItsColumnStores()
{
    QFETCH(int, column);
    QFETCH(QString, held);
    QFETCH(QString, stored);
    GridFixture f;
    QVERIFY(f.start());
    for (int i = 0; i < column; ++i)
        press(Qt::Key_Right);
    type(QStringLiteral("abcdefghij"));
    QCOMPARE(f.editorText(), held);
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    QCOMPARE(f.t.stored().first(), stored);
}

void TestDataGrid::escapeUndoesTheCellThenTheRow()
{
    GridFixture f;
    QVERIFY(f.start());
    press(Qt::Key_Right);
    type(QStringLiteral("q"));
    press(Qt::Key_Return);
    press(Qt::Key_Tab);
    type(QStringLiteral("w"));
    press(Qt::Key_Escape);
    QVERIFY(!f.grid->cellEditor());
    QCOMPARE(f.cell(0, 2), QStringLiteral("x"));
    QCOMPARE(f.cell(0, 1), QStringLiteral("q"));
    QCOMPARE(f.cursor().state(), Cursor::State::Edit);

    press(Qt::Key_Escape);
    QCOMPARE(f.cell(0, 1), QStringLiteral("a"));
    QCOMPARE(f.cursor().state(), Cursor::State::Browse);
    press(Qt::Key_Down);
    QCOMPARE(f.t.stored(), storedThree);
}

void TestDataGrid::downOnTheLastRowAppends_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("Esc removes it") << "esc" << QStringList{"a", "b", "c"} << storedThree;
    QTest::newRow("Down again adds no second row") << "down" << QStringList{"a", "b", "c", ""} << storedThree;
    QTest::newRow("leaving the grid drops it") << "leave" << QStringList{"a", "b", "c"} << storedThree;
    QTest::newRow("typed and left with Up") << "type" << QStringList{"a", "b", "c", "d"}
                                            << storedThree + QStringList{"NULL,'d',NULL,NULL"};
    QTest::newRow("typed, then leaving the grid keeps it pending") << "type leave"
                                                                   << QStringList{"a", "b", "c", "d"} << storedThree;
}

void TestDataGrid::downOnTheLastRowAppends()
{
    QFETCH(QString, then);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, stored);
    GridFixture f;
    QVERIFY(f.start());
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Down);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.grid->model()->rowCount(), 4);
    QCOMPARE(f.cursor().state(), Cursor::State::Insert);
    QCOMPARE(f.grid->currentIndex().row(), 3);

    if (then == "esc") {
        press(Qt::Key_Escape);
    } else if (then == "down") {
        press(Qt::Key_Down);
    } else {
        if (then.startsWith("type")) {
            press(Qt::Key_Right);
            type(QStringLiteral("d"));
            press(Qt::Key_Return);
        }
        if (then.endsWith("leave"))
            f.other->setFocus(Qt::TabFocusReason);
        else
            press(Qt::Key_Up);
    }

    QCOMPARE(f.column(1), shown);
    QCOMPARE(f.t.stored(), stored);
}

void TestDataGrid::insertAddsAtTheCurrentRow()
{
    GridFixture f;
    QVERIFY(f.start());
    press(Qt::Key_Down);
    press(Qt::Key_Insert);
    QCOMPARE(f.column(1), QStringList({"a", "", "b", "c"}));
    QCOMPARE(f.grid->currentIndex().row(), 1);
    type(QStringLiteral("7"));
    press(Qt::Key_Tab);
    type(QStringLiteral("i"));
    press(Qt::Key_Up);

    QCOMPARE(f.t.stored(), storedThree + QStringList{"7,'i',NULL,NULL"});
    QCOMPARE(f.column(1), QStringList({"a", "i", "b", "c"}));
    QCOMPARE(f.cursor().recNo(), 0);
}

void TestDataGrid::ctrlDeleteAsksFirst_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("Cancel keeps the row") << Dialogs::Answer::No << storedThree;
    QTest::newRow("OK deletes it at once") << Dialogs::Answer::Yes << QStringList{storedThree[0], storedThree[2]};
}

void TestDataGrid::ctrlDeleteAsksFirst()
{
    QFETCH(Dialogs::Answer, answer);
    QFETCH(QStringList, stored);
    GridFixture f;
    QVERIFY(f.start());
    press(Qt::Key_Down);
    f.dialogs.answers << answer;
    press(Qt::Key_Delete, Qt::ControlModifier);

    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown.first().kind, ScriptedDialogs::Kind::Confirmation);
    QCOMPARE(f.dialogs.shown.first().text, QStringLiteral("レコードを削除しますか？"));
    QCOMPARE(f.t.stored(), stored);
    QCOMPARE(f.grid->model()->rowCount(), stored.size());
    QCOMPARE(f.grid->currentIndex().row(), 1);
    QCOMPARE(f.cell(1, 1), stored.size() == 3 ? QStringLiteral("b") : QStringLiteral("c"));
}

void TestDataGrid::tabWalksTheCellsAcrossRows()
{
    GridFixture f;
    QVERIFY(f.start());
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Tab);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(1, 0));
    press(Qt::Key_Backtab);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(0, 3));
    QCOMPARE(f.cursor().recNo(), 0);
    press(Qt::Key_Left);
    press(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(2, 2));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(3, 0));
    QCOMPARE(f.cursor().state(), Cursor::State::Insert);
    press(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(0, 0));
    QCOMPARE(f.grid->model()->rowCount(), 3);
    press(Qt::Key_Backtab);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(0, 0));
    QCOMPARE(QApplication::focusWidget(), f.grid);
}

// A text that is no whole number stays in its cell, with the message, until
// it is corrected or undone; no move passes it.
// PgDn moves a page down, and onto the last row when less than a page
// remains; PgUp comes back the same way to the first row. A page is the rows
// wholly shown: from the top row PgDn goes to the last of them, and the next
// PgDn brings that row to the top with the new current row last again.
void TestDataGrid::pageKeysReachTheEnds()
{
    GridFixture f;
    for (int no = 4; no <= 60; ++no)
        f.t.dm.csq.exec(QStringLiteral("insert into ZZLIST (NO, NAME) values (%1, 'r')").arg(no));
    f.t.open(f.cursor());
    QVERIFY(f.start());
    const int last = f.cursor().recordCount() - 1;
    const int shown = f.grid->viewport()->height() / f.grid->rowHeight(0);

    QList<int> down;
    QList<int> top;
    for (int n = 0; n < 20 && f.cursor().recNo() < last; ++n) {
        press(Qt::Key_PageDown);
        down << f.cursor().recNo();
        top << f.grid->rowAt(0);
    }
    QCOMPARE(down.last(), last);
    QVERIFY2(shown > 2 && down.size() > 2, qPrintable(QString::number(shown)));
    QCOMPARE(down.first(), shown - 1);
    QCOMPARE(top.first(), 0);
    QCOMPARE(top[1], down.first());
    // Every page but the last is as long as the first.
    for (int i = 1; i + 1 < down.size(); ++i)
        QCOMPARE(down[i] - down[i - 1], down.first());
    QVERIFY(last - down[down.size() - 2] < down.first());
    QCOMPARE(f.grid->currentIndex().row(), last);

    for (int n = 0; n < 20 && f.cursor().recNo() > 0; ++n)
        press(Qt::Key_PageUp);
    QCOMPARE(f.cursor().recNo(), 0);
    QCOMPARE(f.grid->currentIndex().row(), 0);
}

void TestDataGrid::refusedTextKeepsItsCell()
{
    GridFixture f;
    QVERIFY(f.start());
    type(QStringLiteral("x1"));
    press(Qt::Key_Return);
    const QString refusal = QStringLiteral("NO 'x1' は整数ではありません。1200 や 1,200 の形で入力してください.");
    QCOMPARE(f.dialogs.texts(), QStringList{refusal});
    QCOMPARE(f.editorText(), QStringLiteral("x1"));
    QCOMPARE(QApplication::focusWidget(), f.grid->cellEditor());

    press(Qt::Key_Down);
    QCOMPARE(f.dialogs.texts(), QStringList({refusal, refusal}));
    QCOMPARE(f.cursor().recNo(), 0);
    QCOMPARE(f.editorText(), QStringLiteral("x1"));
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.at(2, 1));
    QCOMPARE(f.dialogs.texts(), QStringList({refusal, refusal, refusal}));
    QCOMPARE(f.cursor().recNo(), 0);
    QCOMPARE(f.editorText(), QStringLiteral("x1"));
    QCOMPARE(QApplication::focusWidget(), f.grid->cellEditor());

    press(Qt::Key_Escape);
    QVERIFY(!f.grid->cellEditor());
    QCOMPARE(f.cell(0, 0), QStringLiteral("1"));
    press(Qt::Key_Down);
    QCOMPARE(f.cursor().recNo(), 1);
    QCOMPARE(f.t.stored(), storedThree);
}

// The engine's refusal holds the grid on the row, whether the move comes
// from a key or a click, until the row is undone.
void TestDataGrid::refusedWriteKeepsTheRow()
{
    GridFixture f;
    QVERIFY(f.start());
    press(Qt::Key_Right);
    type(QStringLiteral("bad"));
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    const QString refusal = QStringLiteral("名前が不正です.");
    QCOMPARE(f.dialogs.texts(), QStringList{refusal});
    QCOMPARE(f.grid->currentIndex().row(), 0);

    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.at(2, 1));
    QCOMPARE(f.dialogs.texts(), QStringList({refusal, refusal}));
    QCOMPARE(f.grid->currentIndex().row(), 0);
    QCOMPARE(f.cursor().state(), Cursor::State::Edit);

    press(Qt::Key_Escape);
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.at(2, 1));
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(2, 1));
    QCOMPARE(f.cursor().recNo(), 2);
    QCOMPARE(f.t.stored(), storedThree);
}

// A text of megabytes, which only a damaged or foreign file holds, is shown
// and measured only as far as a cell could show it: its column is as wide as
// for any text longer than its field holds, a column without a length stays
// within the grid, and an edit still starts from the whole text.
void TestDataGrid::hugeTextShowsAsFarAsACellCan()
{
    constexpr int huge = 5'000'000;
    GridFixture f;
    // Twice the characters its field holds.
    f.t.dm.csq.exec(QStringLiteral("update ZZLIST set NOTE = 'ｱxｱxｱxｱxｱxｱx' where NO = 2"));
    f.t.open(f.cursor());
    QVERIFY(f.start());
    const int noteWidth = f.grid->columnWidth(2);

    f.t.dm.csq.exec(QStringLiteral("update ZZLIST set NOTE = replace(hex(zeroblob(%1)), '00', 'ｱx'),"
                                   " QTY = replace(hex(zeroblob(%1)), '00', 'ｱx') where NO = 2")
                        .arg(huge / 2));
    f.t.open(f.cursor());
    f.grid->grab();
    for (const int column : {2, 3}) {
        const QString shown = f.cell(1, column);
        QVERIFY2(shown.size() < 10'000, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.startsWith(QStringLiteral("ｱxｱxｱxｱx")));
        QVERIFY(f.grid->columnWidth(column) <= f.grid->viewport()->width());
        QCOMPARE(f.grid->model()->index(1, column).data(Qt::EditRole).toString().size(), huge);
    }
    QCOMPARE(f.grid->columnWidth(2), noteWidth);
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
