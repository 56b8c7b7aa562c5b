/*
 * Folds full-width digits to ASCII by their offset from '０', leaving other characters as they are,
 * and tests for digit-only text.
 */
#include "TypedText.h"

namespace TypedText {

QString asciiDigits(const QString& text)
{
    QString ascii = text;
    for (QChar& c : ascii) {
        if (c >= u'０' && c <= u'９')
            c = QChar(u'0' + (c.unicode() - u'０'));
    }
    return ascii;
}

bool allAsciiDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

}
