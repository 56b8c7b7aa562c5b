/*
 * Turns the fuzzer's bytes into texts, number texts and raw bytes, and holds two plain rules to
 * judge results by. The consume functions all draw from the provider they are given, so the order
 * of the calls decides what each one gets. The other two functions draw nothing and depend only on
 * their arguments.
 */
#include "FuzzText.h"

#include <array>
#include <regex>

#include <QList>

namespace fuzztext {

namespace {

const std::array<const char*, 26>& hostilePieces()
{
    static const std::array<const char*, 26> pieces{
        "'", "''", "'); drop table AKZGIO; --", "%", "_", "\"", ";", "--", "/*", "*/", ",", "\r\n", "\n", "\x1a",
        "\\", "😀", "𠀋", "１２３", "2147483647", "2147483648", "-2147483649", "9223372036854775808", "-", "007",
        "ｺｰﾋｰ", "繰越"};
    return pieces;
}

}

QString consumeText(FuzzedDataProvider& in)
{
    QString text;
    const int pieces = in.ConsumeIntegralInRange(0, 6);
    for (int p = 0; p < pieces && in.remaining_bytes() > 0; ++p) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0:
        case 1: text += QString::fromStdString(in.ConsumeRandomLengthString(64)); break;
        // The upper bound 25 is the last index of the 26 pieces; it must change together with the
        // array's size.
        case 2: text += QString::fromUtf8(hostilePieces()[in.ConsumeIntegralInRange<size_t>(0, 25)]); break;
        case 3: text += QChar(0); break;
        case 4: text += QString::number(in.ConsumeIntegral<qint64>()); break;
        case 5: {
            // A long run, up to 10,000 characters: what a paste may bring.
            // The last character repeated, never half of a surrogate pair.
            const qsizetype last = text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1;
            // After "a😀" the unit is the emoji's two UTF-16 units, so 5000 repeats add 10,000
            // units.
            const QString unit = text.isEmpty() ? QStringLiteral("あ") : text.right(last);
            text += unit.repeated(in.ConsumeIntegralInRange(1, 5000));
            break;
        }
        }
    }
    return text;
}

QString consumeNumberText(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: return QString();
    case 1: return QString::number(in.ConsumeIntegralInRange(-1000000, 1000000));
    case 2: return QString::number(in.ConsumeIntegral<qint64>());
    case 3: return QString::fromStdString(in.ConsumeRandomLengthString(24));
    default: return consumeText(in);
    }
}

QByteArray consumeBytes(FuzzedDataProvider& in)
{
    const std::string bytes = in.ConsumeRandomLengthString(256);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString firstCodePoints(const QString& text, int count)
{
    if (count <= 0)
        return QString();
    const QList<uint> codePoints = text.toUcs4();
    // QList::first needs a count within the list, hence the clamp. "😀ab" cut to 2 gives "😀a",
    // which is three UTF-16 units.
    const QList<uint> kept = codePoints.first(qMin(qsizetype(count), codePoints.size()));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

bool isDecimal(const QString& text)
{
    // regex_match must cover the whole text, so "12a" fails. Full-width digits fail too, being
    // several bytes each in UTF-8. Size is not checked.
    static const std::regex decimal("-?[0-9]+");
    return std::regex_match(text.toStdString(), decimal);
}

}
