#include "TypedDate.h"

#include <algorithm>

#include <QStringList>

#include "TypedText.h"

namespace {

const QString storedFormat = QStringLiteral("yyyy/MM/dd");

// What a Japanese input method gives for "/", "-" and "." as well as the
// keys themselves: with the input method on, "11/1" arrives as "１１・１".
bool isSeparator(QChar c)
{
    static const QString separators = QStringLiteral("/-.／－．・ー。");
    return separators.contains(c);
}

// The digits between separators; none when the text has any other
// character or an empty part.
QStringList parts(const QString& typed)
{
    QString text = TypedText::asciiDigits(typed);
    for (QChar& c : text) {
        if (isSeparator(c))
            c = u'/';
    }
    const QStringList split = text.split(u'/');
    for (const QString& part : split) {
        if (part.isEmpty() || !TypedText::allAsciiDigits(part))
            return {};
    }
    return split;
}

}

namespace TypedDate {

std::optional<QString> read(const QString& typed, const QDate& reference)
{
    const QStringList p = parts(typed);
    const bool shortParts = std::all_of(p.begin(), p.end(), [](const QString& s) { return s.size() <= 2; });
    QDate date;
    if (p.size() == 1 && shortParts)
        date = QDate(reference.year(), reference.month(), p[0].toInt());
    else if (p.size() == 2 && shortParts)
        date = QDate(reference.year(), p[0].toInt(), p[1].toInt());
    else if (p.size() == 3 && p[0].size() == 4 && p[1].size() <= 2 && p[2].size() <= 2)
        date = QDate(p[0].toInt(), p[1].toInt(), p[2].toInt());
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return date.toString(storedFormat);
}

}
