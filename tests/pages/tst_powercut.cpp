#include <sqlite3.h>

#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>

#include "CashBookPage.h"
#include "CsvPage.h"
#include "DataFixture.h"
#include "Errors.h"
#include "MainWindowFixture.h"
#include "PowerCutVfs.h"
#include "SummaryPage.h"

Q_DECLARE_METATYPE(PowerCutVfs::Loss)
Q_DECLARE_METATYPE(PowerCutVfs::At)

namespace {

const QStringList tables{"AKZDTY", "AKZLST", "AKZGIO", "LKSZ"};

// Enough rows that the cash book and the ledger each take several pages,
// with balances the recalculation will put right.
QString ledgerRows()
{
    QString sql = QStringLiteral("begin; delete from AKZDTY; delete from AKZLST; delete from AKZGIO;"
                                 "insert into AKZLST values (1, 1, '普通', '一', '001', '1', NULL),"
                                 " (2, 1, '普通', '二', '002', '2', NULL), (3, 2, '定期', '三', '003', '3', NULL);");
    for (int i = 1; i <= 240; ++i) {
        sql += QStringLiteral("insert into AKZGIO values (%1, '2023/%2/10', NULL, %3, 0, '入金の摘要 %1');")
                   .arg(i)
                   .arg(1 + i % 12, 2, 10, QChar(u'0'))
                   .arg(i * 10);
        sql += QStringLiteral("insert into AKZDTY values (%1, %2, '2023/%3/10', 3, NULL, %1, %1, '明細の摘要 %1');")
                   .arg(i)
                   .arg(1 + i % 3)
                   .arg(1 + i % 12, 2, 10, QChar(u'0'));
    }
    return sql + QStringLiteral("commit;");
}

QString csvRows()
{
    QByteArray bytes;
    for (int i = 1; i <= 200; ++i)
        bytes += QByteArray::number(i) + ",2024/01/01,," + QByteArray::number(i) + ",0,abc\r\n";
    return QString::fromLatin1(bytes);
}

enum class Operation { Registration, Recalculation, Import, Summary };

void run(MainWindowFixture& f, Operation operation)
{
    TmavoF& w = *f.window;
    guarded(f.dialogs, [&] {
        switch (operation) {
        case Operation::Registration:
            w.ts5->d12dtE->setText(QStringLiteral("2024/02/01"));
            w.ts5->d14ngE->setText(QStringLiteral("500"));
            w.ts5->d16tyE->setText(QStringLiteral("入金"));
            w.ts5->uc5Zg();
            w.ts5->d17rgB->click();
            return;
        case Operation::Recalculation:
            w.ts5->d01czgB->click();
            return;
        case Operation::Import: {
            QDir().mkpath(QStringLiteral("口座/CSV"));
            QFile file(QStringLiteral("口座/CSV/現金.CSV"));
            if (file.open(QIODevice::WriteOnly))
                file.write(csvRows().toLatin1());
            file.close();
            w.ts4->uq5CSV(8);
            return;
        }
        case Operation::Summary:
            w.ts2->b01dtE->setText(QStringLiteral("2023/12/31"));
            w.ts2->uq2(SummaryPage::Operation::Build);
            return;
        }
    });
}

using TableRows = QMap<QString, QStringList>;

TableRows tableRows(sqlite3* db)
{
    TableRows rows;
    for (const QString& table : tables)
        rows[table] = fixture::literalRows(db, QStringLiteral("select * from %1 order by rowid").arg(table));
    return rows;
}

// What one run of the operation leaves: the rows before and after it, and
// the writes or syncs it made.
struct Reference {
    TableRows before;
    TableRows after;
    int steps = 0;
};

// The disk left by the cut, opened as the program would open it at its next
// start: through the system's own VFS, rolling back a hot journal.
struct Reopened {
    QString integrity;
    TableRows rows;
};

Reopened reopen(const std::map<std::string, QByteArray>& disk)
{
    QTemporaryDir dir;
    for (const auto& [path, bytes] : disk) {
        QFile file(dir.filePath(QFileInfo(QString::fromStdString(path)).fileName()));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    sqlite3* db = nullptr;
    Reopened reopened;
    sqlite3_open_v2(dir.filePath(QStringLiteral("SQDB.DB")).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                    "unix");
    try {
        reopened.integrity = fixture::literalRows(db, QStringLiteral("pragma integrity_check")).join(u' ');
        reopened.rows = tableRows(db);
    } catch (const std::exception& e) {
        reopened.integrity = QString::fromUtf8(e.what());
    }
    sqlite3_close_v2(db);
    return reopened;
}

// A rollback journal whose header starts with the magic number is played
// back at the next start, each of the records its header counts written back
// into the ledger. Those records must be on the disk as they were written:
// a journal marked valid before its records were synced leaves the ledger to
// checksums that sample one byte in two hundred of each page. What is wrong
// with the journal on the disk, empty when nothing is.
QString journalOnDisk(const std::map<std::string, QByteArray>& disk, const std::map<std::string, QByteArray>& written)
{
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7");
    constexpr int headerFields = 28;
    for (const auto& [path, bytes] : disk) {
        if (!QString::fromStdString(path).endsWith(QStringLiteral("-journal")) || !bytes.startsWith(magic)
            || bytes.size() < headerFields)
            continue;
        const auto field = [&bytes](int at) { return qint64(qFromBigEndian<quint32>(bytes.constData() + at)); };
        const qint64 records = field(8);
        // The header takes a sector; each record is a page between its
        // number and its checksum.
        const qint64 headerSize = field(20);
        const qint64 pageSize = field(24);
        if (headerSize == 0 || pageSize == 0)
            return QStringLiteral("the journal is marked valid without the rest of its header");
        const qint64 end = headerSize + records * (pageSize + 8);
        const QByteArray& meant = written.at(path);
        if (bytes.size() < end || bytes.mid(headerSize, end - headerSize) != meant.mid(headerSize, end - headerSize))
            return QStringLiteral("the journal is marked valid over %1 records not all on the disk").arg(records);
    }
    return {};
}

// The run of the operation with the power going at the write or sync cutAt
// (0 never), and after the operation when it has not gone by then.
struct CutRun {
    Reference reference;
    std::map<std::string, QByteArray> disk;
    std::map<std::string, QByteArray> written;
};

CutRun cutRun(PowerCutVfs& vfs, Operation operation, PowerCutVfs::At at, int cutAt, PowerCutVfs::Loss loss)
{
    CutRun result;
    vfs.powerOn();
    MainWindowFixture f;
    if (!f.start())
        return result;
    f.exec(ledgerRows());
    result.reference.before = tableRows(f.dm.csq.handle());
    vfs.arm(at, cutAt, loss);
    run(f, operation);
    if (!vfs.powerIsOff())
        result.reference.after = tableRows(f.dm.csq.handle());
    result.reference.steps = at == PowerCutVfs::At::Write ? vfs.writes() : vfs.syncs();
    vfs.cut();
    result.disk = vfs.disk();
    result.written = vfs.written();
    return result;
}

}

// A committed change survives a power cut, and one cut off part-way leaves
// every table as it was. The power goes at each write of an operation in
// turn, or during each of its syncs, and after its last; the unsynced writes
// are lost in one of the ways a disk cache loses them. The full run (--full)
// tries every way of losing them; the short one the two that tell most at
// writes, and at syncs the one that keeps a journal's last write.
class TestPowerCut : public QObject {
    Q_OBJECT

public:
    explicit TestPowerCut(bool full) : full_(full) {}

private slots:
    void cutAtEveryStep_data();
    void cutAtEveryStep();
    void cleanupTestCase();

private:
    bool full_;
    int tried_ = 0;
};

void TestPowerCut::cutAtEveryStep_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<PowerCutVfs::At>("at");
    QTest::addColumn<PowerCutVfs::Loss>("loss");
    const std::vector<std::pair<const char*, Operation>> operations{{"registration", Operation::Registration},
                                                                    {"recalculation", Operation::Recalculation},
                                                                    {"import", Operation::Import},
                                                                    {"summary", Operation::Summary}};
    std::vector<std::pair<const char*, PowerCutVfs::Loss>> losses{{"later writes kept", PowerCutVfs::Loss::LaterKept},
                                                                  {"all dropped", PowerCutVfs::Loss::AllDropped}};
    if (full_) {
        losses.push_back({"earlier writes kept", PowerCutVfs::Loss::EarlierKept});
        losses.push_back({"torn sectors", PowerCutVfs::Loss::Torn});
    }
    for (const auto& [operationName, operation] : operations) {
        for (const auto& [lossName, loss] : losses) {
            QTest::addRow("%s, at writes, %s", operationName, lossName) << operation << PowerCutVfs::At::Write << loss;
            if (full_ || loss == PowerCutVfs::Loss::LaterKept)
                QTest::addRow("%s, at syncs, %s", operationName, lossName) << operation << PowerCutVfs::At::Sync << loss;
        }
    }
}

