#include "CsvFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Error.h"
#include "SyncFolder.h"

namespace {

MavoError unreadable(const QString& path, const QString& reason)
{
    return MavoError(QStringLiteral("読込ﾌｧｲﾙ %1 を読めません(%2)").arg(path, reason));
}

MavoError unwritable(const QString& path, const QString& reason)
{
    return MavoError(QStringLiteral("書出ﾌｧｲﾙ %1 に書き込めません(%2)").arg(path, reason));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What is at a path that is not a regular file, empty for a regular file.
QString notRegular(mode_t mode)
{
    const auto named = [](const char* what) {
        return QStringLiteral("通常のファイルではなく%1です").arg(QString::fromUtf8(what));
    };
    if (S_ISREG(mode))
        return {};
    if (S_ISFIFO(mode))
        return named("名前付きパイプ(FIFO)");
    if (S_ISDIR(mode))
        return named("フォルダ");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return named("デバイス");
    if (S_ISSOCK(mode))
        return named("ソケット");
    return QStringLiteral("通常のファイルではありません");
}

QString tooLarge(qint64 maximumSize)
{
    return QStringLiteral("%1 MB を超えています").arg(maximumSize / (1024 * 1024));
}

// The reason a file at path cannot be a CSV file; empty when it is a regular
// file or when nothing is there.
QString notRegularAt(const QString& path)
{
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return notRegular(status.st_mode);
}


// Every byte goes through the temporary file's own descriptor: a short
// write through QIODevice reports no error, and the system's reason (no
// space left, file too large) would be lost.
void writeAll(QSaveFile& file, const QByteArray& bytes, const QString& path)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(file.handle(), data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw unwritable(path, systemReason(written < 0 ? errno : ENOSPC));
        data += written;
        left -= written;
    }
}

// A file the user made read-only is not replaced, as writing it in place
// would not be.
void checkWritable(const QString& path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
    else if (errno != ENOENT)
        throw unwritable(path, systemReason(errno));
}

}

void checkCsvFileToRead(const QString& path)
{
    const QString reason = notRegularAt(path);
    if (!reason.isEmpty())
        throw unreadable(path, reason);
}

// Opened without waiting, then looked at through the open descriptor: what
// was put in the file's place after the check is caught all the same. The
// size is taken from the descriptor too, and checked again on what was read
// should the file grow meanwhile.
QByteArray readCsvFile(const QString& path, qint64 maximumSize)
{
    checkCsvFileToRead(path);
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw unreadable(path, systemReason(errno));
    struct stat status {};
    QString reason = fstat(fd, &status) != 0 ? systemReason(errno) : notRegular(status.st_mode);
    if (reason.isEmpty() && status.st_size > maximumSize)
        reason = tooLarge(maximumSize);
    if (!reason.isEmpty()) {
        close(fd);
        throw unreadable(path, reason);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        throw unreadable(path, file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw unreadable(path, file.errorString());
    if (bytes.size() > maximumSize)
        throw unreadable(path, tooLarge(maximumSize));
    return bytes;
}

void writeCsvFile(const QString& path, const QByteArray& bytes)
{
    const QString reason = notRegularAt(path);
    if (!reason.isEmpty())
        throw unwritable(path, reason);
    checkWritable(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw unwritable(path, file.errorString());
    writeAll(file, bytes, path);
    if (!file.commit())
        throw unwritable(path, file.errorString());
    syncFolder(QFileInfo(path).path());
}
