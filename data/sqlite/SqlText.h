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

// The first count characters of a text, a character outside the Basic
// Multilingual Plane counting as one and never split from its pair.
inline QString leftCharacters(const QString& text, int count)
{
    qsizetype units = 0;
    for (int n = 0; n < count && units < text.size(); ++n)
        units += text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate() ? 2 : 1;
    return text.left(units);
}
