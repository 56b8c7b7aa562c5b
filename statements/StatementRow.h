#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include "BankStatement.h"
#include "StatementLayout.h"

// The rows of one statement read by its layout; a value that cannot be read
// leaves the row out with the reason, and nothing is made up for it. A
// statement repeats its dates and descriptions line after line: each text is
// read once and kept once, shared by the rows that hold it.
class StatementRowReader {
public:
    explicit StatementRowReader(const StatementLayout& layout) : layout_(layout) {}

    StatementLine read(const QStringList& cells, int line);

private:
    struct Refusal {
        Fault fault = Fault::None;
        QString reason;
    };

    struct Amounts {
        qint64 payment = 0;
        qint64 receipt = 0;
    };

    Refusal refusalOf(const QStringList& cells, StatementLine& row);
    Refusal amountsOf(const QStringList& cells, Amounts& amounts);
    QString descriptionOf(const QStringList& cells);
    std::optional<QString> dateOf(const QString& cell);
    QString kept(const QString& text);

    StatementLayout layout_;
    QHash<QString, std::optional<QString>> dates_;  // the date of each date cell met
    QSet<QString> texts_;
};
