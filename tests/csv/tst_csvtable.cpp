#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "BuiltStatement.h"
#include "CsvExport.h"
#include "CsvImport.h"
#include "DataFixture.h"
#include "FileSizeLimit.h"
#include "HeldToPermissions.h"
#include "Progress.h"
#include "Sqlite.h"
#include "Structure.h"

namespace {

// A table of the test's own making: a Real number column, a text column of
// three characters, a text column without length and an Integer column that
// the engine refuses 13 for.
struct Fixture {
    Fixture()
    {
        db.open(dir.filePath(QStringLiteral("SQDB.DB")));
        db.exec(QStringLiteral("create table TX ( N Real, S nchar(3), Z nchar, B Integer check (B <> 13) )"));
    }

    QString path(const QString& name = QStringLiteral("TX.CSV")) const { return dir.filePath(name); }

    void write(const QByteArray& bytes)
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString& name = QStringLiteral("TX.CSV")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }

    // Every row with the stored type of N, so that a number stored as text
    // would show.
    QStringList rows()
    {
        return fixture::literalRows(db.handle(), QStringLiteral("select typeof(N), N, S, Z, B from TX order by rowid"));
    }

    QTemporaryDir dir;
    Connection db;
    SilentProgress progress;
    TableStructure table{QStringLiteral("TX"),
                         {{QStringLiteral("N"), QStringLiteral("Real")},
                          {QStringLiteral("S"), QStringLiteral("nchar"), true, 3},
                          {QStringLiteral("Z"), QStringLiteral("varchar"), true, 0},
                          {QStringLiteral("B"), QStringLiteral("Integer")}}};
};

// The bytes of a literal, NUL bytes and all.
template <qsizetype size>
QByteArray bytes(const char (&literal)[size])
{
    return QByteArray(literal, size - 1);
}

// Each total an export's progress was told.
class Totals : public Progress {
public:
    bool advance(int, int total) override
    {
        totals << total;
        return true;
    }
    QList<int> totals;
};

QStringList leftOut(const ImportResult& result)
{
    QStringList lines;
    for (const LeftOutLine& line : result.leftOut)
        lines << QString::number(line.line) + u' ' + line.reason;
    return lines;
}

}

// A Unix socket bound at path; the file stays when the socket is closed.
bool bindSocket(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

// Export and import of one table given its structure, at the level of the
// file and the database.
class TestCsvTable : public QObject {
    Q_OBJECT

private slots:
    void importsByColumnRules_data();
    void importsByColumnRules();
    void leavesOutLinesWithNul_data();
    void leavesOutLinesWithNul();
    void engineFailureKeepsOldRows();
    void unreadableFileKeepsOldRows();
    void exportsRowsAsWritten();
    void exportBindsTheSelectsValues();
    void uncreatableFileIsNamed();
    void failedExportKeepsOldFile_data();
    void failedExportKeepsOldFile();
    void onlyRegularFilesAreCsvFiles_data();
    void onlyRegularFilesAreCsvFiles();
};

void TestCsvTable::importsByColumnRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("leftOut");

    QTest::newRow("every rule")
        << QByteArray("1,ab'cd,x,2\r\n"                 // cut to 3, cut to nothing
                      "\r\n"                            // all NULL
                      "-7,\xb1\xb2\xb3\xb4,,13\r\n"     // refused by the engine
                      "99999999999999999999,,,-0\r\n"   // beyond 64 bits, minus zero
                      "12a,,,1\r\n"                     // not a number
                      "\x82\xa0\r\n"                    // one field lands in B
                      "1,\x80,,\r\n"                    // not code page 932
                      "5, 6,,\n"                        // LF only, a blank kept in text
                      "-3,\x8c\x4a\x89\x7a\x82\xa0\x82\xa2,,")  // Japanese cut by characters, no line end
        << QStringList{"'real',1,'ab'','',2", "'null',NULL,NULL,NULL,NULL", "'real',1e+20,NULL,NULL,0",
                       "'real',5,' 6',NULL,NULL", "'real',-3,'繰越あ',NULL,NULL"}
        << 5
        << QStringList{"3 ﾃﾞｰﾀﾍﾞｰｽが受け付けません(CHECK constraint failed: B <> 13)",
                       "5 N の値 '12a' は数値ではありません", "6 B の値 'あ' は数値ではありません",
                       "7 ｺｰﾄﾞﾍﾟｰｼﾞ932で読めないﾊﾞｲﾄがあります"};
    QTest::newRow("beyond a real number's range, as the engine reads such a literal")
        << QByteArray("1" + QByteArray(400, '0') + ",,,\r\n-1" + QByteArray(400, '0') + ",,,\r\n")
        << QStringList{"'real',inf,NULL,NULL,NULL", "'real',-inf,NULL,NULL,NULL"} << 2 << QStringList();
    QTest::newRow("empty file empties the table") << QByteArray() << QStringList() << 0 << QStringList();
    QTest::newRow("a long bad value is shown cut")
        << QByteArray("1,a,b,2,3,4,5,6,7,8,9,10,11,12\r\n") << QStringList() << 0
        << QStringList{"1 B の値 '2,3,4,5,6,7,8,9,10,1…' は数値ではありません"};
}

