/*
 * Drives CursorModel directly, without a view, over a cursor on a small edited table. Changes go
 * in through the model or the cursor, and the tests compare the model's cells, row indicators and
 * signals with the cursor's state and the rows stored in the table. Texts can be refused at two
 * points, when a cell is set and when the row is submitted, and takeRefusal then tells why. A
 * read-only query is covered at the end.
 */
#include <QtTest>

#include <QAbstractItemModelTester>

#include "CursorModel.h"
#include "EditedTable.h"

namespace {

const QString threeRows = QStringLiteral("(1, 'a', 'x', 10), (2, 'b', NULL, 20), (3, 'c', 'z', NULL)");

// The model over the edited table, its columns in another order than the
// table's, one of them missing from the table.
struct ModelFixture {
    // The order of these members matters: the cursor reference is taken from the table and the
    // model is built on that cursor, so each must be initialised before the next.
    EditedTable t{threeRows};
    Cursor& c = t.dm.qkl;
    CursorModel model{c,
                      {{QStringLiteral("NAME"), QStringLiteral("名前")},
                       {QStringLiteral("NO"), QString()},
                       {QStringLiteral("GONE"), QString()},
                       {QStringLiteral("QTY"), QString()}},
                      nullptr};

    // The cursor is opened only after the model exists, so the model has to pick up the rows from
    // the opening itself.
    ModelFixture() { t.open(c); }

    QString cell(int row, int column) const { return model.index(row, column).data().toString(); }
    QString indicator(int row) const { return model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString(); }
};

}

// The model shows the cursor and edits through it, row by row, never
// resetting while the cursor stays open.
class TestCursorModel : public QObject {
    Q_OBJECT

private slots:
    void editsThroughTheCursor();
    void refusesWhatTheCursorRefuses();
    void readOnlyCursorGivesReadOnlyCells();
};

void TestCursorModel::editsThroughTheCursor()
{
    ModelFixture f;
    // The tester watches the model's signals and indexes through all the steps below and reports a
    // broken rule as a test failure.
    QAbstractItemModelTester tester(&f.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&f.model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&f.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
    QVERIFY(f.model.flags(f.model.index(0, 0)) & Qt::ItemIsEditable);
    // Column 2 is GONE, which the table does not have: it keeps its place in the model but cannot
    // be edited.
    QVERIFY(!(f.model.flags(f.model.index(0, 2)) & Qt::ItemIsEditable));
    QCOMPARE(f.indicator(0), QStringLiteral("▶"));

    QVERIFY(f.model.setData(f.model.index(0, 0), QStringLiteral("aa"), Qt::EditRole));
    QCOMPARE(f.cell(0, 0), QStringLiteral("aa"));
    QCOMPARE(f.indicator(0), QStringLiteral("I"));
    QVERIFY(!changed.isEmpty());
    QVERIFY(f.model.submit());
    QCOMPARE(f.indicator(0), QStringLiteral("▶"));

    f.c.moveTo(2);
    f.c.insert();
    QCOMPARE(inserted.size(), 1);
    // Argument 1 of rowsInserted is the first new row: inserting at row 2 puts the new row there
    // and moves 'c' to row 3.
    QCOMPARE(inserted.first().at(1).toInt(), 2);
    QCOMPARE(f.model.rowCount(), 4);
    QCOMPARE(f.indicator(2), QStringLiteral("*"));
    QVERIFY(f.model.setData(f.model.index(2, 1), QStringLiteral("7"), Qt::EditRole));
    QCOMPARE(f.model.index(2, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    // Reverting a row that was never posted takes it out altogether, so 'c' is back at row 2.
    f.model.revert();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(f.model.rowCount(), 3);
    QCOMPARE(f.cell(2, 0), QStringLiteral("c"));

    f.c.append();
    QVERIFY(f.model.setData(f.model.index(3, 0), QStringLiteral("new"), Qt::EditRole));
    // Leaving the appended row posts it, with NULL in the columns that got no text. The removal
    // then hits row 0, so a, b, c, new becomes b, c, new.
    f.c.first();
    f.c.remove();
    QCOMPARE(removed.size(), 2);
    QCOMPARE((QStringList{f.cell(0, 0), f.cell(1, 0), f.cell(2, 0)}), QStringList({"b", "c", "new"}));
    QCOMPARE(f.indicator(0), QStringLiteral("▶"));
    // All edits so far had to be told row by row; a reset would make a view lose its selection and
    // open editor.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(f.t.stored(), QStringList({"2,'b',NULL,20", "3,'c','z',NULL", "NULL,'new',NULL,NULL"}));

    f.t.open(f.c);
    QCOMPARE(resets.size(), 2);  // closing and opening again
}

void TestCursorModel::refusesWhatTheCursorRefuses()
{
    ModelFixture f;
    QAbstractItemModelTester tester(&f.model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QVERIFY(!f.model.setData(f.model.index(0, 1), QStringLiteral("x1"), Qt::EditRole));
    QCOMPARE(f.model.takeRefusal(), QStringLiteral("NO 'x1' は整数ではありません。1200 や 1,200 の形で入力してください"));
    // Taking the refusal also clears it, so an old message cannot turn up again after a later
    // step.
    QCOMPARE(f.model.takeRefusal(), QString());
    QCOMPARE(f.cell(0, 1), QStringLiteral("1"));

    // Only the current row takes a text: another row would have to be
    // posted to first.
    QVERIFY(!f.model.setData(f.model.index(1, 0), QStringLiteral("b2"), Qt::EditRole));
    QCOMPARE(f.c.recNo(), 0);

    // The cell takes 'bad', as it is a valid text for its column; only writing the row is refused.
    // The cursor then stays in Edit with the text pending, and the stored row keeps 'a'.
    QVERIFY(f.model.setData(f.model.index(0, 0), QStringLiteral("bad"), Qt::EditRole));
    QVERIFY(!f.model.submit());
    QCOMPARE(f.model.takeRefusal(), QStringLiteral("名前が不正です"));
    QCOMPARE(f.c.state(), Cursor::State::Edit);
    QCOMPARE(f.t.stored().first(), QStringLiteral("1,'a','x',10"));
}

void TestCursorModel::readOnlyCursorGivesReadOnlyCells()
{
    EditedTable t(threeRows);
    // A cursor over this select gives cells that can be read but not changed: the flag is missing,
    // and setData refuses even when called regardless of it.
    t.dm.qw.setSql(QStringLiteral("select NAME, NO from ZZLIST"));
    t.dm.qw.open();
    CursorModel model(t.dm.qw, {{QStringLiteral("NAME"), QString()}}, nullptr);

    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("x"), Qt::EditRole));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("a"));
}

QTEST_GUILESS_MAIN(TestCursorModel)
#include "tst_cursormodel.moc"
