/*
 * Edits the rows of ZZLIST through the cursor qkl and compares, after each step, what the cursor
 * holds with what the table stores. An EditedTable supplies the table with its first rows, opens
 * the cursor and lists the stored rows. Typing with setFieldText puts the current row into
 * editing, insert and append start a new one, and a move or post() writes it, while cancel() or
 * opening again discards it. The tests follow that path through refused writes, cut texts, equal
 * rows and rows changed by another statement.
 */
#include <QtTest>

#include "DataModule.h"
#include "DataFixture.h"
#include "EditedTable.h"
#include "Error.h"

namespace {

const QString noError = QStringLiteral("<no MavoError>");
// The same three rows twice, as SQL values and as stored() lists them; a change to one needs the
// same change in the other.
const QString threeRows = QStringLiteral("(1, 'a', 'x', 10), (2, 'b', NULL, 20), (3, 'c', 'z', NULL)");
const QStringList storedThree{"1,'a','x',10", "2,'b',NULL,20", "3,'c','z',NULL"};

int fieldOf(const Cursor& cursor, const char* name)
{
    return cursor.fieldIndex(QString::fromLatin1(name));
}

QString nameAt(const Cursor& cursor, int row)
{
    return cursor.value(row, fieldOf(cursor, "NAME")).text;
}

}

// Editing through the cursor: the pending row, its write-back and the moves
// that post it.
class TestCursorEdit : public QObject {
    Q_OBJECT

private slots:
    void everyMovePostsFirst_data();
    void everyMovePostsFirst();
    void failedPostRefusesTheMove_data();
    void failedPostRefusesTheMove();
    void typedTextsFollowTheColumnClass_data();
    void typedTextsFollowTheColumnClass();
    void equalRowsStayApart();
    void rowFoundByItsStoredValues_data();
    void rowFoundByItsStoredValues();
    void rowChangedElsewhereIsLeftAlone();
    void newRowsStayWhereTheyWereAdded();
    void untouchedNewRowIsDropped();
    void cancelAndReopenDiscard();
    void otherTextsAreReadOnly();
    void fieldsOutliveTheRows();
};

// The edit is on row 1, or on row 2 for "next at end", so next gives 2 and prior gives 0. locate
// looks for the note 'z', which is on row 2, and post does not move.
void TestCursorEdit::everyMovePostsFirst_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<int>("recNo");

    QTest::newRow("next") << "next" << 2;
    QTest::newRow("prior") << "prior" << 0;
    QTest::newRow("first") << "first" << 0;
    QTest::newRow("last") << "last" << 2;
    QTest::newRow("moveTo") << "moveTo" << 0;
    QTest::newRow("locate") << "locate" << 2;
    QTest::newRow("next on the last row") << "next at end" << 2;
    QTest::newRow("post") << "post" << 1;
}

void TestCursorEdit::everyMovePostsFirst()
{
    QFETCH(QString, move);
    QFETCH(int, recNo);
    EditedTable t(threeRows);
    Cursor& c = t.dm.qkl;
    t.open(c);
    c.moveTo(move == "next at end" ? 2 : 1);
    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("new"));
    QCOMPARE(c.state(), Cursor::State::Edit);
    QCOMPARE(t.stored(), storedThree);

    if (move == "next" || move == "next at end")
        c.next();
    else if (move == "prior")
        c.prior();
    else if (move == "first")
        c.first();
    else if (move == "last")
        c.last();
    else if (move == "moveTo")
        c.moveTo(0);
    else if (move == "locate")
        QVERIFY(c.locate(QStringLiteral("NOTE"), QStringLiteral("z")));
    else
        c.post();

    QCOMPARE(c.state(), Cursor::State::Browse);
    QCOMPARE(c.recNo(), recNo);
    QStringList expected = storedThree;
    const int changed = move == "next at end" ? 2 : 1;
    // Matches the quoted letter of NAME; the notes 'x' and 'z' lie outside a to c and stay. So
    // 3,'c','z',NULL becomes 3,'new','z',NULL.
    expected[changed].replace(QRegularExpression("'[a-c]'"), "'new'");
    QCOMPARE(t.stored(), expected);
}

void TestCursorEdit::failedPostRefusesTheMove_data()
{
    QTest::addColumn<bool>("newRow");
    QTest::newRow("changed row") << false;
    QTest::newRow("new row") << true;
}

