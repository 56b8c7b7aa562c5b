/*
 * Turns errno values and SQLite result codes into the words put in front of the user. engineReason
 * prefers the system's error, then the program's own words for the code, and last SQLite's text.
 */
#include "CopyErrors.h"

#include <cerrno>
#include <cstring>

#include <QDir>

#include <sqlite3.h>

#include "Sqlite.h"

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

QString engineReason(sqlite3* db, int code)
{
    if (const int error = db ? sqlite3_system_errno(db) : 0)
        return systemReason(error);
    if (const QString words = engineWords(code); !words.isEmpty())
        return words;
    // sqlite3_errmsg tells of the connection's latest call, so the reason must be taken before
    // anything else is done on db. Without a connection the code alone decides.
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

MavoError copyFailed(const QString& path, const QString& reason)
{
    return MavoError(QStringLiteral("バックアップ %1 を作れなかったので止めました: %2")
                         .arg(QDir::toNativeSeparators(path), reason));
}
