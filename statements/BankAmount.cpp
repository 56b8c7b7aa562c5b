#include "BankAmount.h"

#include <limits>

#include "TypedAmount.h"

namespace {

// Banks mark a negative amount in more ways than users type one.
bool isBankMinus(QChar c)
{
    return c == u'−' || c == u'▲' || c == u'△';
}

// The forms banks add to those users type: another minus, a backslash for
// the yen sign (code page 932 has one byte for both, and full-width text
// a character for each), and a trailing 円.
QString asTyped(const QString& printed)
{
    QString text = printed.normalized(QString::NormalizationForm_KC);
    if (!text.isEmpty() && isBankMinus(text.front()))
        text[0] = u'-';
    const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
    if (text.size() > sign && text[sign] == u'\\')
        text[sign] = u'¥';
    if (text.endsWith(u'円'))
        text.chop(1);
    return text;
}

qint64 whole(const QString& decimal)
{
    const bool negative = decimal.startsWith(u'-');
    qint64 value = 0;
    for (const QChar c : QStringView(decimal).sliced(negative ? 1 : 0)) {
        const int digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}

namespace BankAmount {

std::optional<Amount> read(const QString& printed)
{
    const QString text = printed.trimmed();
    if (text.isEmpty())
        return Amount{true, 0};
    const std::optional<QString> decimal = TypedAmount::read(asTyped(text));
    if (!decimal)
        return std::nullopt;
    return Amount{false, whole(*decimal)};
}

}
