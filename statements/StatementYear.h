#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "BankStatement.h"

// The year of the dates a statement printed without one ("4月30日"). The
// statement itself tells it where it can: its period above the header
// (the later of its dates), else a date above the header (the day the file
// was made); a row whose month and day come after that date's is of the year
// before, as a statement spans at most a year. Else its newest row printed
// with a year tells it, each yearless row taking the year that puts it
// nearest that row. Else it is the latest year that puts no row after
// today.
class StatementYear {
public:
    // Notes the dates of a line above the header: two or more are a period.
    void notePreamble(const QString& text);
    // Gives every yearless date among the lines its year, leaving out a row
    // whose day that year does not have; none when no date lacked its year.
    std::optional<YearChosen> fill(std::vector<StatementLine>& lines, const QDate& today) const;

private:
    struct Anchor {
        QDate date;
        YearFrom from;
    };

    Anchor anchorFor(const std::vector<StatementLine>& lines, const QDate& today) const;

    std::optional<QDate> periodEnd_;
    std::optional<QDate> preambleDate_;
};
