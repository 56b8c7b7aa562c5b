#include <vector>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "CsvFile.h"

namespace {

// A folder synced, and what the file watched held at that moment.
struct FolderSync {
    ino_t folder;
    QByteArray file;
};

QString watched;
std::vector<FolderSync> folderSyncs;

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

ino_t inode(const QString& path)
{
    struct stat status {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

}

// Every fsync of this process passes here first: a folder's is noted, then
// each goes on to the system. A power cut is no test's to make, so the sync
// is watched where the program asks for it.
extern "C" int fsync(int fd)
{
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
        folderSyncs.push_back({status.st_ino, contents(watched)});
    return int(syscall(SYS_fsync, fd));
}

// A replaced CSV file stays replaced after a power cut: its folder is synced
// once the new file has its name.
class TestCsvFileSync : public QObject {
    Q_OBJECT

private slots:
    void folderIsSyncedAfterTheRename_data();
    void folderIsSyncedAfterTheRename();
};

void TestCsvFileSync::folderIsSyncedAfterTheRename_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("a new file") << false;
    QTest::newRow("over an old file") << true;
}

void TestCsvFileSync::folderIsSyncedAfterTheRename()
{
    QFETCH(bool, oldFile);
    QTemporaryDir dir;
    watched = dir.filePath(QStringLiteral("現金.CSV"));
    if (oldFile) {
        QFile file(watched);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old\r\n");
    }
    folderSyncs.clear();

    writeCsvFile(watched, "1,new\r\n");
    QCOMPARE(folderSyncs.size(), size_t(1));
    QCOMPARE(folderSyncs.front().folder, inode(dir.path()));
    QCOMPARE(folderSyncs.front().file, QByteArray("1,new\r\n"));
}

QTEST_GUILESS_MAIN(TestCsvFileSync)
#include "tst_csvfilesync.moc"
