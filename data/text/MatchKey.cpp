#include "MatchKey.h"

QString MatchKey::of(const QString& text)
{
    // Compatibility composition folds the widths and joins a half-width kana
    // with its ﾞ or ﾟ into the one full-width kana.
    QString key = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (QChar& c : key) {
        if (c.unicode() >= u'\u3041' && c.unicode() <= u'\u3096')
            c = QChar(char16_t(c.unicode() + 0x60));
    }
    return key;
}
