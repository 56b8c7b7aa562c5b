/*
 * Reduces a typed amount to an optional "-" and ASCII digits. read first folds full-width digits
 * and commas, then takes off one minus sign and one yen sign, and checks what is left group by
 * group between commas. Two further functions word the messages for a text that is refused.
 */
#include "TypedAmount.h"

#include <QStringList>

#include "TypedText.h"

namespace {

bool isYen(QChar c)
{
    return c == u'¥' || c == u'￥';
}

// Digits in groups of three after a first group of one to three.
bool groupedByThousands(const QStringList& groups)
{
    if (groups.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 3)
            return false;
    }
    return true;
}

}

namespace TypedAmount {

std::optional<QString> read(const QString& typed)
{
    QString text = TypedText::asciiDigits(typed);
    text.replace(u'，', u',');
    QString sign;
    if (text.startsWith(u'-') || text.startsWith(u'－')) {
        sign = QStringLiteral("-");
        text.remove(0, 1);
    }
    if (!text.isEmpty() && isYen(text.front()))
        text.remove(0, 1);
    // An empty rest still splits into one empty group, which the digit check refuses, so "-" alone
    // is no amount.
    const QStringList groups = text.split(u',');
    for (const QString& group : groups) {
        if (!TypedText::allAsciiDigits(group))
            return std::nullopt;
    }
    // "1,200" gives the groups 1 and 200 and passes; "1,20" fails on its two-digit group.
    if (groups.size() > 1 && !groupedByThousands(groups))
        return std::nullopt;
    return sign + groups.join(QString());
}

QString refusal(const QString& field, const QString& typed)
{
    return QStringLiteral("%1 '%2' は整数ではありません。1200 や 1,200 の形で入力してください").arg(field, typed);
}

QString outOfRange(const QString& field, const QString& typed)
{
    return QStringLiteral("%1 '%2' は範囲外です(整数のオーバーフロー)").arg(field, typed);
}

}
