/*
 * Checks RowStore against the SQLite statement that fills it. One test sends single literals
 * through an in-memory database and compares what the store returns with what the statement's own
 * column call returns. The other changes, inserts and removes rows, then checks that the
 * neighbours still read correctly.
 */
#include <QtTest>

#include "RowStore.h"
#include "Sqlite.h"

namespace {

// The second half of the last test holds only when both reals are NaN, which never equals itself;
// without it two NaN values would count as different.
bool sameValue(const Value& a, const Value& b)
{
    return a.kind == b.kind && a.integer == b.integer && a.text == b.text
        && (a.real == b.real || (a.real != a.real && b.real != b.real));
}

QString describe(const Value& v)
{
    return QStringLiteral("kind %1 integer %2 real %3 text '%4'").arg(int(v.kind)).arg(v.integer).arg(v.real).arg(v.text);
}

}

// The rows are kept as records of UTF-8 text; every value must read back as
// the statement itself would have given it, whatever was stored.
class TestRowStore : public QObject {
    Q_OBJECT

private slots:
    void readsAsTheStatementGives_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::newRow("null") << "NULL";
        QTest::newRow("integer") << "120";
        // The smallest 64-bit integer, whose magnitude has no positive counterpart in that type.
        QTest::newRow("negative integer") << "-9223372036854775808";
        // Has to come back as a real: sameValue compares the kind too, so an integer 5 would fail.
        QTest::newRow("whole real") << "5.0";
        QTest::newRow("fractional real") << "0.1";
        // Above the 64-bit integer limit of about 9.22e18, so this whole number cannot pass
        // through an integer.
        QTest::newRow("real beyond 64 bits") << "1e19";
        QTest::newRow("infinity") << "9e999";
        QTest::newRow("empty text") << "''";
        QTest::newRow("japanese text") << "'ｺｰﾋｰ代 髙島屋'";
        QTest::newRow("emoji") << "'💴'";
        QTest::newRow("long text") << "'" + QString(5000, u'あ') + "'";
        QTest::newRow("invalid utf-8") << "cast(x'ff41fe' as text)";
        QTest::newRow("blob") << "x'00ff10'";
    }
    void readsAsTheStatementGives()
    {
        QFETCH(QString, literal);
        Connection db;
        db.open(":memory:");
        // The value sits between two others, so that reading it must skip a
        // field and the field after it must be found behind it.
        Statement statement(db.handle(), "select 'before', " + literal + ", 'after'");
        QVERIFY(statement.step());
        RowStore rows;
        rows.reset(3);
        // Copies the row from column 0 on and files it under rowid 7, which is checked at the end.
        rows.appendFrom(statement, 0, 7);
        const Value expected = statement.column(1);
        QVERIFY2(sameValue(rows.value(0, 1), expected), qPrintable(describe(rows.value(0, 1)) + " / " + describe(expected)));
        QCOMPARE(rows.value(0, 2).text, QStringLiteral("after"));
        QVERIFY(sameValue(rows.values(0).at(1), expected));
        QCOMPARE(rows.rowid(0), 7);
    }

    void editsKeepTheOtherRows()
    {
        Connection db;
        db.open(":memory:");
        db.exec("create table T (A Integer, B nchar(20))");
        db.exec("insert into T values (1, 'one'), (2, 'two'), (3, 'three')");
        Statement statement(db.handle(), "select rowid, A, B from T order by A");
        RowStore rows;
        rows.reset(2);
        // Column 0 of the query is the rowid, so the record starts at statement column 1: A
        // becomes field 0 and B field 1.
        while (statement.step())
            rows.appendFrom(statement, 1, statement.integer(0));

        Value renamed;
        renamed.kind = Value::Kind::Text;
        renamed.text = QString(300, u'二');
        // The new text takes 900 bytes in UTF-8 where "two" took 3, so the record grows between
        // its neighbours. The insert then shifts the rows to empty, one, renamed, three, and
        // remove(3) drops the last.
        rows.setValues(1, {rows.value(1, 0), renamed});
        rows.insert(0, {Value(), Value()});
        rows.remove(3);

        QCOMPARE(rows.size(), 3);
        QVERIFY(rows.value(0, 0).isNull());
        QCOMPARE(rows.value(1, 1).text, QStringLiteral("one"));
        QCOMPARE(rows.value(2, 1).text, renamed.text);
        QCOMPARE(rows.value(2, 0).integer, 2);
        QCOMPARE(rows.rowid(2), 2);
        // The store was reset to two fields, so index 2 is the first one past the end.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, rows.value(0, 2));
    }
};

QTEST_GUILESS_MAIN(TestRowStore)
#include "tst_rowstore.moc"
