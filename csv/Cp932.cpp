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

void Cp932Encoder::append(QStringView text, QByteArray& bytes)
{
    const auto isAscii = [](QChar c) { return c.unicode() < 0x80; };
    const QChar* first = std::find_if_not(text.begin(), text.end(), isAscii);
    const QChar* last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), isAscii).base();
    appendAscii(QStringView(text.begin(), first), bytes);
    convert(QStringView(first, last), bytes);
    appendAscii(QStringView(last, text.end()), bytes);
}

void Cp932Encoder::appendAscii(QStringView text, QByteArray& bytes)
{
    const qsizetype before = bytes.size();
    bytes.resize(before + text.size());
    std::transform(text.begin(), text.end(), bytes.data() + before, [](QChar c) { return char(c.unicode()); });
}

void Cp932Encoder::convert(QStringView text, QByteArray& bytes)
{
    // A UTF-16 unit never takes more than two bytes in code page 932.
    const qsizetype before = bytes.size();
    bytes.resize(before + text.size() * 2);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.utf16()));
    size_t inLeft = size_t(text.size()) * 2;
    char* outStart = bytes.data() + before;
    char* to = outStart;
    size_t outLeft = size_t(text.size()) * 2;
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
    bytes.truncate(before + (to - outStart));
}

Cp932Decoder::Cp932Decoder() : cd_(openConverter("UTF-8", "CP932")) {}

Cp932Decoder::~Cp932Decoder()
{
    iconv_close(cd_);
}

// The stretch takes one byte more than the last other byte, which may lead a
// pair whose second byte lies in the ASCII range.
bool Cp932Decoder::append(QByteArrayView bytes, QByteArray& utf8)
{
    const auto isAscii = [](char c) { return uchar(c) < 0x80; };
    const char* first = std::find_if_not(bytes.begin(), bytes.end(), isAscii);
    const char* last = std::find_if_not(bytes.rbegin(), std::make_reverse_iterator(first), isAscii).base();
    if (last != first && last != bytes.end())
        ++last;
    const qsizetype before = utf8.size();
    utf8.append(QByteArrayView(bytes.begin(), first));
    if (!convert(QByteArrayView(first, last), utf8)) {
        utf8.truncate(before);
        return false;
    }
    utf8.append(QByteArrayView(last, bytes.end()));
    return true;
}

bool Cp932Decoder::convert(QByteArrayView bytes, QByteArray& utf8)
{
    // One or two bytes of code page 932 take at most three in UTF-8.
    const qsizetype before = utf8.size();
    utf8.resize(before + bytes.size() * 3);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* outStart = utf8.data() + before;
    char* to = outStart;
    size_t outLeft = size_t(bytes.size()) * 3;
    const bool valid = iconv(cd_, &in, &inLeft, &to, &outLeft) != size_t(-1);
    utf8.truncate(valid ? before + (to - outStart) : before);
    return valid;
}
