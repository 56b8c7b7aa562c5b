#pragma once

#include <QStringList>

#include "BankStatement.h"

// A statement's rows and skipped lines as short texts, so that a test table
// states a whole statement in one cell.
inline QString shown(const StatementLine& l)
{
    if (!l.leftOut.isEmpty())
        return QStringLiteral("%1 ✗ %2").arg(l.line).arg(l.leftOut);
    return QStringLiteral("%1 %2 -%3 +%4 =%5 %6")
        .arg(l.line)
        .arg(l.date)
        .arg(l.payment)
        .arg(l.receipt)
        .arg(l.bankBalance ? QString::number(*l.bankBalance) : QStringLiteral("?"))
        .arg(l.description);
}

inline QStringList shownLines(const BankStatement& s)
{
    QStringList all;
    for (const StatementLine& l : s.lines)
        all << shown(l);
    return all;
}

inline QStringList shownSkipped(const BankStatement& s)
{
    QStringList all;
    for (const SkippedLine& l : s.skipped)
        all << QStringLiteral("%1 %2").arg(l.line).arg(l.reason);
    return all;
}
