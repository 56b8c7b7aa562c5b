/*
 * Collects the timings and counters of finished runs and turns them into Markdown tables at the
 * end. ReportRuns files each usable run under its benchmark name and row count, and keeps the
 * memory benchmark's counters apart. Finalize then prints ratios, growth, memory and legend,
 * looking the times up through the same key format. Figures travel as optionals, so a benchmark
 * that was filtered out or failed shows as a dash or a blank and never as zero.
 */
#include "PairTable.h"

#include <algorithm>

#include <QLocale>

#include "TextTable.h"

namespace {

using Align = TextTable::Align;

const QString none = QStringLiteral("—");

QString rowsText(int rows)
{
    return QLocale(QLocale::English).toString(rows);
}

// Picks the unit by size: 0.00042 s gives "420 µs", 0.00512 s "5.12 ms", 0.0512 s "51.2 ms" and
// 1.5 s "1.50 s". Below 10 ms a second decimal keeps three digits in view.
QString durationText(std::optional<double> seconds)
{
    if (!seconds)
        return none;
    if (*seconds < 1e-3)
        return QString::number(*seconds * 1e6, 'f', 0) + QStringLiteral(" µs");
    if (*seconds < 1)
        return QString::number(*seconds * 1e3, 'f', *seconds < 1e-2 ? 2 : 1) + QStringLiteral(" ms");
    return QString::number(*seconds, 'f', 2) + QStringLiteral(" s");
}

// A missing side or a divisor of zero gives no ratio, which the callers print as a dash.
std::optional<double> ratioOf(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b || *b <= 0)
        return std::nullopt;
    return *a / *b;
}

QString timesText(std::optional<double> ratio)
{
    return ratio ? QString::number(*ratio, 'f', 2) + QStringLiteral("×") : none;
}

QString limitText(double limit)
{
    return QStringLiteral("≤ ") + QString::number(limit) + QStringLiteral("×");
}

// A ratio exactly at the limit still holds. Without a ratio the cell stays blank, so a run left
// out is not counted as a miss. The unrounded ratio is compared, so 1.504 against 1.5 prints as
// "1.50×" but "NO".
QString holdsText(std::optional<double> ratio, double limit)
{
    if (!ratio)
        return QString();
    return *ratio <= limit ? QStringLiteral("yes") : QStringLiteral("NO");
}

QString bytesText(double bytes)
{
    return QString::number(bytes, 'f', 1) + QStringLiteral(" B");
}

// Recording and lookup both go through this, giving for example "ledgerCopy/mavo/10000". The name
// part must match what registerPair registers.
std::string key(const std::string& function, const std::string& rows)
{
    return function + '/' + rows;
}

}

// Only a reference to the pairs is kept, so the list must outlive the table.
PairTable::PairTable(const std::vector<Pair>& pairs) : pairs_(pairs) {}

void PairTable::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Failed runs and the library's own aggregates (mean, median and so on) are left out, as
        // is a run without iterations, which would divide by zero below.
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;
        // A row count other than the large one lands in the small set. Repeated runs overwrite the
        // counters, so the last one counts.
        if (run.run_name.function_name == MemoryFigures::name)
            (run.run_name.args == std::to_string(MemoryFigures::rows) ? memory_ : smallMemory_) = run.counters;
        // The accumulated time covers all iterations of the run: 0.6 s over 300 iterations is
        // stored as 0.002 s.
        times_[key(run.run_name.function_name, run.run_name.args)].push_back(run.real_accumulated_time
                                                                              / double(run.iterations));
    }
}

