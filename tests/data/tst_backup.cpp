/*
 * Checks the copies made of a ledger: that they are whole, named by the clock, thinned by number
 * and size, and can be put back. Most tests build a Fixture, seed the backup folder through
 * makeFile and then call copyBefore. What remains is read both through copies() and through the
 * plain folder listing, because a file may lie in the folder without being listed as a copy.
 * Contents are compared as row dumps, with the copy read over a connection of its own.
 */
#include <QtTest>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QScopeGuard>

#include "Backup.h"
#include "DataFixture.h"
#include "HeldToPermissions.h"
#include "Progress.h"
#include "Retention.h"
#include "Sqlite.h"
#include "TestLedger.h"

namespace {

// 64 bits wide, because the sizes built from it leave the range of int: 2048 * mib is 2147483648,
// one past the largest 32-bit value.
constexpr qint64 mib = qint64(1) << 20;

// Counts the reports and stops the work once told to.
class CountedProgress : public Progress {
public:
    explicit CountedProgress(int stopAt = -1) : stopAt_(stopAt) {}
    // Returning false asks the work to stop. The count goes up before it is compared, so with
    // stopAt 2 the first report returns true and the second false, while the default of -1 is not
    // met.
    bool advance(int, int) override { return ++reports != stopAt_; }
    int reports = 0;

private:
    int stopAt_;
};

// A ledger of several tables, large enough to take many steps to copy, with
// NULLs, empty texts and numbers kept apart.
struct Fixture {
    // Members are built in this order and destroyed in reverse: backups is made from db and has to
    // follow it, and the ledger outlives the connection to its file.
    TestLedger ledger{TestLedger::Start::Empty};
    Connection db;
    Backups backups{db};

    Fixture()
    {
        db.open(ledger.databasePath());
        // Row 3 gets SG NULL, NG 7 and ZG 6; row 5 gets SG 5, NG NULL, ZG 10 and an empty TYO. A
        // copy that mixed up NULL, '' and numbers would differ in the dump.
        fixture::execAll(db.handle(), QStringLiteral(
            "create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer, TYO nchar(60));"
            "create table AKZLST (KID Integer, KNAM nchar(40), BKO nchar(60));"
            "create index AKZGIO_CNT on AKZGIO (CNT);"
            "create table AKZDTY (CNT Integer); create table LKSZ (KID Integer);"
            "create table AAATBN (TBN nchar(20)); create table AAATST (TBN nchar(20));"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 60000)"
            "  insert into AKZGIO select i, '2023/01/01', case when i % 3 = 0 then NULL else i end,"
            "    case when i % 3 = 0 then 7 else NULL end, i * 2,"
            "    case when i % 5 = 0 then '' else printf('摘要%d の長い説明文をここに書いておきます', i) end from n;"
            "insert into AKZLST values (1, '普通', NULL), (2, '', 'x');"));
    }

    // Takes a handle, so the ledger and a copy are dumped by the same code. Each table's name goes
    // in before its rows, which makes a missing, extra or empty table show up in a comparison too.
    QStringList rowsOf(sqlite3* handle) const
    {
        QStringList all;
        for (const QString& table : fixture::tableNames(handle))
            all << table << fixture::literalRows(handle, QStringLiteral("select * from %1 order by rowid").arg(table));
        return all;
    }

    // Hidden files are included, so a leftover with a leading dot would be seen. A folder that
    // does not exist gives an empty list, just as an empty one does.
    QStringList filesInFolder() const { return QDir(backups.folder()).entryList(QDir::Files | QDir::Hidden); }

    // Sets the length without writing any data, so the size rules can be tried on files of 600
    // MiB. The result is no database and serves only to be listed and removed.
    void makeFile(const QString& name, qint64 size = 1)
    {
        QDir().mkpath(backups.folder());
        QFile file(backups.folder() + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.resize(size);
    }
};

// Rows of a copy through a connection of its own, with its integrity check.
QStringList copiedRows(const Fixture& f, const QString& path, QString* integrity)
{
    sqlite3* copy = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr);
    *integrity = fixture::literalRows(copy, QStringLiteral("pragma integrity_check")).join(u' ');
    const QStringList rows = f.rowsOf(copy);
    sqlite3_close(copy);
    return rows;
}

}

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void retention_data();
    void retention();
    void copyIsTheWholeLedger();
    void failedCopyLeavesNothing_data();
    void failedCopyLeavesNothing();
    void stoppedCopyLeavesNothing();
    void oldCopiesGo();
    void namesAfterOneSetAhead_data();
    void namesAfterOneSetAhead();
    void usersOwnFileStays_data();
    void usersOwnFileStays();
    void copiesFollowARenamedFolder();
    void startCopyFollowsWrites();
    void restorePutsTheCopyBack();
    void everyOperationsCopiesGoInTurn_data();
    void everyOperationsCopiesGoInTurn();
    void linksAreNoCopies_data();
    void linksAreNoCopies();
    void preparedBeforeTheCopy_data();
    void preparedBeforeTheCopy();
};

