/*
 * Builds the ledgers that the benchmarks run on and hands out their paths. A size asked for the
 * first time is created, filled with rows, given its description counts, then opened in the
 * program's own window for the summary and exports. The finished folder is remembered by row count
 * in a temporary directory shared by the whole run. Readers get that folder itself, while changers
 * get a copy.
 */
#include "BenchLedger.h"

#include <map>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>

#include "BenchWindow.h"
#include "CsvPage.h"
#include "DescriptionCounts.h"
#include "DescriptionReadings.h"
#include "LedgerGenerator.h"
#include "NewLedger.h"
#include "Sqlite.h"
#include "SummaryPage.h"

namespace {

const QDate firstDay(2015, 1, 1);
constexpr int years = 10;

QString tempFolderTemplate()
{
    return QDir::tempPath() + QStringLiteral("/mavo-bench-XXXXXX");
}

void stopOn(const QString& fault)
{
    if (!fault.isEmpty())
        qFatal("%s", qPrintable(fault));
}

// The summary and the CSV files are made by the program itself, so that the
// benchmarks read what it writes.
void buildSummaryAndExport(const QString& folder)
{
    // The window lives only for this call. The as-of date has to be in its field before the build
    // starts.
    BenchWindow bench(folder);
    TmavoF& window = *bench.window;
    window.ts2->b01dtE->setText(asOfDate());
    window.ts2->uq2(SummaryPage::Operation::Build);
    for (int kind : {1, 3, 5, 7})
        window.ts4->uq5CSV(kind);
}

// A ledger in use has counted its descriptions since the first key typed
// into one.
void countDescriptions(const QString& path)
{
    Connection db;
    db.open(path);
    DescriptionCounts::ensure(db, {QStringLiteral("AKZGIO"), QString()});
    DescriptionCounts::ensure(db, {QStringLiteral("AKZDTY"), QStringLiteral("KID")});
    DescriptionReadings::ensure(db);
}

void generate(const QString& folder, int rows)
{
    QDir().mkpath(folder);
    stopOn(createLedger(folder));
    LedgerShape shape;
    shape.accounts = 50;
    shape.groups = 5;
    shape.ledgerRows = rows;
    shape.cashRows = rows;
    shape.first = firstDay;
    // Counted by the calendar: 2015/01/01 to 2025/01/01 is 3653 days, three of them leap days.
    shape.days = int(firstDay.daysTo(firstDay.addYears(years)));
    stopOn(fillLedger(QDir(folder).filePath(QStringLiteral("SQDB.DB")), shape));
    countDescriptions(QDir(folder).filePath(QStringLiteral("SQDB.DB")));
    buildSummaryAndExport(folder);
}

// The folder is entered in the map only after it is fully generated. The returned reference stays
// good through later insertions, since map nodes don't move.
const QString& cachedLedger(int rows)
{
    static QTemporaryDir cache(tempFolderTemplate());
    static std::map<int, QString> made;
    auto found = made.find(rows);
    if (found == made.end()) {
        const QString folder = cache.filePath(QString::number(rows));
        generate(folder, rows);
        found = made.emplace(rows, folder).first;
    }
    return found->second;
}

void copyFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(file));
        // QFile::copy neither creates folders nor overwrites, so each file's subfolder is made
        // first and the target must not exist yet.
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            qFatal("%s を %s に写せません", qPrintable(file), qPrintable(target));
    }
}

}

QString asOfDate()
{
    // Half of ten years after the first day: 2020/01/01.
    return firstDay.addYears(years / 2).toString(QStringLiteral("yyyy/MM/dd"));
}

BenchLedger::BenchLedger(int rows, Use use) : folder_(cachedLedger(rows))
{
    // Folder stays the shared one here, so a change made under Use::Read would reach later
    // benchmarks of the same size.
    if (use == Use::Read)
        return;
    copy_.emplace(tempFolderTemplate());
    copyFolder(folder_, copy_->path());
    folder_ = copy_->path();
}

QString BenchLedger::path() const
{
    return QDir(folder_).filePath(QStringLiteral("SQDB.DB"));
}

QString BenchLedger::csvPath(const QString& file) const
{
    return QDir(folder_).filePath(QStringLiteral("口座/CSV/") + file);
}