// The engine's refusal comes back as the move's error; the row stays in
// editing with what was typed until it is corrected or cancelled.
void TestCursorEdit::failedPostRefusesTheMove()
{
    QFETCH(bool, newRow);
    EditedTable t(threeRows);
    Cursor& c = t.dm.qkl;
    t.open(c);
    c.moveTo(1);
    // The new row takes position 1, the place of the row edited in the other case, so both expect
    // recNo 1 after the refusal.
    if (newRow)
        c.insert();
    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("bad"));

    QCOMPARE(fixture::mavoErrorOf([&] { c.next(); }), QStringLiteral("名前が不正です"));
    QCOMPARE(c.recNo(), 1);
    QCOMPARE(c.state(), newRow ? Cursor::State::Insert : Cursor::State::Edit);
    QCOMPARE(c.field(QStringLiteral("NAME")).asString(), QStringLiteral("bad"));
    QCOMPARE(t.stored(), storedThree);

    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("good"));
    c.next();
    QCOMPARE(c.state(), Cursor::State::Browse);
    // Row 2 in both cases: it is c after the edit, and b, pushed down one place, after the insert.
    QCOMPARE(c.recNo(), 2);
    QCOMPARE(t.stored().size(), newRow ? 4 : 3);
    QVERIFY(t.stored().contains(newRow ? "NULL,'good',NULL,NULL" : "2,'good',NULL,20"));
}

void TestCursorEdit::typedTextsFollowTheColumnClass_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("error");

    QTest::newRow("whole number in Real") << "NO" << "12" << "12,'a','x',10" << noError;
    QTest::newRow("negative in Numeric") << "QTY" << "-7" << "1,'a','x',-7" << noError;
    QTest::newRow("leading zeros") << "QTY" << "007" << "1,'a','x',7" << noError;
    QTest::newRow("thousands separator") << "QTY" << "1,200" << "1,'a','x',1200" << noError;
    QTest::newRow("full-width digits") << "QTY" << "１２００" << "1,'a','x',1200" << noError;
    QTest::newRow("yen sign") << "QTY" << "￥1,200" << "1,'a','x',1200" << noError;
    // This hint follows the message for a text that is no integer; the message for a number out of
    // range does without it.
    const QString form = QStringLiteral("。1200 や 1,200 の形で入力してください");
    QTest::newRow("letters in a number") << "NO" << "x1" << "" << "NO 'x1' は整数ではありません" + form;
    QTest::newRow("fraction") << "QTY" << "1.5" << "" << "QTY '1.5' は整数ではありません" + form;
    QTest::newRow("blank before digits") << "NO" << " 3" << "" << "NO ' 3' は整数ではありません" + form;
    QTest::newRow("misplaced separator") << "QTY" << "12,00" << "" << "QTY '12,00' は整数ではありません" + form;
    QTest::newRow("beyond 32 bits") << "QTY" << "2147483648" << ""
                                    << "QTY '2147483648' は範囲外です(整数のオーバーフロー)";
    QTest::newRow("empty number is NULL") << "QTY" << "" << "1,'a','x',NULL" << noError;
    QTest::newRow("varchar cut to 4") << "NAME" << "abcdef" << "1,'abcd','x',10" << noError;
    QTest::newRow("nchar cut to 6") << "NOTE" << "ｱｲｳｴｵｶｷｸ" << "1,'a','ｱｲｳｴｵｶ',10" << noError;
    // The limit counts characters, not UTF-16 units: abc and the emoji are 4 characters but 5
    // units, so a cut at 4 units would split the surrogate pair. The next row keeps 6 of its 7
    // characters, which is 12 units.
    QTest::newRow("emoji at the cut") << "NAME" << "abc😀de" << "1,'abc😀','x',10" << noError;
    QTest::newRow("pairs only") << "NOTE" << "😀𠮷😀𠮷😀𠮷😀" << "1,'a','😀𠮷😀𠮷😀𠮷',10" << noError;
    QTest::newRow("quote kept") << "NAME" << "O'N" << "1,'O'N','x',10" << noError;
    QTest::newRow("empty text is NULL") << "NAME" << "" << "1,NULL,'x',10" << noError;
}

void TestCursorEdit::typedTextsFollowTheColumnClass()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    EditedTable t(QStringLiteral("(1, 'a', 'x', 10)"));
    Cursor& c = t.dm.qkl;
    t.open(c);

    // A refused text leaves nothing to write, so the post() after it passes without an error and
    // the stored row is unchanged.
    QCOMPARE(fixture::mavoErrorOf([&] { c.setFieldText(c.fieldIndex(field), text); }), error);
    c.post();

    if (error != noError) {
        QCOMPARE(c.state(), Cursor::State::Browse);
        QCOMPARE(t.stored(), QStringList{"1,'a','x',10"});
    } else {
        QCOMPARE(t.stored(), QStringList{stored});
    }
}