std::optional<double> PairTable::seconds(const std::string& name, const std::string& side, int rows) const
{
    const auto found = times_.find(key(name + '/' + side, std::to_string(rows)));
    if (found == times_.end())
        return std::nullopt;
    std::vector<double> times = found->second;
    // Partial sorting reorders the values, hence the copy. With an even count the upper of the two
    // middle values is taken: of four times, the third smallest. An entry is created only together
    // with its first time, so the vector is not empty.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

void PairTable::Finalize()
{
    std::ostream& out = GetOutputStream();
    out << '\n';
    printRatios(out);
    out << '\n';
    printGrowth(out);
    out << '\n';
    printMemory(out);
    out << '\n';
    printLegend(out);
}

void PairTable::printRatios(std::ostream& out) const
{
    TextTable table({QStringLiteral("operation"), QStringLiteral("rows"), QStringLiteral("Mavo"),
                     QStringLiteral("baseline"), QStringLiteral("ratio"), QStringLiteral("target"),
                     QStringLiteral("holds?")},
                    {Align::Left, Align::Right, Align::Right, Align::Right, Align::Right, Align::Right, Align::Left});
    for (const Pair& pair : pairs_) {
        for (int rows : ledgerSizes) {
            const auto mavo = seconds(pair.name, "mavo", rows);
            const auto baseline = seconds(pair.name, "base", rows);
            // A size where neither side ran gets no row; with one side missing the row stays, with
            // a dash for it and for the ratio.
            if (!mavo && !baseline)
                continue;
            const auto ratio = ratioOf(mavo, baseline);
            // The target is shown and judged in one row only. The chartFigures pair, with 1.5 at
            // 1,000,000, leaves its two smaller sizes without a verdict.
            const bool judged = rows == pair.targetAt && pair.target > 0;
            table.addRow({QString::fromStdString(pair.name), rowsText(rows), durationText(mavo),
                          durationText(baseline), timesText(ratio), judged ? limitText(pair.target) : QString(),
                          judged ? holdsText(ratio, pair.target) : QString()});
        }
    }
    table.print(out);
}

void PairTable::printGrowth(std::ostream& out) const
{
    const int from = targetRows;
    // Takes the last entry as the largest size, so ledgerSizes has to stay in ascending order.
    const int to = ledgerSizes[std::size(ledgerSizes) - 1];
    TextTable table({QStringLiteral("operation"), QStringLiteral("Mavo ") + rowsText(from),
                     QStringLiteral("Mavo ") + rowsText(to), QStringLiteral("growth"),
                     QStringLiteral("baseline growth"), QStringLiteral("holds? (") + limitText(growthLimit) + u')'},
                    {Align::Left, Align::Right, Align::Right, Align::Right, Align::Right, Align::Left});
    for (const Pair& pair : pairs_) {
        const auto small = seconds(pair.name, "mavo", from);
        const auto large = seconds(pair.name, "mavo", to);
        if (!small && !large)
            continue;
        const auto growth = ratioOf(large, small);
        // Only Mavo's growth is judged. The baseline's stands beside it to show how much of the
        // growth the work itself brings: 0.1 s to 1.1 s is 11.00×, within the limit of 12.
        table.addRow({QString::fromStdString(pair.name), durationText(small), durationText(large), timesText(growth),
                      timesText(ratioOf(seconds(pair.name, "base", to), seconds(pair.name, "base", from))),
                      holdsText(growth, growthLimit)});
    }
    table.print(out);
}

void PairTable::printMemory(std::ostream& out) const
{
    // Empty when the memory benchmark did not finish at the large size. Once there are counters,
    // the lookups with at() throw if one of the expected names is missing.
    if (memory_.empty())
        return;
    const double held = memory_.at(MemoryFigures::held);
    const double text = memory_.at(MemoryFigures::text);
    const auto ratio = ratioOf(held, text);
    out << "The cash book's cursor (qgg, every column, by CNT) loaded with " << rowsText(MemoryFigures::rows).toStdString()
        << " rows, heap per row:\n\n";
    TextTable table({QStringLiteral("held after load"), QStringLiteral("peak during load"),
                     QStringLiteral("values as UTF-8 text"), QStringLiteral("held / text"), QStringLiteral("target"),
                     QStringLiteral("holds?")},
                    {Align::Right, Align::Right, Align::Right, Align::Right, Align::Right, Align::Left});
    table.addRow({bytesText(held), bytesText(memory_.at(MemoryFigures::peak)), bytesText(text), timesText(ratio),
                  limitText(MemoryFigures::target), holdsText(ratio, MemoryFigures::target)});
    table.print(out);
    // The comparison of sizes needs both runs; without the small one the table above stands alone.
    if (smallMemory_.empty())
        return;
    const double large = memory_.at(MemoryFigures::heldBytes);
    const double small = smallMemory_.at(MemoryFigures::heldBytes);
    const auto megabytes = [](double bytes) { return QString::number(bytes / 1e6, 'f', 2) + QStringLiteral(" MB"); };
    out << "\nHeld after opening, " << rowsText(MemoryFigures::smallRows).toStdString() << " rows against "
        << rowsText(MemoryFigures::rows).toStdString() << ":\n\n";
    TextTable growth({QStringLiteral("held ") + rowsText(MemoryFigures::smallRows),
                      QStringLiteral("held ") + rowsText(MemoryFigures::rows), QStringLiteral("more"),
                      QStringLiteral("target"), QStringLiteral("holds?")},
                     {Align::Right, Align::Right, Align::Right, Align::Right, Align::Left});
    // The limit applies to the difference in bytes, not to a ratio: 5 MB against 30 MB is 25.00 MB
    // more, over the 20 MB allowed, so "NO".
    growth.addRow({megabytes(small), megabytes(large), megabytes(large - small),
                   QStringLiteral("≤ ") + megabytes(MemoryFigures::growthLimitBytes),
                   large - small <= MemoryFigures::growthLimitBytes ? QStringLiteral("yes") : QStringLiteral("NO")});
    growth.print(out);
}

void PairTable::printLegend(std::ostream& out) const
{
    out << "Each operation, Mavo's side / the baseline's:\n\n";
    // Goes through the registered pairs, whether or not they ran.
    for (const Pair& pair : pairs_)
        out << "- " << pair.name << ": " << pair.mavo << " / " << pair.baseline << '\n';
}