// Sizes are listed newest first. The run ends at 20 copies or before the one that takes the sum
// past 1 GiB, but not below three: of ten with 300 MiB each, 3 stay, since 900 MiB fit and 1200 do
// not.
void TestBackup::retention_data()
{
    QTest::addColumn<std::vector<qint64>>("sizes");
    QTest::addColumn<int>("kept");

    QTest::newRow("none") << std::vector<qint64>{} << 0;
    QTest::newRow("a few small") << std::vector<qint64>(5, mib) << 5;
    QTest::newRow("twenty small") << std::vector<qint64>(20, mib) << 20;
    QTest::newRow("the newest twenty of many") << std::vector<qint64>(25, mib) << 20;
    QTest::newRow("exactly 1 GiB together") << std::vector<qint64>(4, 256 * mib) << 4;
    QTest::newRow("one byte past 1 GiB") << std::vector<qint64>{256 * mib, 256 * mib, 256 * mib, 256 * mib, 1} << 4;
    QTest::newRow("large ones: as many as fit") << std::vector<qint64>(10, 300 * mib) << 3;
    QTest::newRow("huge ones: still the newest three") << std::vector<qint64>(6, 2048 * mib) << 3;
    QTest::newRow("huge ones, fewer than three") << std::vector<qint64>(2, 2048 * mib) << 2;
    // The fifth would bring the sum to 1028 MiB and is dropped. The sixth is small but older and
    // goes as well: the copies kept are an unbroken run from the newest.
    QTest::newRow("a large old one ends the run") << std::vector<qint64>{mib, mib, mib, mib, 1024 * mib, mib} << 4;
}

void TestBackup::retention()
{
    QFETCH(std::vector<qint64>, sizes);
    QFETCH(int, kept);
    QCOMPARE(copiesToKeep(sizes), kept);
}

void TestBackup::copyIsTheWholeLedger()
{
    Fixture f;
    CountedProgress progress;
    const QDateTime before = QDateTime::currentDateTime();
    f.backups.copyBefore(CopyReason::CsvImport, progress);
    const QDateTime after = QDateTime::currentDateTime();

    const std::vector<LedgerCopy> copies = f.backups.copies();
    QCOMPARE(copies.size(), size_t(1));
    QCOMPARE(copies[0].operation, QStringLiteral("CSV読込"));
    // Named by the clock while it was made: its own part file, named in the
    // same second, takes no name from it.
    const QString stamp = QFileInfo(copies[0].path).fileName().mid(5, 15);
    // The stamp skips the five characters of "SQDB-" and takes the 15 of this format. With fixed
    // widths and the largest unit first, comparing texts compares times: 20230101-095959 sorts
    // before 20230101-100000.
    const QString format = QStringLiteral("yyyyMMdd-HHmmss");
    QVERIFY2(stamp >= before.toString(format) && stamp <= after.toString(format), qPrintable(stamp));
    QCOMPARE(QFileInfo(copies[0].path).dir().dirName(), QStringLiteral("バックアップ"));
    QCOMPARE(QFileInfo(copies[0].path).dir().absolutePath(), QFileInfo(f.ledger.databasePath()).absolutePath() + QStringLiteral("/バックアップ"));
    QVERIFY2(progress.reports > 1, "the copy was not made in steps");
    QCOMPARE(f.filesInFolder(), QStringList{QFileInfo(copies[0].path).fileName()});

    QString integrity;
    const QStringList rows = copiedRows(f, copies[0].path, &integrity);
    QCOMPARE(integrity, QStringLiteral("'ok'"));
    QCOMPARE(rows, f.rowsOf(f.db.handle()));
    // The ledger stays locked to this program all along.
    sqlite3* other = nullptr;
    sqlite3_open_v2(f.ledger.databasePath().toUtf8().constData(), &other, SQLITE_OPEN_READONLY, nullptr);
    // Opening does not yet touch the file's locks, so the refusal comes with the first read. Asked
    // after the copy was made, it shows that copying did not give up the lock f.db holds.
    QCOMPARE(sqlite3_exec(other, "select count(*) from AKZGIO", nullptr, nullptr, nullptr), SQLITE_BUSY);
    sqlite3_close(other);
}