// Three rows equal in every column, NULLs included: one changed, one
// deleted, and the third still there as it was.
void TestCursorEdit::equalRowsStayApart()
{
    EditedTable t(QStringLiteral("(5, 'same', NULL, NULL), (5, 'same', NULL, NULL), (5, 'same', NULL, NULL)"));
    Cursor& c = t.dm.qkl;
    t.open(c);

    // The note must reach the first row alone, though a search by values would match all three.
    c.setFieldText(fieldOf(c, "NOTE"), QStringLiteral("one"));
    c.next();
    QCOMPARE(t.stored(), QStringList({"5,'same','one',NULL", "5,'same',NULL,NULL", "5,'same',NULL,NULL"}));
    // The second row goes and the third moves up to position 1, where the cursor stays.
    c.remove();
    QCOMPARE(t.stored(), QStringList({"5,'same','one',NULL", "5,'same',NULL,NULL"}));
    QCOMPARE(c.recordCount(), 2);
    QCOMPARE(c.recNo(), 1);
}

void TestCursorEdit::rowFoundByItsStoredValues_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("NULL note, edited") << 0 << false << QStringList{"1,'b',NULL,10", "2,'a','',10"};
    QTest::newRow("empty note, edited") << 1 << false << QStringList{"1,'a',NULL,10", "2,'b','',10"};
    QTest::newRow("NULL note, deleted while edited") << 0 << true << QStringList{"2,'a','',10"};
    QTest::newRow("empty note, deleted while edited") << 1 << true << QStringList{"1,'a',NULL,10"};
}

// A written row is found by what the table holds: NULL is not the empty text,
// and a pending edit of the row does not stand in for its stored values.
void TestCursorEdit::rowFoundByItsStoredValues()
{
    QFETCH(int, row);
    QFETCH(bool, remove);
    QFETCH(QStringList, stored);
    EditedTable t(QStringLiteral("(1, 'a', NULL, 10), (2, 'a', '', 10)"));
    Cursor& c = t.dm.qkl;
    t.open(c);
    c.moveTo(row);

    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("b"));
    // At this point NAME is 'b' in the cursor and still 'a' in the table, so a search for the
    // typed value would find no row.
    QCOMPARE(fixture::mavoErrorOf([&] { remove ? c.remove() : c.post(); }), noError);
    QCOMPARE(t.stored(), stored);
}

// A row changed behind the cursor's back is neither overwritten nor deleted.
void TestCursorEdit::rowChangedElsewhereIsLeftAlone()
{
    EditedTable t(threeRows);
    Cursor& c = t.dm.qkl;
    t.open(c);
    // Goes round the cursor, which still holds the note 'x' for this row while the table now has
    // 'moved'.
    t.dm.csq.exec(QStringLiteral("update ZZLIST set NOTE = 'moved' where NO = 1"));
    const QString gone = QStringLiteral("ZZLIST の行が見つかりません(ほかの操作で変更または削除されています)");

    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("mine"));
    QCOMPARE(fixture::mavoErrorOf([&] { c.next(); }), gone);
    QCOMPARE(c.state(), Cursor::State::Edit);
    // The refused post leaves the edit pending. It is cancelled so that remove() is tried on an
    // unedited row, which meets the same refusal.
    c.cancel();
    QCOMPARE(fixture::mavoErrorOf([&] { c.remove(); }), gone);
    QCOMPARE(c.recordCount(), 3);
    QCOMPARE(t.stored(), QStringList({"1,'a','moved',10", "2,'b',NULL,20", "3,'c','z',NULL"}));
}