void TestPowerCut::cutAtEveryStep()
{
    QFETCH(Operation, operation);
    QFETCH(PowerCutVfs::At, at);
    QFETCH(PowerCutVfs::Loss, loss);
    PowerCutVfs vfs;
    const CutRun whole = cutRun(vfs, operation, at, 0, loss);
    const Reference& reference = whole.reference;
    QVERIFY(reference.steps > 0);
    QVERIFY2(reference.after != reference.before, "the operation changed nothing");
    const QString steps = at == PowerCutVfs::At::Write ? QStringLiteral("write") : QStringLiteral("sync");
    qInfo("%d %ss", reference.steps, qPrintable(steps));

    for (int cutAt = 1; cutAt <= reference.steps + 1; ++cutAt) {
        const CutRun cut = cutAt <= reference.steps ? cutRun(vfs, operation, at, cutAt, loss) : whole;
        const Reopened reopened = reopen(cut.disk);
        ++tried_;
        const QString where = QStringLiteral("cut at %1 %2 of %3").arg(steps).arg(cutAt).arg(reference.steps);
        const QString journal = journalOnDisk(cut.disk, cut.written);
        QVERIFY2(journal.isEmpty(), qPrintable(where + QStringLiteral(": ") + journal));
        QVERIFY2(reopened.integrity == u"'ok'", qPrintable(where + QStringLiteral(": ") + reopened.integrity));
        for (const QString& table : tables) {
            const QStringList& rows = reopened.rows[table];
            // Once the operation is done, its change is on the disk.
            const bool expected = cutAt > reference.steps
                                      ? rows == reference.after[table]
                                      : rows == reference.before[table] || rows == reference.after[table];
            QVERIFY2(expected, qPrintable(where + QStringLiteral(": ") + table + QStringLiteral(" holds ") + QString::number(rows.size())
                                          + QStringLiteral(" rows, not as before nor as after")));
        }
    }
}

void TestPowerCut::cleanupTestCase()
{
    qInfo("power cuts tried: %d", tried_);
}

int main(int argc, char* argv[])
{
    std::vector<char*> arguments(argv, argv + argc);
    const auto full = std::find_if(arguments.begin(), arguments.end(),
                                   [](const char* argument) { return qstrcmp(argument, "--full") == 0; });
    const bool fullRun = full != arguments.end();
    if (fullRun)
        arguments.erase(full);
    QApplication app(argc, argv);
    TestPowerCut test(fullRun);
    return QTest::qExec(&test, int(arguments.size()), arguments.data());
}

#include "tst_powercut.moc"