void TestBackup::failedCopyLeavesNothing_data()
{
    QTest::addColumn<bool>("folderIsAFile");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file where the folder goes") << true << QStringLiteral("フォルダと同じ名前のファイルがあります");
    QTest::newRow("a folder nobody may write") << false << QStringLiteral("書き込みが許されていません");
}

void TestBackup::failedCopyLeavesNothing()
{
    QFETCH(bool, folderIsAFile);
    QFETCH(QString, reason);
    Fixture f;
    const QStringList before = f.rowsOf(f.db.handle());
    if (folderIsAFile) {
        QFile file(f.backups.folder());
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(f.backups.folder()));
        QFile::setPermissions(f.backups.folder(), QFile::ReadOwner | QFile::ExeOwner);
    }
    HeldToPermissions held;
    CountedProgress progress;
    const QString message = fixture::mavoErrorOf([&] { f.backups.copyBefore(CopyReason::Recalculation, progress); });
    // Comes before the checks below, because a failed check returns from the test at once and
    // would leave behind a folder that cannot be written.
    QFile::setPermissions(f.backups.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QString named = QStringLiteral("バックアップ %1/SQDB-").arg(f.backups.folder());
    QVERIFY2(message.startsWith(named) && message.contains(QStringLiteral("-残高再計算.DB を作れなかったので止めました: "))
                 && message.endsWith(reason),
             qPrintable(message));
    QVERIFY(f.backups.copies().empty());
    if (!folderIsAFile)
        QCOMPARE(f.filesInFolder(), QStringList());
    QCOMPARE(f.rowsOf(f.db.handle()), before);
}

void TestBackup::stoppedCopyLeavesNothing()
{
    Fixture f;
    // Stops at the second report. The same ledger gives more than one in copyIsTheWholeLedger, so
    // the stop is reached.
    CountedProgress progress(2);
    QVERIFY_THROWS_EXCEPTION(WorkStopped, f.backups.copyBefore(CopyReason::SummaryBuild, progress));
    QCOMPARE(f.filesInFolder(), QStringList());
}

// Twenty-two copies from before, a few of them too large to keep many, a
// copy cut short by a kill, and a file of the user's own.
void TestBackup::oldCopiesGo()
{
    Fixture f;
    // The dates run from 1001 for n = 0 to 1022 for n = 21, and the last three files get 600 MiB.
    // Behind the new copy, 1022 still fits in 1 GiB; 1021 brings the sum past 1200 MiB and stays
    // only because three are kept whatever their size.
    for (int n = 0; n < 22; ++n)
        f.makeFile(QStringLiteral("SQDB-2020%1-120000-起動.DB").arg(1001 + n), n >= 19 ? 600 * mib : 1);
    f.makeFile(QStringLiteral("SQDB-20201231-120000-CSV読込.DB.part"));
    f.makeFile(QStringLiteral("メモ.txt"));
    SilentProgress progress;
    f.backups.copyBefore(CopyReason::CsvImport, progress);

    const std::vector<LedgerCopy> copies = f.backups.copies();
    QStringList names;
    for (const LedgerCopy& copy : copies)
        names << QFileInfo(copy.path).fileName();
    // The newest three, past them 1 GiB taken by 1021 and 1020.
    QCOMPARE(names.size(), 3);
    QCOMPARE(copies[0].operation, QStringLiteral("CSV読込"));
    QCOMPARE(names.mid(1), (QStringList{QStringLiteral("SQDB-20201022-120000-起動.DB"),
                                        QStringLiteral("SQDB-20201021-120000-起動.DB")}));
    // Three copies and the text file make four, so the .part file was removed as well.
    QCOMPARE(f.filesInFolder().size(), 4);
    QVERIFY(f.filesInFolder().contains(QStringLiteral("メモ.txt")));
}

