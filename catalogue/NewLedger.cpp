/*
 * Creates the database file by running the catalogue script from the program's resources in one
 * transaction. createLedger first checks for an existing file and makes the folder, then hands the
 * script to runScript, whose error text goes into the message for the caller.
 */
#include "NewLedger.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString runScript(const QString& path, const QByteArray& script)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, ("begin;\n" + script + "\ncommit;").constData(), nullptr, nullptr, nullptr);
    // Read before closing, since the message belongs to the handle.
    const QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return error;
}

}

QString createLedger(const QString& folder)
{
    Q_INIT_RESOURCE(catalogue);
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("SQDB.DB"));
    if (QFileInfo::exists(path))
        return QStringLiteral("%1 は既にあります。既存の台帳は変更しません").arg(path);
    if (!QDir().mkpath(folder))
        return QStringLiteral("フォルダ %1 を作成できません").arg(folder);

    QFile catalogue(QStringLiteral(":/catalogue.sql"));
    if (!catalogue.open(QIODevice::ReadOnly))
        return QStringLiteral("カタログを読めません");

    const QString error = runScript(path, catalogue.readAll());
    if (error.isEmpty())
        return QString();
    // Opening may already have created the file; left behind, it would make the next attempt stop
    // at the exists check.
    QFile::remove(path);
    return QStringLiteral("%1 を作成できません: %2").arg(path, error);
}