void TestCursorEdit::newRowsStayWhereTheyWereAdded()
{
    EditedTable t(threeRows);
    Cursor& c = t.dm.qkl;
    t.open(c);
    c.moveTo(1);

    // insert() puts the new row in front of the current one, so b goes from position 1 to 2.
    c.insert();
    QCOMPARE(c.recNo(), 1);
    QCOMPARE(c.state(), Cursor::State::Insert);
    c.setFieldText(fieldOf(c, "NO"), QStringLiteral("9"));
    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("ins"));
    // prior() posts the new row and moves to 0. Four rows are held by then, so append() adds the
    // next at position 4.
    c.prior();
    c.append();
    QCOMPARE(c.recNo(), 4);
    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("app"));
    c.first();

    // The table lists new rows in the order they were written, the cursor where they were added:
    // 'ins' is fourth in the table and second in the cursor.
    QCOMPARE(t.stored(), storedThree + QStringList({"9,'ins',NULL,NULL", "NULL,'app',NULL,NULL"}));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{nameAt(c, 0), nameAt(c, 1), nameAt(c, 2), nameAt(c, 3), nameAt(c, 4)}),
             QStringList({"a", "ins", "b", "c", "app"}));

    // A stored new row is found again by its own rowid.
    c.moveTo(1);
    c.setFieldText(fieldOf(c, "QTY"), QStringLiteral("3"));
    c.next();
    c.moveTo(1);
    c.remove();
    QCOMPARE(t.stored(), storedThree + QStringList{"NULL,'app',NULL,NULL"});
}

void TestCursorEdit::untouchedNewRowIsDropped()
{
    EditedTable t(threeRows);
    Cursor& c = t.dm.qkl;
    t.open(c);
    c.moveTo(1);

    c.insert();
    c.next();  // from the dropped row to the one after it
    // The untouched row is gone and b has slid back to position 1, so the number is the same
    // although the cursor moved on.
    QCOMPARE(c.recNo(), 1);
    QCOMPARE(nameAt(c, 1), QStringLiteral("b"));

    c.append();
    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("x"));
    c.setFieldText(fieldOf(c, "NAME"), QString());  // typed and emptied again
    // An emptied text counts as NULL, so the row is as blank as when it was appended. Leaving it
    // drops it, and prior() lands on 2, the last stored row.
    c.prior();
    QCOMPARE(c.recordCount(), 3);
    QCOMPARE(c.recNo(), 2);

    c.insert();
    c.remove();  // never stored, so only dropped
    QCOMPARE(c.recordCount(), 3);
    QCOMPARE(t.stored(), storedThree);
}

void TestCursorEdit::cancelAndReopenDiscard()
{
    EditedTable t(threeRows);
    Cursor& c = t.dm.qkl;
    t.open(c);

    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("x"));
    c.cancel();
    QCOMPARE(c.state(), Cursor::State::Browse);
    QCOMPARE(nameAt(c, 0), QStringLiteral("a"));

    c.insert();
    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("y"));
    c.cancel();
    QCOMPARE(c.recordCount(), 3);

    c.moveTo(2);
    c.setFieldText(fieldOf(c, "NAME"), QStringLiteral("z"));
    // Opening again over a pending edit throws the edit away and does not post it.
    t.open(c);
    QCOMPARE(c.state(), Cursor::State::Browse);
    // A move posts what is pending, so this would write 'z' if the reopened cursor still held it.
    c.last();
    QCOMPARE(t.stored(), storedThree);
}

void TestCursorEdit::otherTextsAreReadOnly()
{
    EditedTable t(threeRows);
    Cursor& c = t.dm.qw;
    // The same table, but read through qw with a text of its own. Typing, appending and deleting
    // are each refused, with a message that starts with qw.
    c.setSql(QStringLiteral("select NO, NAME, NOTE, QTY from ZZLIST"));
    c.open();

    QVERIFY(!c.canModify());
    const QString refused = QStringLiteral("qw: この表は編集できません");
    QCOMPARE(fixture::mavoErrorOf([&] { c.setFieldText(1, QStringLiteral("x")); }), refused);
    QCOMPARE(fixture::mavoErrorOf([&] { c.append(); }), refused);
    QCOMPARE(fixture::mavoErrorOf([&] { c.remove(); }), refused);
    QCOMPARE(t.stored(), storedThree);
}

void TestCursorEdit::fieldsOutliveTheRows()
{
    EditedTable t(threeRows);
    Cursor& c = t.dm.qkl;
    t.open(c);
    // Taken while the current row holds 'a'. The 50 inserts make the cursor's rows grow and
    // close() ends the result, so a Field that merely pointed into those rows could not give its
    // value at the end.
    const Field name = c.field(QStringLiteral("NAME"));
    for (int n = 0; n < 50; ++n) {
        c.insert();
        c.setFieldText(fieldOf(c, "NO"), QString::number(n));
    }
    c.close();
    QCOMPARE(name.asString(), QStringLiteral("a"));
}

QTEST_GUILESS_MAIN(TestCursorEdit)
#include "tst_cursoredit.moc"
