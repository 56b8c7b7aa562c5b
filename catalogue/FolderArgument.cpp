/*
 * Turns a tool's arguments into either a folder or an exit status. Unknown options and a wrong
 * number of folders go through refuse, which prints to stderr and gives 2; help prints to stdout
 * and gives 0. An empty status tells the caller to go on.
 */
#include "FolderArgument.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

namespace {

FolderArgument refuse(const QString& message, const QString& usage)
{
    std::fprintf(stderr, "%s\n%s\n", message.toUtf8().constData(), usage.toUtf8().constData());
    return {{}, 2};
}

}

FolderArgument folderArgument(const QCoreApplication& app, const QString& usage, bool optional)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("使い方を表示します"));
    parser.addOption(help);
    if (!parser.parse(app.arguments())) {
        QStringList unknown;
        // The parser reports bare names, so the dashes are put back: x becomes -x, all becomes
        // --all.
        for (const QString& name : parser.unknownOptionNames())
            unknown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        return refuse(QStringLiteral("知らないオプションです: %1").arg(unknown.join(u' ')), usage);
    }
    // Asked before the folders are counted, so help works without one even where a folder is
    // required.
    if (parser.isSet(help)) {
        std::printf("%s\n", usage.toUtf8().constData());
        return {{}, 0};
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1 || (folders.isEmpty() && !optional))
        return refuse(QStringLiteral("フォルダを一つ指定してください"), usage);
    return {folders.isEmpty() ? QDir::currentPath() : folders.constFirst(), std::nullopt};
}