void TestCsvTable::importsByColumnRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(int, stored);
    QFETCH(QStringList, leftOut);
    Fixture f;
    f.db.exec(QStringLiteral("insert into TX values (42, 'old', NULL, 1)"));
    f.write(file);
    QStringList told;
    f.db.whenChanged([&](const QString& table) { told << table; });

    const ImportResult result = importTable(f.db, f.table, f.path(), f.progress);
    QCOMPARE(f.rows(), rows);
    QCOMPARE(result.stored, stored);
    QCOMPARE(::leftOut(result), leftOut);
    QVERIFY(!f.db.inTransaction());
    // The table changed, whether or not a line was stored in it.
    QCOMPARE(told, QStringList{"TX"});
}

void TestCsvTable::leavesOutLinesWithNul_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("leftOut");
    const QString nul = QStringLiteral(" 値 0 のﾊﾞｲﾄ(NUL)があります");
    const QByteArray good("7,ok,,8\r\n");
    const QStringList goodRow{"'real',7,'ok',NULL,8"};

    QTest::newRow("in a text") << bytes("1,a\0b,,2\r\n") + good << goodRow << QStringList{"1" + nul};
    QTest::newRow("in a number") << good + bytes("1\0,a,,2\r\n") << goodRow << QStringList{"2" + nul};
    QTest::newRow("in the last column") << good + bytes("1,a,,2\0\r\n") << goodRow << QStringList{"2" + nul};
    QTest::newRow("alone on its line") << bytes("\0\r\n") + good << goodRow << QStringList{"1" + nul};
    QTest::newRow("in a double-byte character") << bytes("1,\x82\0,,2\r\n") + good << goodRow
                                                << QStringList{"1" + nul};
    QTest::newRow("beside a line that does not decode")
        << bytes("1,\x80,,2\r\n\0\r\n") + good << goodRow
        << QStringList{"1 ｺｰﾄﾞﾍﾟｰｼﾞ932で読めないﾊﾞｲﾄがあります", "2" + nul};
    QTest::newRow("after a Ctrl-Z, past the end") << good + bytes("\x1a\0\r\n") << goodRow << QStringList();
}

// A NUL byte, which only a damaged or foreign file holds, leaves its line
// out as a line that does not decode is, and the question before the import
// counts it among the lines left out.
void TestCsvTable::leavesOutLinesWithNul()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, leftOut);
    Fixture f;
    f.write(file);

    const ImportPreview preview = previewImport(f.table, readCsvText(f.path()));
    QCOMPARE(preview.leftOut, int(leftOut.size()));
    QCOMPARE(preview.lines, int(rows.size() + leftOut.size()));
    const ImportResult result = importTable(f.db, f.table, f.path(), f.progress);
    QCOMPARE(f.rows(), rows);
    QCOMPARE(::leftOut(result), leftOut);
}

