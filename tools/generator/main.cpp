/*
 * Command line entry that creates a ledger in a folder and fills it with generated rows. Options
 * overwrite the defaults of a LedgerShape, the shape is checked, and only then is the ledger
 * created and filled. Each step reports failure as a message, empty meaning success, and the first
 * failure ends the run with status 1. Messages go to stderr and the finished file's path to
 * stdout, so a script can read the path alone.
 */
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "LedgerGenerator.h"
#include "NewLedger.h"

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    return 1;
}

// An option that was not given counts as success and leaves the default in place. Text that is no
// integer, such as 1.5, or one beyond int returns false.
bool readNumber(const QCommandLineParser& parser, const QString& name, int& into)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    into = parser.value(name).toInt(&ok);
    return ok;
}

}

// mavo-generate FOLDER [options]: a new ledger in FOLDER filled with generated
// accounts, ledger rows and cash book rows, for examples and benchmarks.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const LedgerShape defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("生成した口座・明細・現金出納で新しい台帳を作成します"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("台帳を作るフォルダ (既存の台帳は変更しません)"));
    // The default is written only into the help text and not given to the parser, so isSet() and
    // the values in LedgerShape decide what is used.
    const auto option = [&](const char* name, const char* what, const QString& value, const char* valueName = "n") {
        parser.addOption({QString::fromLatin1(name), QString::fromUtf8(what) + QStringLiteral(" (既定 ") + value + u')',
                          QString::fromLatin1(valueName)});
    };
    option("accounts", "口座数", QString::number(defaults.accounts));
    option("groups", "口座グループ (SD) の数", QString::number(defaults.groups));
    option("ledger-rows", "口座明細の行数", QString::number(defaults.ledgerRows));
    option("cash-rows", "現金出納の行数", QString::number(defaults.cashRows));
    option("from", "最初の日付", defaults.first.toString(QStringLiteral("yyyy/MM/dd")), "yyyy/MM/dd");
    option("days", "日数", QString::number(defaults.days));
    option("seed", "乱数の種", QString::number(defaults.seed));
    // Prints the help or an unknown option's error and exits by itself, so the code below sees
    // only options that parsed.
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("使い方: mavo-generate フォルダ [オプション] (--help で一覧)"));

    LedgerShape shape;
    // Read as int because readNumber fills an int. The cast back wraps a negative seed: -1 becomes
    // 4294967295.
    int seed = int(shape.seed);
    const bool numbersRead = readNumber(parser, QStringLiteral("accounts"), shape.accounts)
                             && readNumber(parser, QStringLiteral("groups"), shape.groups)
                             && readNumber(parser, QStringLiteral("ledger-rows"), shape.ledgerRows)
                             && readNumber(parser, QStringLiteral("cash-rows"), shape.cashRows)
                             && readNumber(parser, QStringLiteral("days"), shape.days)
                             && readNumber(parser, QStringLiteral("seed"), seed);
    if (!numbersRead)
        return fail(QStringLiteral("数値のオプションに整数でない値があります"));
    shape.seed = quint32(seed);
    // Text that does not match the format gives an invalid date, with no message at this point.
    if (parser.isSet(QStringLiteral("from")))
        shape.first = QDate::fromString(parser.value(QStringLiteral("from")), QStringLiteral("yyyy/MM/dd"));
    // Checked before anything is created, so a refused shape leaves nothing on disk.
    const QString fault = checkShape(shape);
    if (!fault.isEmpty())
        return fail(fault);

    const QString folder = parser.positionalArguments().constFirst();
    // A failure must return here, before the removal below: the path could then belong to a ledger
    // that existed before this run.
    const QString created = createLedger(folder);
    if (!created.isEmpty())
        return fail(created);
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("SQDB.DB"));
    const QString filled = fillLedger(path, shape);
    if (!filled.isEmpty()) {
        // The file is this run's own: a half-made ledger would only mislead.
        QFile::remove(path);
        return fail(filled);
    }
    std::printf("%s\n", path.toUtf8().constData());
    return 0;
}
