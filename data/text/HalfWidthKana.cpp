#include "HalfWidthKana.h"

#include <QHash>

namespace {

constexpr char16_t voicedMark = u'\u3099';
constexpr char16_t semiVoicedMark = u'\u309A';

// Full-width katakana and kana punctuation, each beside its half-width form.
// The kana that have no half-width form of their own (ヮヰヱヵヶ) take the
// nearest one.
const char16_t fullWidth[] = u"ァアィイゥウェエォオカキクケコサシスセソタチッツテトナニヌネノハヒフヘホマミムメモ"
                             u"ャヤュユョヨラリルレロワヲンヮヰヱヵヶー・「」、。゛゜\u3099\u309A";
const char16_t halfWidth[] = u"ｧｱｨｲｩｳｪｴｫｵｶｷｸｹｺｻｼｽｾｿﾀﾁｯﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓ"
                             u"ｬﾔｭﾕｮﾖﾗﾘﾙﾚﾛﾜｦﾝﾜｲｴｶｹｰ･｢｣､｡ﾞﾟﾞﾟ";
static_assert(sizeof fullWidth == sizeof halfWidth);

const QHash<char16_t, char16_t>& table()
{
    static const QHash<char16_t, char16_t> pairs = [] {
        QHash<char16_t, char16_t> made;
        for (std::size_t i = 0; fullWidth[i]; ++i)
            made.insert(fullWidth[i], halfWidth[i]);
        return made;
    }();
    return pairs;
}

// Hiragana share the katakana's order, 0x60 code points below them.
char16_t katakanaOf(char16_t c)
{
    return c >= u'\u3041' && c <= u'\u3096' ? char16_t(c + 0x60) : c;
}

}

QString HalfWidthKana::from(const QString& text)
{
    QString half;
    half.reserve(text.size());
    for (const QChar c : text) {
        const char16_t kana = katakanaOf(c.unicode());
        if (const auto found = table().constFind(kana); found != table().constEnd()) {
            half += QChar(*found);
            continue;
        }
        // A voiced kana is its plain kana with a combining mark.
        const QString parts = QChar(kana).decomposition();
        const bool marked = parts.size() == 2 && (parts[1] == voicedMark || parts[1] == semiVoicedMark);
        if (marked && table().contains(parts[0].unicode())) {
            half += QChar(table().value(parts[0].unicode()));
            half += QChar(table().value(parts[1].unicode()));
        } else {
            half += c;
        }
    }
    return half;
}
