#include "Backup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include "Progress.h"
#include "Retention.h"
#include "Sqlite.h"
#include "SyncFolder.h"

namespace {

const QString folderName = QStringLiteral("バックアップ");
const QString partSuffix = QStringLiteral(".part");
constexpr int pagesPerStep = 256;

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

const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");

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

QString systemReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクに空きがありません");
    case EACCES:
    case EPERM: return QStringLiteral("書き込みが許されていません");
    case EROFS: return QStringLiteral("読み取り専用の場所です");
    case ENOTDIR:
    case EEXIST: return QStringLiteral("フォルダと同じ名前のファイルがあります");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The reason for the engine's last failure on a connection, in words a user
// can act on: the system's where it gave one.
QString engineReason(sqlite3* db, int code)
{
    if (const int error = db ? sqlite3_system_errno(db) : 0)
        return systemReason(error);
    if (const QString words = engineWords(code); !words.isEmpty())
        return words;
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

// The catalogue and the data tables: a copy without one of them is no ledger.
const char* const ledgerTables[] = {"AAATBN", "AAATST", "AKZDTY", "AKZLST", "AKZGIO", "LKSZ"};

QString quickCheckReason(sqlite3* db)
{
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "pragma quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(check);
    QString reason;
    if (rc != SQLITE_ROW)
        reason = engineReason(db, rc);
    else if (std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") != 0)
        reason = engineReason(db, SQLITE_CORRUPT);
    sqlite3_finalize(check);
    return reason;
}

QString missingTable(sqlite3* db)
{
    for (const char* table : ledgerTables) {
        sqlite3_stmt* found = nullptr;
        sqlite3_prepare_v2(db, "select 1 from sqlite_master where type = 'table' and upper(name) = ?", -1, &found, nullptr);
        sqlite3_bind_text(found, 1, table, -1, SQLITE_STATIC);
        const bool there = sqlite3_step(found) == SQLITE_ROW;
        sqlite3_finalize(found);
        if (!there)
            return QStringLiteral("表 %1 がありません").arg(QString::fromLatin1(table));
    }
    return {};
}

// Why the copy cannot be put in, or nothing when it is sound. Its own
// connection, read-only, gives the reason.
QString damageOf(const QString& path)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString reason = rc != SQLITE_OK ? engineReason(db, rc) : quickCheckReason(db);
    if (reason.isEmpty())
        reason = missingTable(db);
    sqlite3_close(db);
    return reason;
}

MavoError copyFailed(const QString& path, const QString& reason)
{
    return MavoError(QStringLiteral("バックアップ %1 を作れなかったので止めました: %2")
                         .arg(QDir::toNativeSeparators(path), reason));
}

void makeFolder(const QString& folder, const QString& copyPath)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return;
    if (info.exists())
        throw copyFailed(copyPath, systemReason(ENOTDIR));
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
        throw copyFailed(copyPath, systemReason(errno));
}

}

