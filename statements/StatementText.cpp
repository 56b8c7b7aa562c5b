#include "StatementText.h"

#include <algorithm>
#include <vector>

#include "BankStatement.h"

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");

bool isContinuation(char byte)
{
    return (uchar(byte) & 0xC0) == 0x80;
}

// Checked a piece at a time into one small buffer: the whole file decoded at
// once would take twice its size. A piece ends before a character's first
// byte, so that no character is split between two pieces.
bool isValidUtf8(QByteArrayView bytes)
{
    constexpr qsizetype piece = 64 * 1024;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    std::vector<QChar> buffer(size_t(decoder.requiredSpace(piece)));
    while (!bytes.isEmpty()) {
        qsizetype end = std::min(piece, bytes.size());
        for (int back = 0; back < 3 && end < bytes.size() && end > 1 && isContinuation(bytes[end]); ++back)
            --end;
        decoder.appendToBuffer(buffer.data(), bytes.first(end));
        if (decoder.hasError())
            return false;
        bytes = bytes.sliced(end);
    }
    return true;
}

// UTF-16 writes a NUL byte beside each ASCII character, on one side of each
// pair of bytes; text of any other encoding has no NUL at all.
bool looksLikeUtf16(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    const QByteArrayView sample = bytes.first(std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1));
    qsizetype nulls[2] = {0, 0};
    for (qsizetype i = 0; i < sample.size(); ++i)
        nulls[i % 2] += sample[i] == '\0';
    const qsizetype pairs = sample.size() / 2;
    return pairs > 0 && std::min(nulls[0], nulls[1]) == 0 && std::max(nulls[0], nulls[1]) * 16 >= pairs;
}

}

StatementText::StatementText(QByteArrayView bytes)
{
    if (looksLikeUtf16(bytes)) {
        throw StatementError(QStringLiteral("明細ﾌｧｲﾙの文字コードが UTF-16 です。UTF-8 か Shift-JIS(CP932)で"
                                            "保存したファイルを読み込んでください"));
    }
    const bool bom = bytes.startsWith(utf8Bom);
    bytes_ = bom ? bytes.sliced(utf8Bom.size()) : bytes;
    rest_ = bytes_;
    utf8_ = bom || isValidUtf8(bytes_);
}

QString StatementText::encoding() const
{
    return utf8_ ? QStringLiteral("UTF-8") : QStringLiteral("CP932");
}

bool StatementText::next(TextLine& line)
{
    QByteArrayView bytes;
    while (nextBytes(bytes)) {
        if (!bytes.trimmed().isEmpty()) {
            line = decode(bytes);
            return true;
        }
    }
    return false;
}

// Splits the bytes at CR LF, LF and lone CR. Neither code page 932 nor UTF-8
// uses those bytes inside a character, so the split is safe before decoding.
bool StatementText::nextBytes(QByteArrayView& line)
{
    if (done_)
        return false;
    ++number_;
    const auto end = std::find_if(rest_.begin(), rest_.end(), [](char c) { return c == '\n' || c == '\r'; });
    line = rest_.first(end - rest_.begin());
    if (end == rest_.end()) {
        done_ = true;
        rest_ = {};
        return true;
    }
    const bool crLf = *end == '\r' && end + 1 != rest_.end() && end[1] == '\n';
    rest_ = rest_.sliced(line.size() + (crLf ? 2 : 1));
    return true;
}

TextLine StatementText::decode(QByteArrayView bytes)
{
    if (bytes.contains('\0'))
        return {number_, {}, QStringLiteral("NUL 文字を含む行は読めません")};
    if (utf8_) {
        QString text = utf8Decoder_(bytes);
        if (!utf8Decoder_.hasError())
            return {number_, text, {}};
        utf8Decoder_.resetState();
    } else if (isUtf8Text(bytes)) {
        mixed_ = true;
        return {number_, {}, QStringLiteral("この行は UTF-8 で、ﾌｧｲﾙの他の行は CP932 です。文字化けを防ぐため読みません"
                                            "(ﾌｧｲﾙの文字コードをどちらかにそろえてください)")};
    } else {
        converted_.clear();
        if (cp932_.append(bytes, converted_))
            return {number_, QString::fromUtf8(converted_), {}};
    }
    return {number_, {}, QStringLiteral("文字コード %1 として読めない文字を含んでいます").arg(encoding())};
}

// Japanese text in UTF-8 is written in characters of three bytes, which code
// page 932 would read as other characters without a complaint ("日本" as
// "譌･譛ｬ"). Two-byte characters are no sign: a half-width katakana and a
// long vowel mark in code page 932 ("ﾃｰ") are valid UTF-8 too.
bool StatementText::isUtf8Text(QByteArrayView bytes)
{
    if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return (uchar(c) & 0xF0) >= 0xE0; }))
        return false;
    const QString text = utf8Decoder_(bytes);
    if (utf8Decoder_.hasError()) {
        utf8Decoder_.resetState();
        return false;
    }
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x800; });
}
