#pragma once

#include <QString>

// Text that enters a statement is written as an SQL string literal with every
// single quote doubled, so that it can never end the literal early.
inline QString sqlEscaped(const QString& text)
{
    QString inner = text;
    return inner.replace(u'\'', QStringLiteral("''"));
}

inline QString sqlQuoted(const QString& text)
{
    return u'\'' + sqlEscaped(text) + u'\'';
}