CopyInMaking::CopyInMaking(Connection& ledger, const QString& path) : path_(path), part_(path + partSuffix)
{
    makeFolder(QFileInfo(path).path(), path);
    // Made here first, for the system's own reason when it cannot be.
    const int fd = ::open(QFile::encodeName(part_).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        throw copyFailed(path, systemReason(errno));
    ::close(fd);
    try {
        openCopy(ledger);
    } catch (...) {
        release();
        throw;
    }
}

void CopyInMaking::openCopy(Connection& ledger)
{
    int rc = sqlite3_open_v2(QFile::encodeName(part_).constData(), &copy_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    // The copy is thrown away whenever it is cut short, so it needs no
    // journal; it is synced once, as it completes.
    rc = sqlite3_exec(copy_, "pragma journal_mode = off", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    backup_ = sqlite3_backup_init(copy_, "main", ledger.handle(), "main");
    if (!backup_)
        fail(sqlite3_errcode(copy_));
}

CopyInMaking::~CopyInMaking()
{
    release();
}

void CopyInMaking::release()
{
    if (backup_)
        sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    if (copy_)
        sqlite3_close(copy_);
    copy_ = nullptr;
    if (!done_)
        QFile::remove(part_);
}

void CopyInMaking::fail(int code) const
{
    throw copyFailed(path_, engineReason(copy_, code));
}

bool CopyInMaking::step(int pages)
{
    if (complete_)
        return true;
    const int rc = sqlite3_backup_step(backup_, pages);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_OK)
        return false;
    if (rc != SQLITE_DONE)
        fail(rc);
    finishCopy();
    return true;
}

void CopyInMaking::finishCopy()
{
    sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    const int rc = sqlite3_close(copy_);
    copy_ = nullptr;
    if (rc != SQLITE_OK)
        fail(rc);
    complete_ = true;
}

void CopyInMaking::putInPlace(const QString& path)
{
    path_ = path;
    // The engine synced the file as the copy completed.
    if (std::rename(QFile::encodeName(part_).constData(), QFile::encodeName(path_).constData()) != 0)
        throw copyFailed(path_, systemReason(errno));
    done_ = true;
    syncFolder(QFileInfo(path_).path());
}

int CopyInMaking::pagesDone() const
{
    return backup_ ? sqlite3_backup_pagecount(backup_) - sqlite3_backup_remaining(backup_) : 0;
}

int CopyInMaking::pageCount() const
{
    return backup_ ? sqlite3_backup_pagecount(backup_) : 0;
}

Backups::Backups(Connection& ledger) : ledger_(ledger) {}

Backups::~Backups() = default;

QString Backups::ledgerPath() const
{
    const char* path = ledger_.isConnected() ? sqlite3_db_filename(ledger_.handle(), "main") : nullptr;
    return path ? QFile::decodeName(path) : QString();
}

// Once the ledger's folder is renamed its path names nothing, and the open
// file tells where it went.
QString Backups::ledgerFile() const
{
    const QString path = ledgerPath();
    const std::optional<FileIdentity>& opened = ledger_.openedFile();
    if (!opened || ledger_.holdsTheLedger())
        return path;
    const QString moved = openFileNow(*opened);
    return moved.isEmpty() ? path : moved;
}

QString Backups::folder() const
{
    return QFileInfo(ledgerFile()).absolutePath() + u'/' + folderName;
}

std::vector<LedgerCopy> Backups::copies() const
{
    static const QRegularExpression name(QStringLiteral("^SQDB-(\\d{8}-\\d{6})-(.+)\\.DB$"));
    std::vector<LedgerCopy> found;
    const QDir dir(folder());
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

// Copies are told apart by the time in their names: a copy made within the
// second of another one is named a second later, never over it.
QString Backups::newCopyPath(CopyReason reason) const
{
    QDateTime made = wholeSecond(QDateTime::currentDateTime());
    const QDir dir(folder());
    while (!dir.entryList({QStringLiteral("SQDB-%1-*").arg(made.toString(stampFormat))}, QDir::Files).isEmpty())
        made = made.addSecs(1);
    return folder() + QStringLiteral("/SQDB-%1-%2.DB").arg(made.toString(stampFormat), operationName(reason));
}

void Backups::beforeCopying(std::function<void()> prepare)
{
    prepare_ = std::move(prepare);
}

void Backups::copyBefore(CopyReason reason, Progress& progress)
{
    if (prepare_)
        prepare_();
    // This copy holds the ledger as the start copy would have: the start copy
    // follows every write of the ledger until it completes.
    dropStartCopy();
    CopyInMaking copy(ledger_, newCopyPath(reason));
    while (!copy.step(pagesPerStep)) {
        if (!progress.advance(copy.pagesDone(), copy.pageCount()))
            throw WorkStopped(QStringLiteral("バックアップの作成を中止しました。何も変更していません"));
    }
    copy.putInPlace(newCopyPath(reason));
    keepNewest();
}

bool Backups::startCopyDue() const
{
    if (!ledger_.isConnected() || startCopy_)
        return false;
    const QDate today = QDate::currentDate();
    const QString start = operationName(CopyReason::Start);
    for (const LedgerCopy& copy : copies()) {
        if (copy.operation == start && copy.made.date() == today)
            return false;
    }
    return true;
}

void Backups::beginStartCopy()
{
    startCopy_ = std::make_unique<CopyInMaking>(ledger_, newCopyPath(CopyReason::Start));
}

bool Backups::stepStartCopy(int pages)
{
    if (!startCopy_)
        return false;
    try {
        if (!startCopy_->step(pages))
            return true;
        // Writes made since it began reached it: it is named when complete.
        startCopy_->putInPlace(newCopyPath(CopyReason::Start));
    } catch (const MavoError&) {
        startCopy_.reset();
        throw;
    }
    startCopy_.reset();
    keepNewest();
    return false;
}

void Backups::dropStartCopy()
{
    startCopy_.reset();
}

// The backup API writes the ledger past the commit hook, so the file check
// is made here: before anything, and again once the step back is kept.
void Backups::restore(const LedgerCopy& copy, Progress& progress)
{
    ledger_.checkTheLedger();
    if (const QString reason = damageOf(copy.path); !reason.isEmpty())
        throw DamagedCopy(QStringLiteral("バックアップ %1 は壊れているため戻せません: %2")
                              .arg(QDir::toNativeSeparators(copy.path), reason));
    copyBefore(CopyReason::Undo, progress);
    ledger_.checkTheLedger();
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(copy.path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_backup* backup = rc == SQLITE_OK ? sqlite3_backup_init(ledger_.handle(), "main", source, "main") : nullptr;
    QString reason;
    if (!backup)
        reason = engineReason(rc == SQLITE_OK ? ledger_.handle() : source, rc);
    else if ((rc = sqlite3_backup_step(backup, -1)) != SQLITE_DONE)
        reason = engineReason(ledger_.handle(), rc);
    if (backup && (rc = sqlite3_backup_finish(backup)) != SQLITE_OK && reason.isEmpty())
        reason = engineReason(ledger_.handle(), rc);
    sqlite3_close(source);
    if (!reason.isEmpty())
        throw MavoError(QStringLiteral("バックアップ %1 から戻せませんでした: %2。台帳は元のままです")
                            .arg(QDir::toNativeSeparators(copy.path), reason));
    noteEveryTable();
}

// The backup API writes the ledger's pages past the engine's notes of
// changed rows: every table it now holds counts as changed.
void Backups::noteEveryTable()
{
    QStringList tables;
    Statement names(ledger_.handle(), QStringLiteral("select name from sqlite_master where type = 'table'"));
    while (names.step())
        tables << names.column(0).text;
    for (const QString& table : tables)
        ledger_.noteChanged(table);
}

// Also takes away what a copy cut short by a kill left behind.
void Backups::keepNewest()
{
    std::vector<LedgerCopy> all = copies();
    std::erase_if(all, [](const LedgerCopy& copy) { return !madeByMavo(copy); });
    std::vector<qint64> sizes;
    for (const LedgerCopy& copy : all)
        sizes.push_back(QFileInfo(copy.path).size());
    for (size_t i = size_t(copiesToKeep(sizes)); i < all.size(); ++i)
        QFile::remove(all[i].path);
    const QDir dir(folder());
    for (const QString& part : dir.entryList({QStringLiteral("SQDB-*.DB") + partSuffix}, QDir::Files)) {
        if (!startCopy_ || dir.filePath(part) != startCopy_->partPath())
            QFile::remove(dir.filePath(part));
    }
}
