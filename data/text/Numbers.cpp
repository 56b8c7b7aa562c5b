/*
 * Checks, converts and formats whole numbers, throwing MavoError where a value does not fit 32
 * bits.
 */
#include "Numbers.h"

#include <limits>

#include <QLocale>

#include "Error.h"

namespace Numbers {

bool isDecimal(const QString& text)
{
    const int start = text.startsWith(u'-') ? 1 : 0;
    // Refuses both the empty text and a lone "-".
    if (text.size() == start)
        return false;
    for (int i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

bool isInt(const QString& text)
{
    bool ok = false;
    // isDecimal() goes first because toLongLong() would also take "+5". Past 64 bits ok turns
    // false; 2147483648 converts but fails the range test.
    const qlonglong value = isDecimal(text) ? text.toLongLong(&ok) : 0;
    return ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

int toInt(const QString& text)
{
    if (isInt(text))
        return text.toInt();
    if (!isDecimal(text))
        throw MavoError::notInteger(text);
    throw MavoError(QStringLiteral("'%1' は範囲外です(整数のオーバーフロー)").arg(text));
}

int checked(std::int64_t value)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw MavoError::overflow();
    return static_cast<int>(value);
}

QString grouped(std::int64_t value)
{
    // The locale is fixed, so grouping does not follow the user's settings.
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(qint64(value));
}

}
