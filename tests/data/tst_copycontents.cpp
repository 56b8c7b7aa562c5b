/*
 * Puts a file into a temporary directory, made by an SQL script or from raw bytes, has
 * readCopyContents look at it and compares the two row counts and the size. The data rows go from
 * a copy with both tables filled to bytes that are no database. The file is read in full before
 * and after the call, since looking at a copy must not alter it. A second test asks for a path
 * where there is no file.
 */
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "CopyContents.h"
#include "DataFixture.h"

namespace {

// Below any real count, so a table that could not be counted differs from an empty one, which
// gives 0.
constexpr qint64 none = -1;

qint64 counted(const std::optional<qint64>& rows)
{
    return rows.value_or(none);
}

}

// The list of copies counts each copy's rows from the copy itself, and a copy
// it cannot read still takes its place in the list.
class TestCopyContents : public QObject {
    Q_OBJECT

private slots:
    void rowsCounted_data();
    void rowsCounted();
    void missingCopyStaysMissing();
};

void TestCopyContents::rowsCounted_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("cashBook");
    QTest::addColumn<qint64>("ledger");

    const QString tables = QStringLiteral(
        "create table AKZGIO (CNT Integer, DT nchar(10), TYO nchar(60));"
        "create table AKZDTY (CNT Integer, KID Integer, DT nchar(10));"
        "create table AKZLST (KID Integer);"
        "insert into AKZLST values (1), (2), (3), (4);");
    // Rows of AKZDTY count whatever their date: NULL and the empty text are among the three.
    QTest::newRow("both books") << tables + QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1500)"
        "  insert into AKZGIO select i, '2023/01/01', NULL from n;"
        "insert into AKZDTY values (1, 1, '2023/01/01'), (2, 1, NULL), (1, 2, '');")
                                << QByteArray() << qint64(1500) << qint64(3);
    QTest::newRow("empty books") << tables << QByteArray() << qint64(0) << qint64(0);
    // The counts do not depend on each other: without AKZDTY the single AKZGIO row is still
    // counted.
    QTest::newRow("no ledger table") << QStringLiteral("create table AKZGIO (CNT Integer); insert into AKZGIO values (1);")
                                     << QByteArray() << qint64(1) << none;
    QTest::newRow("no database") << QString() << QByteArray("CNT,DT\r\n1,2023/01/01\r\n") << none << none;
    QTest::newRow("a database cut short") << QString() << QByteArray("SQLite format 3").append(4096, '\x01') << none << none;
}

void TestCopyContents::rowsCounted()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, cashBook);
    QFETCH(qint64, ledger);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SQDB-20240105-101500-CSV読込.DB"));
    if (!script.isEmpty())
        fixture::execFile(path, script);
    QFile file(path);
    if (!bytes.isEmpty()) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    const CopyContents contents = readCopyContents(path);

    QCOMPARE(counted(contents.cashBookRows), cashBook);
    QCOMPARE(counted(contents.ledgerRows), ledger);
    QCOMPARE(contents.size, qint64(before.size()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll() == before, "looking at the copy changed it");
    // SQLite can leave journal files beside a database it opens; the copy must be the one file in
    // the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
}

// By default SQLite creates a missing file when it opens one, so the test also checks that none
// has appeared.
void TestCopyContents::missingCopyStaysMissing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SQDB-20240105-101500-起動.DB"));
    const CopyContents contents = readCopyContents(path);
    QCOMPARE(counted(contents.cashBookRows), none);
    QCOMPARE(counted(contents.ledgerRows), none);
    QCOMPARE(contents.size, qint64(0));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestCopyContents)
#include "tst_copycontents.moc"