void TestBackup::namesAfterOneSetAhead_data()
{
    QTest::addColumn<QString>("ahead");
    // No later time fits these digits, so a rule that named each copy later than the latest one
    // present would have no name left.
    QTest::newRow("the last second there is") << QStringLiteral("SQDB-99991231-235959-CSV読込.DB");
    QTest::newRow("tomorrow") << QStringLiteral("SQDB-%1-120000-CSV読込.DB").arg(QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd")));
}

// A file named ahead of the clock, made yesterday: new copies keep to the
// pattern, each beside the others, and the newest real one comes first.
void TestBackup::namesAfterOneSetAhead()
{
    QFETCH(QString, ahead);
    Fixture f;
    f.makeFile(ahead);
    QFile file(f.backups.folder() + u'/' + ahead);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // makeFile leaves the current time on the file. Set back a day, it is older than the new
    // copies although its name says otherwise, and it is expected last in the list.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    file.close();
    SilentProgress progress;
    // Copies made in a row are likely to fall into the same second and compete for a name. Four
    // files in the end show that none replaced another.
    for (int n = 0; n < 3; ++n)
        f.backups.copyBefore(CopyReason::CsvImport, progress);
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList files = f.filesInFolder();
    QCOMPARE(files.size(), 4);
    static const QRegularExpression pattern(QStringLiteral("^SQDB-\\d{8}-\\d{6}-CSV読込\\.DB$"));
    for (const QString& name : files)
        QVERIFY2(pattern.match(name).hasMatch(), qPrintable(name));
    const std::vector<LedgerCopy> copies = f.backups.copies();
    QCOMPARE(copies.size(), size_t(4));
    QCOMPARE(QFileInfo(copies[3].path).fileName(), ahead);
    // Named a second on while a name is taken, but never later than the file.
    for (int n = 0; n < 3; ++n)
        QVERIFY2(copies[n].made <= after.addSecs(1), qPrintable(copies[n].made.toString(Qt::ISODate)));
}

// Both dates lie before those of the other files, so these would be the first to go if they were
// counted as Mavo's.
void TestBackup::usersOwnFileStays_data()
{
    QTest::addColumn<QString>("own");
    QTest::newRow("a copy kept by hand") << QStringLiteral("SQDB-20200101-000000-手動バックアップ.DB");
    QTest::newRow("older than Mavo's own") << QStringLiteral("SQDB-20191231-235959-月末.DB");
}

// More than twenty of Mavo's copies, and a file of the user's named like them.
void TestBackup::usersOwnFileStays()
{
    QFETCH(QString, own);
    Fixture f;
    // These 22 and the new copy make 23, of which 20 stay: 1001, 1002 and 1003 go. The user's file
    // is not counted among the 20, which gives 21 files, yet copies() still lists it, last because
    // of its date.
    for (int n = 0; n < 22; ++n)
        f.makeFile(QStringLiteral("SQDB-2020%1-120000-起動.DB").arg(1001 + n));
    f.makeFile(own);
    SilentProgress progress;
    f.backups.copyBefore(CopyReason::CsvImport, progress);

    const QStringList files = f.filesInFolder();
    QVERIFY(files.contains(own));
    QCOMPARE(files.size(), 21);
    QVERIFY(!files.contains(QStringLiteral("SQDB-20201002-120000-起動.DB")));
    QCOMPARE(QFileInfo(f.backups.copies().back().path).fileName(), own);
}

// The ledger's folder renamed while the ledger is open: its copies went with
// it, and going back to one says the ledger is no longer where it was.
void TestBackup::copiesFollowARenamedFolder()
{
    Fixture f;
    SilentProgress progress;
    f.backups.copyBefore(CopyReason::CsvImport, progress);
    const QString before = f.ledger.path();
    const QString after = before + QStringLiteral("-移した");
    QVERIFY(QDir().rename(before, after));
    // Renames the folder back even when a check fails. Declared after f, it runs before f is
    // destroyed, so f is torn down under the path it was made with.
    const auto back = qScopeGuard([&] { QDir().rename(after, before); });

    QCOMPARE(f.backups.folder(), after + QStringLiteral("/バックアップ"));
    const std::vector<LedgerCopy> copies = f.backups.copies();
    QCOMPARE(copies.size(), size_t(1));
    QCOMPARE(QFileInfo(copies[0].path).absolutePath(), after + QStringLiteral("/バックアップ"));
    const QString message = fixture::mavoErrorOf([&] { f.backups.restore(copies[0], progress); });
    QVERIFY2(message.contains(QStringLiteral("Mavo を起動し直してください")), qPrintable(message));
}

// The start copy takes the writes made while it is under way, so its name
// tells the moment it completed: Ctrl+Z's question then says what comes back.
void TestBackup::startCopyFollowsWrites()
{
    Fixture f;
    // A start copy from yesterday does not settle today, so one is still due.
    f.makeFile(QStringLiteral("SQDB-%1-090000-起動.DB").arg(QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"))));
    QVERIFY(f.backups.startCopyDue());
    f.backups.beginStartCopy();
    const qint64 begun = QDateTime::currentSecsSinceEpoch();
    QVERIFY(f.backups.stepStartCopy(10));
    // A write made a second later on the clock than the copy began.
    QTRY_VERIFY(QDateTime::currentSecsSinceEpoch() > begun);
    f.db.exec(QStringLiteral("update AKZGIO set ZG = -1 where CNT = 1"));
    // Cut to whole seconds because the name holds nothing finer: a copy finished at 12:00:05 would
    // otherwise compare as older than a write at 12:00:05.3.
    const QDateTime written = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    // Counts the step before the write too. More than 2 at the end means at least two later steps
    // still had work left, so the write did not meet a finished copy.
    int steps = 1;
    while (f.backups.stepStartCopy(10))
        ++steps;
    QVERIFY(steps > 2);
    QVERIFY(!f.backups.startCopyDue());

    const std::vector<LedgerCopy> copies = f.backups.copies();
    QCOMPARE(copies.size(), size_t(2));
    QCOMPARE(copies[0].operation, QStringLiteral("起動"));
    QCOMPARE(copies[0].made.date(), QDate::currentDate());
    QVERIFY2(copies[0].made >= written, qPrintable(copies[0].made.toString(Qt::ISODate) + QStringLiteral(" < ") + written.toString(Qt::ISODate)));
    QString integrity;
    QCOMPARE(copiedRows(f, copies[0].path, &integrity), f.rowsOf(f.db.handle()));
    QCOMPARE(integrity, QStringLiteral("'ok'"));
}

void TestBackup::restorePutsTheCopyBack()
{
    Fixture f;
    SilentProgress progress;
    const QStringList before = f.rowsOf(f.db.handle());
    f.backups.copyBefore(CopyReason::CsvImport, progress);
    // One change to the rows and one to the tables: going back has to return the deleted rows and
    // also remove EXTRA, whose name would appear in the dump.
    f.db.exec(QStringLiteral("delete from AKZGIO where CNT > 10"));
    f.db.exec(QStringLiteral("create table EXTRA (X Integer)"));
    const QStringList changed = f.rowsOf(f.db.handle());

    f.backups.restore(f.backups.copies().front(), progress);

    QCOMPARE(f.rowsOf(f.db.handle()), before);
    QCOMPARE(fixture::literalRows(f.db.handle(), QStringLiteral("pragma integrity_check")), QStringList{"'ok'"});
    const std::vector<LedgerCopy> copies = f.backups.copies();
    // Going back copies the ledger as it stands before overwriting it, so the undo can itself be
    // undone: the newest copy holds the changed rows.
    QCOMPARE(copies.size(), size_t(2));
    QCOMPARE(copies[0].operation, QStringLiteral("元に戻す"));
    QString integrity;
    QCOMPARE(copiedRows(f, copies[0].path, &integrity), changed);
}

// Every reason Mavo copies for, gone through as the enum lists them.
void TestBackup::everyOperationsCopiesGoInTurn_data()
{
    QTest::addColumn<CopyReason>("reason");
    // Reads the enum's own list at run time, so a reason added later gets its row without an edit
    // here. The check below keeps an empty list from passing unnoticed.
    const QMetaEnum reasons = QMetaEnum::fromType<CopyReason>();
    QVERIFY(reasons.keyCount() > 0);
    for (int i = 0; i < reasons.keyCount(); ++i)
        QTest::newRow(reasons.key(i)) << CopyReason(reasons.value(i));
}

// The oldest copy, made before the operation, goes once twenty newer ones
// are kept, whichever operation it was made for.
void TestBackup::everyOperationsCopiesGoInTurn()
{
    QFETCH(CopyReason, reason);
    Fixture f;
    SilentProgress progress;
    f.backups.copyBefore(reason, progress);
    // The operation's text is taken from a real copy instead of being repeated here, then put into
    // a name dated 2000, older than the others.
    const LedgerCopy made = f.backups.copies().front();
    const QString oldest = QStringLiteral("SQDB-20000101-000000-%1.DB").arg(made.operation);
    QVERIFY(QFile::rename(made.path, f.backups.folder() + u'/' + oldest));
    for (int n = 0; n < 20; ++n)
        f.makeFile(QStringLiteral("SQDB-2020%1-120000-起動.DB").arg(1001 + n));

    // This makes 22 copies, and the two oldest go: the renamed one and 1001. Were the reason's
    // text not recognised, the renamed file would stay as the user's own and make 21 files.
    f.backups.copyBefore(CopyReason::CsvImport, progress);

    const QStringList files = f.filesInFolder();
    QVERIFY2(!files.contains(oldest), qPrintable(oldest));
    QCOMPARE(files.size(), 20);
}

void TestBackup::linksAreNoCopies_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to the open ledger") << "symbolic to the ledger";
    QTest::newRow("a hard link to the open ledger") << "hard to the ledger";
    QTest::newRow("a link to a sound copy") << "symbolic to a copy";
}

// A link in the folder named as a copy is never listed: going back to one
// that is the open ledger would be refused by the engine's lock.
void TestBackup::linksAreNoCopies()
{
    QFETCH(QString, kind);
    Fixture f;
    SilentProgress progress;
    f.backups.copyBefore(CopyReason::CsvImport, progress);
    const QString copy = f.backups.copies().front().path;
    // The name fits the pattern and carries an operation Mavo uses, so only being a link can keep
    // it off the list. A hard link cannot be told by its file type, since it looks like an
    // ordinary file.
    const QByteArray link = QFile::encodeName(f.backups.folder() + QStringLiteral("/SQDB-20000101-000000-起動.DB"));
    const QByteArray ledger = QFile::encodeName(f.ledger.databasePath());
    if (kind == u"symbolic to the ledger")
        QCOMPARE(::symlink(ledger.constData(), link.constData()), 0);
    else if (kind == u"hard to the ledger")
        QCOMPARE(::link(ledger.constData(), link.constData()), 0);
    else
        QCOMPARE(::symlink(QFile::encodeName(copy).constData(), link.constData()), 0);

    const std::vector<LedgerCopy> copies = f.backups.copies();
    QCOMPARE(copies.size(), std::size_t(1));
    QCOMPARE(copies.front().path, copy);
}

void TestBackup::preparedBeforeTheCopy_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("a pending row written") << false;
    QTest::newRow("a pending row refused") << true;
}

// What the preparation writes is in the copy; what it throws stops the copy
// before any file is made.
void TestBackup::preparedBeforeTheCopy()
{
    QFETCH(bool, refused);
    Fixture f;
    // Runs inside copyBefore, ahead of the copying. It refers to f, which owns the Backups it is
    // handed to.
    f.backups.beforeCopying([&f, refused] {
        if (refused)
            throw MavoError(QStringLiteral("AKZLST の行が見つかりません"));
        f.db.exec(QStringLiteral("update AKZLST set KNAM = '書いた' where KID = 1"));
    });
    CountedProgress progress;
    if (refused) {
        // The message arrives as it was thrown, without the words about a copy that could not be
        // made.
        QCOMPARE(fixture::mavoErrorOf([&] { f.backups.copyBefore(CopyReason::Recalculation, progress); }),
                 QStringLiteral("AKZLST の行が見つかりません"));
        QCOMPARE(f.filesInFolder(), QStringList());
        return;
    }
    f.backups.copyBefore(CopyReason::Recalculation, progress);
    QString integrity;
    QVERIFY(copiedRows(f, f.backups.copies().front().path, &integrity).contains(QStringLiteral("1,'書いた',NULL")));
}

// Needs no display. The moc file is included below because the class with Q_OBJECT is declared in
// this source file.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
