#include <cstdio>

#include <QApplication>
#include <QDir>

#include "ExampleLedger.h"

// mavo-example FOLDER: the example ledger in FOLDER, made once; an existing
// ledger there is left as it is.
int main(int argc, char* argv[])
{
    // The summary is built by the real window, which nobody needs to see.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fputs("使い方: mavo-example フォルダ\n", stderr);
        return 2;
    }
    const QString error = makeExampleLedger(args[1]);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", QDir(args[1]).absoluteFilePath(QStringLiteral("SQDB.DB")).toUtf8().constData());
    return 0;
}
