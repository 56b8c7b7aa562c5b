#include "Cp932.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <QSysInfo>

#include "Error.h"

namespace {

// QString holds UTF-16 in the machine's own byte order.
const char* utf16()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

iconv_t openConverter(const char* to, const char* from)
{
    const iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        throw MavoError(QStringLiteral("文字コード CP932 の変換が使えません"));
    return cd;
}

}

Cp932Encoder::Cp932Encoder() : cd_(openConverter("CP932", utf16())) {}

Cp932Encoder::~Cp932Encoder()
{
    iconv_close(cd_);
}

QByteArray Cp932Encoder::encode(QStringView text)
{
    // A UTF-16 unit never takes more than two bytes in code page 932.
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.utf16()));
    size_t inLeft = size_t(text.size()) * 2;
    char* outStart = out.data();
    char* to = outStart;
    size_t outLeft = size_t(out.size());
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (iconv(cd_, &in, &inLeft, &to, &outLeft) == size_t(-1)) {
        // EILSEQ: a character the code page lacks, or a lone surrogate;
        // EINVAL: a surrogate cut off at the end.
        if (errno != EILSEQ && errno != EINVAL)
            throw MavoError(QStringLiteral("文字コード CP932 に変換できません"));
        const auto* unit = reinterpret_cast<const char16_t*>(in);
        const bool pair = inLeft >= 4 && QChar::isHighSurrogate(unit[0]) && QChar::isLowSurrogate(unit[1]);
        const size_t skip = pair ? 4 : 2;
        in += skip;
        inLeft -= skip;
        *to++ = '?';
        --outLeft;
        ++substituted_;
    }
    out.truncate(to - outStart);
    return out;
}

Cp932Decoder::Cp932Decoder() : cd_(openConverter(utf16(), "CP932")) {}

Cp932Decoder::~Cp932Decoder()
{
    iconv_close(cd_);
}

// ASCII stands for itself in code page 932 and makes up most of a CSV line,
// while iconv costs far more per byte: only the stretch from the first other
// byte on goes through it. The stretch takes one byte more than the last
// other byte, which may lead a pair whose second byte lies in the ASCII range.
bool Cp932Decoder::append(QByteArrayView bytes, QString& text)
{
    const auto isAscii = [](char c) { return uchar(c) < 0x80; };
    const char* first = std::find_if_not(bytes.begin(), bytes.end(), isAscii);
    const char* last = std::find_if_not(bytes.rbegin(), std::make_reverse_iterator(first), isAscii).base();
    if (last != first && last != bytes.end())
        ++last;
    const qsizetype before = text.size();
    text.append(QLatin1StringView(bytes.begin(), first));
    if (!convert(QByteArrayView(first, last), text)) {
        text.resize(before);
        return false;
    }
    text.append(QLatin1StringView(last, bytes.end()));
    return true;
}

bool Cp932Decoder::convert(QByteArrayView bytes, QString& text)
{
    // One or two bytes of code page 932 give one UTF-16 unit.
    const qsizetype before = text.size();
    text.resize(before + bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* outStart = reinterpret_cast<char*>(text.data() + before);
    char* to = outStart;
    size_t outLeft = size_t(bytes.size()) * 2;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    const bool valid = iconv(cd_, &in, &inLeft, &to, &outLeft) != size_t(-1);
    text.resize(valid ? before + (to - outStart) / 2 : before);
    return valid;
}
