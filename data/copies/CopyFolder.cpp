#include "CopyFolder.h"

#include <algorithm>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QRegularExpression>

#include <sqlite3.h>

#include "Retention.h"
#include "Sqlite.h"

namespace {

const QString folderName = QStringLiteral("バックアップ");
const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString operationName(CopyReason reason)
{
    switch (reason) {
    case CopyReason::CsvImport: return QStringLiteral("CSV読込");
    case CopyReason::Recalculation: return QStringLiteral("残高再計算");
    case CopyReason::SummaryBuild: return QStringLiteral("残高集計");
    case CopyReason::Start: return QStringLiteral("起動");
    case CopyReason::Undo: return QStringLiteral("元に戻す");
    case CopyReason::DateOrder: return QStringLiteral("日付順並べ替え");
    case CopyReason::StatementImport: return QStringLiteral("明細取込");
    }
    return {};
}

// A user's own file may share the folder and the pattern; only a name with
// one of Mavo's operations is a copy Mavo made, and may remove.
bool madeByMavo(const LedgerCopy& copy)
{
    const QMetaEnum reasons = QMetaEnum::fromType<CopyReason>();
    for (int i = 0; i < reasons.keyCount(); ++i) {
        if (copy.operation == operationName(CopyReason(reasons.value(i))))
            return true;
    }
    return false;
}

QDateTime wholeSecond(QDateTime time)
{
    time.setTime(QTime(time.time().hour(), time.time().minute(), time.time().second()));
    return time;
}

// The name's time, unless the file is older: a name set ahead of the clock
// would otherwise pass for the newest copy for ever.
QDateTime trueTime(const QDateTime& named, const QDateTime& modified)
{
    return std::min(named, wholeSecond(modified.addMSecs(999)));
}

// The path by which this process now reaches an open file, from its
// descriptor; nothing when no path reaches it any more.
QString openFileNow(const FileIdentity& file)
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat status {};
        if (::fstat(entry.toInt(), &status) != 0 || FileIdentity{quint64(status.st_dev), quint64(status.st_ino)} != file)
            continue;
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(descriptors.filePath(entry)).constData(), target, sizeof target);
        const QString path = length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
        if (Connection::identityOf(path) == file)
            return path;
    }
    return {};
}

}

CopyFolder::CopyFolder(const Connection& ledger) : ledger_(ledger) {}

QString CopyFolder::ledgerPath() const
{
    const char* path = ledger_.isConnected() ? sqlite3_db_filename(ledger_.handle(), "main") : nullptr;
    return path ? QFile::decodeName(path) : QString();
}

// Once the ledger's folder is renamed its path names nothing, and the open
// file tells where it went.
QString CopyFolder::ledgerFile() const
{
    const QString path = ledgerPath();
    const std::optional<FileIdentity>& opened = ledger_.openedFile();
    if (!opened || ledger_.holdsTheLedger())
        return path;
    const QString moved = openFileNow(*opened);
    return moved.isEmpty() ? path : moved;
}

QString CopyFolder::path() const
{
    return QFileInfo(ledgerFile()).absolutePath() + u'/' + folderName;
}

QString CopyFolder::partSuffix()
{
    return QStringLiteral(".part");
}

std::vector<LedgerCopy> CopyFolder::copies() const
{
    static const QRegularExpression name(QStringLiteral("^SQDB-(\\d{8}-\\d{6})-(.+)\\.DB$"));
    std::vector<LedgerCopy> found;
    const QDir dir(path());
    const std::optional<FileIdentity>& ledger = ledger_.openedFile();
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("SQDB-*.DB")}, QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = name.match(file.fileName());
        const QDateTime named = QDateTime::fromString(match.captured(1), stampFormat);
        const bool theLedger = ledger && Connection::identityOf(file.filePath()) == ledger;
        if (match.hasMatch() && named.isValid() && !theLedger)
            found.push_back({file.filePath(), trueTime(named, file.lastModified()), match.captured(2), file.lastModified()});
    }
    std::sort(found.begin(), found.end(), [](const LedgerCopy& a, const LedgerCopy& b) {
        return std::tie(a.made, a.modified, a.path) > std::tie(b.made, b.modified, b.path);
    });
    return found;
}

bool CopyFolder::holdsCopyMadeOn(CopyReason reason, QDate day) const
{
    const QString operation = operationName(reason);
    const std::vector<LedgerCopy> all = copies();
    return std::any_of(all.begin(), all.end(), [&](const LedgerCopy& copy) {
        return copy.operation == operation && copy.made.date() == day;
    });
}

// Copies are told apart by the time in their names: a copy made within the
// second of another one is named a second later, never over it. A part file,
// the copy's own in making among them, is no copy and takes no name.
QString CopyFolder::newCopyPath(CopyReason reason) const
{
    QDateTime made = wholeSecond(QDateTime::currentDateTime());
    const QDir dir(path());
    while (!dir.entryList({QStringLiteral("SQDB-%1-*.DB").arg(made.toString(stampFormat))}, QDir::Files).isEmpty())
        made = made.addSecs(1);
    return path() + QStringLiteral("/SQDB-%1-%2.DB").arg(made.toString(stampFormat), operationName(reason));
}

void CopyFolder::keepNewest(const QString& partInMaking)
{
    std::vector<LedgerCopy> all = copies();
    std::erase_if(all, [](const LedgerCopy& copy) { return !madeByMavo(copy); });
    std::vector<qint64> sizes;
    for (const LedgerCopy& copy : all)
        sizes.push_back(QFileInfo(copy.path).size());
    for (size_t i = size_t(copiesToKeep(sizes)); i < all.size(); ++i)
        QFile::remove(all[i].path);
    const QDir dir(path());
    for (const QString& part : dir.entryList({QStringLiteral("SQDB-*.DB") + partSuffix()}, QDir::Files)) {
        if (dir.filePath(part) != partInMaking)
            QFile::remove(dir.filePath(part));
    }
}