// The database fills up part-way: the old rows come back and the error names
// the file and says why in words a user reads.
void TestCsvTable::engineFailureKeepsOldRows()
{
    Fixture f;
    f.db.exec(QStringLiteral("insert into TX values (1, 'old', NULL, 1), (2, 'old', NULL, 2)"));
    const QStringList before = f.rows();
    QByteArray file;
    for (int i = 0; i < 2000; ++i)
        file += QByteArray::number(i) + ",abc,," + QByteArray::number(i) + "\r\n";
    f.write(file);
    const QString pages = fixture::literalRows(f.db.handle(), QStringLiteral("pragma page_count")).value(0);
    f.db.exec(QStringLiteral("pragma max_page_count = ") + pages);
    QStringList told;
    f.db.whenChanged([&](const QString& table) { told << table; });

    const QString error = fixture::mavoErrorOf([&] { importTable(f.db, f.table, f.path(), f.progress); });
    QCOMPARE(error, f.path() + QStringLiteral(" を読み込めませんでした。表は元のままです(ディスクに空きがありません)"));
    QCOMPARE(f.rows(), before);
    QVERIFY(!f.db.inTransaction());
    QCOMPARE(told, QStringList());
}

void TestCsvTable::unreadableFileKeepsOldRows()
{
    Fixture f;
    f.db.exec(QStringLiteral("insert into TX values (1, 'old', NULL, 1)"));
    const QStringList before = f.rows();
    QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("TX.CSV")));

    const QString error = fixture::mavoErrorOf([&] { importTable(f.db, f.table, f.path(), f.progress); });
    QVERIFY2(error.startsWith(QStringLiteral("読込ﾌｧｲﾙ %1 を読めません(").arg(f.path())), qPrintable(error));
    QCOMPARE(f.rows(), before);
}

// NULL as nothing, numbers in decimal (a whole Real too), CR LF after every
// line, no header, no BOM; the report counts what will not come back.
void TestCsvTable::exportsRowsAsWritten()
{
    Fixture f;
    f.db.exec(QStringLiteral("insert into TX values (2.5, 'a,b', '', -13),"
                             " (3.0, 'ﾀｸ', '€\n', NULL), (NULL, NULL, NULL, NULL), (-1, '①', 'x,y', 0)"));
    const ExportResult result =
        exportTable(f.db, {QStringLiteral("select N, S, Z, B from TX order by rowid"), {}}, f.path(), f.progress);
    QCOMPARE(f.read(), QByteArray("2.5,a,b,,-13\r\n"
                                  "3,\xc0\xb8,?\n,\r\n"
                                  ",,,\r\n"
                                  "-1,\x87\x40,x,y,0\r\n"));
    QCOMPARE(result.rows, 4);
    QCOMPARE(result.unsafeValues, 3);
    QCOMPARE(result.substitutedChars, 1);

    f.db.exec(QStringLiteral("delete from TX"));
    QCOMPARE(exportTable(f.db, {QStringLiteral("select N, S, Z, B from TX"), {}}, f.path(), f.progress).rows, 0);
    QCOMPARE(f.read(), QByteArray());
}

// The rows written and the count the progress runs against are both the
// select's with its values.
void TestCsvTable::exportBindsTheSelectsValues()
{
    Fixture f;
    f.db.exec(QStringLiteral("insert into TX values (1, 'a', NULL, 1), (2, 'b', NULL, 2), (3, 'c', NULL, 3)"));
    Totals progress;
    const ExportResult result = exportTable(
        f.db, {QStringLiteral("select N, S from TX where B >= ? and S <> ? order by rowid"), {integerValue(2), textValue(QStringLiteral("c"))}},
        f.path(), progress);
    QCOMPARE(f.read(), QByteArray("2,b\r\n"));
    QCOMPARE(result.rows, 1);
    QCOMPARE(progress.totals, QList<int>{1});
}

