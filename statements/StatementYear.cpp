/*
 * Places statement dates that carry no year by measuring them against one anchor date. Call
 * notePreamble for the lines above the header before fill, since what it keeps decides the anchor.
 * From there fill asks anchorFor for the anchor, yearOf for a year per yearless date and
 * BankDate::withYear for the full date, then changes the lines in place.
 */
#include "StatementYear.h"

#include <algorithm>
#include <cstdlib>

#include <QHash>

#include "BankDate.h"

namespace {

bool hasYear(const StatementLine& line)
{
    return !line.date.isEmpty() && !BankDate::isYearless(line.date);
}

bool isYearless(const StatementLine& line)
{
    return BankDate::isYearless(line.date);
}

// Month and day stand at positions 5 and 8, as in yyyy/MM/dd, so the string needs at least ten
// characters. The result is invalid where the year lacks the day.
QDate monthDayIn(const QString& yearless, int year)
{
    return QDate(year, QStringView(yearless).sliced(5, 2).toInt(), QStringView(yearless).sliced(8, 2).toInt());
}

// The year of a month and day: at or before the anchor's date, within a
// year of it, when nothing may come after the anchor; else the year that
// puts it nearest the anchor. 29 February is placed as 1 March would be.
int yearOf(const QString& yearless, const QDate& anchor, bool latest)
{
    const auto at = [&](int year) {
        const QDate date = monthDayIn(yearless, year);
        return date.isValid() ? date : QDate(year, 3, 1);
    };
    const int year = anchor.year();
    // With the anchor 2024/01/31, 28 December falls after it and gets 2023, while 31 January
    // itself stays in 2024.
    if (latest)
        return at(year) > anchor ? year - 1 : year;
    int nearest = year;
    // With the anchor 2024/01/10, 28 December is 353 days off in 2024 but 13 in 2023, so 2023
    // wins. A tie keeps the year already held.
    for (int candidate : {year - 1, year + 1}) {
        if (std::abs(at(candidate).daysTo(anchor)) < std::abs(at(nearest).daysTo(anchor)))
            nearest = candidate;
    }
    return nearest;
}

}

void StatementYear::notePreamble(const QString& text)
{
    const std::vector<QDate> dates = BankDate::within(text);
    if (dates.empty())
        return;
    const QDate latest = *std::max_element(dates.begin(), dates.end());
    std::optional<QDate>& kept = dates.size() >= 2 ? periodEnd_ : preambleDate_;
    // The first line of either kind wins; later ones change nothing.
    if (!kept)
        kept = latest;
}

StatementYear::Anchor StatementYear::anchorFor(const std::vector<StatementLine>& lines, const QDate& today) const
{
    if (periodEnd_)
        return {*periodEnd_, YearFrom::Period};
    if (preambleDate_)
        return {*preambleDate_, YearFrom::Preamble};
    QString newest;
    for (const StatementLine& line : lines) {
        if (hasYear(line))
            newest = std::max(newest, line.date);
    }
    if (!newest.isEmpty())
        return {QDate::fromString(newest, QStringLiteral("yyyy/MM/dd")), YearFrom::Rows};
    return {today, YearFrom::Today};
}

std::optional<YearChosen> StatementYear::fill(std::vector<StatementLine>& lines, const QDate& today) const
{
    if (std::none_of(lines.begin(), lines.end(), isYearless))
        return std::nullopt;
    const Anchor anchor = anchorFor(lines, today);
    YearChosen chosen{0, anchor.from};
    QHash<QString, std::optional<QString>> dated;  // each yearless date once, shared by its rows
    for (StatementLine& line : lines) {
        if (!isYearless(line))
            continue;
        // Rows may well be dated after an anchor that is itself a row, so only there is the
        // nearest year taken.
        const int year = yearOf(line.date, anchor.date, anchor.from != YearFrom::Rows);
        auto known = dated.constFind(line.date);
        if (known == dated.constEnd())
            known = dated.insert(line.date, BankDate::withYear(line.date, year));
        if (*known) {
            line.date = **known;
            chosen.year = std::max(chosen.year, year);
        } else {
            // The message reads the month and day from the date, so the date is cleared last.
            line.leftOut = QStringLiteral("日付 %1月%2日 は %3 年にありません")
                               .arg(QStringView(line.date).sliced(5, 2).toInt())
                               .arg(QStringView(line.date).sliced(8, 2).toInt())
                               .arg(year);
            line.fault = Fault::Date;
            line.date.clear();
        }
    }
    // No yearless date fitted its year, so the anchor's year is reported.
    if (chosen.year == 0)
        chosen.year = anchor.date.year();
    return chosen;
}
