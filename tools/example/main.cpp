#include <cstdio>

#include <QApplication>
#include <QDir>

#include "ExampleLedger.h"
#include "FolderArgument.h"

// mavo-example FOLDER: the example ledger in FOLDER, made once; an existing
// ledger there is left as it is.
int main(int argc, char* argv[])
{
    // The summary is built by the real window, which nobody needs to see.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const FolderArgument argument = folderArgument(
        app, QStringLiteral("使い方: mavo-example フォルダ (フォルダに例の台帳を作ります。既存の台帳はそのままです)"), false);
    if (argument.exitStatus)
        return *argument.exitStatus;
    const QString error = makeExampleLedger(argument.folder);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", QDir(argument.folder).absoluteFilePath(QStringLiteral("SQDB.DB")).toUtf8().constData());
    return 0;
}