// A file that cannot be created stops the export with an error naming it.
void TestCsvTable::uncreatableFileIsNamed()
{
    Fixture f;
    const QString path = f.path(QStringLiteral("missing/TX.CSV"));
    const QString error =
        fixture::mavoErrorOf([&] { exportTable(f.db, {QStringLiteral("select * from TX"), {}}, path, f.progress); });
    QVERIFY2(error.startsWith(QStringLiteral("書出ﾌｧｲﾙ %1 に書き込めません(").arg(path)), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

enum class WriteFault { FileSizeLimit, FolderReadOnly, FileReadOnly };

void TestCsvTable::failedExportKeepsOldFile_data()
{
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<QString>("reason");
    // A file size limit stands in for a full disk: the write stops part-way.
    QTest::newRow("disk fills up") << WriteFault::FileSizeLimit << QString::fromLocal8Bit(strerror(EFBIG));
    QTest::newRow("folder read-only") << WriteFault::FolderReadOnly << QString::fromLocal8Bit(strerror(EACCES));
    QTest::newRow("file read-only") << WriteFault::FileReadOnly << QString::fromLocal8Bit(strerror(EACCES));
}

// Whatever stops the export, the previous file stays byte for byte, nothing
// else is left beside it, and the message names the file and the system's
// reason.
void TestCsvTable::failedExportKeepsOldFile()
{
    QFETCH(WriteFault, fault);
    QFETCH(QString, reason);
    Fixture f;
    for (int i = 0; i < 2000; ++i)
        f.db.exec(QStringLiteral("insert into TX values (%1, 'abc', 'defghijk', %1 * 2)").arg(i));
    const QByteArray old("1,old,,1\r\n2,old,,2\r\n");
    f.write(old);
    const QString folder = f.dir.path();
    const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    QString error;
    {
        std::optional<FileSizeLimit> limit;
        std::optional<HeldToPermissions> held;
        if (fault == WriteFault::FileSizeLimit)
            limit.emplace(4096);
        else
            held.emplace();
        const QString target = fault == WriteFault::FolderReadOnly ? folder : f.path();
        const QFile::Permissions permissions = QFile::permissions(target);
        QFile::setPermissions(target, permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
        error = fixture::mavoErrorOf(
            [&] { exportTable(f.db, {QStringLiteral("select N, S, Z, B from TX"), {}}, f.path(), f.progress); });
        QFile::setPermissions(target, permissions);
    }
    QCOMPARE(f.read(), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore);
    QCOMPARE(error, QStringLiteral("書出ﾌｧｲﾙ %1 に書き込めません(%2)").arg(f.path(), reason));
}

void TestCsvTable::onlyRegularFilesAreCsvFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    QTest::newRow("fifo") << "fifo" << "名前付きパイプ(FIFO)";
    QTest::newRow("folder") << "folder" << "フォルダ";
    QTest::newRow("socket") << "socket" << "ソケット";
    QTest::newRow("link to a device") << "device" << "デバイス";
}

// Something other than a regular file in place of the CSV file is named and
// neither read nor replaced; a FIFO nobody writes to must not hold the
// import in open() for ever.
void TestCsvTable::onlyRegularFilesAreCsvFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    Fixture f;
    f.db.exec(QStringLiteral("insert into TX values (1, 'old', NULL, 1)"));
    const QStringList before = f.rows();
    const QString path = f.path();
    if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder")
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("TX.CSV")));
    else if (kind == u"socket")
        QVERIFY(bindSocket(path));
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));

    const QString read = fixture::mavoErrorOf([&] { importTable(f.db, f.table, path, f.progress); });
    QCOMPARE(read, QStringLiteral("読込ﾌｧｲﾙ %1 を読めません(通常のファイルではなく%2です)").arg(path, what));
    QCOMPARE(f.rows(), before);
    // A device is not offered to the export: a fault there would replace it.
    if (kind == u"device")
        return;
    const QString written =
        fixture::mavoErrorOf([&] { exportTable(f.db, {QStringLiteral("select N, S, Z, B from TX"), {}}, path, f.progress); });
    QCOMPARE(written, QStringLiteral("書出ﾌｧｲﾙ %1 に書き込めません(通常のファイルではなく%2です)").arg(path, what));
    QCOMPARE(QFileInfo(path).isFile(), false);
}

QTEST_GUILESS_MAIN(TestCsvTable)
#include "tst_csvtable.moc"
