/*
 * Reads the folder argument, creates the ledger there and prints its full path; the exit status is
 * 1 when creation fails.
 */
#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "FolderArgument.h"
#include "NewLedger.h"

// mavo-newdb [FOLDER]: a new, empty ledger in FOLDER (default: here).
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const FolderArgument argument = folderArgument(
        app, QStringLiteral("使い方: mavo-newdb [フォルダ] (フォルダに新しい台帳 SQDB.DB を作ります。既定はこのフォルダ)"), true);
    // Tests whether a status is present, not its value, so the 0 after help ends the program too.
    if (argument.exitStatus)
        return *argument.exitStatus;
    const QString& folder = argument.folder;
    const QString error = createLedger(folder);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", QDir(folder).absoluteFilePath(QStringLiteral("SQDB.DB")).toUtf8().constData());
    return 0;
}
