#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "NewLedger.h"

// mavo-newdb [FOLDER]: a new, empty ledger in FOLDER (default: here).
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2) {
        std::fputs("使い方: mavo-newdb [フォルダ]\n", stderr);
        return 2;
    }
    const QString folder = args.size() == 2 ? args[1] : QDir::currentPath();
    const QString error = createLedger(folder);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", QDir(folder).absoluteFilePath(QStringLiteral("SQDB.DB")).toUtf8().constData());
    return 0;
}
