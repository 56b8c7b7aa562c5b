#include "StatementText.h"

#include <QByteArray>
#include <QStringDecoder>

#include "Cp932.h"

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Splits the bytes at CR LF, LF and lone CR. Neither code page 932 nor UTF-8
// uses those bytes inside a character, so the split is safe before decoding.
class LineSplitter {
public:
    explicit LineSplitter(QByteArrayView bytes) : rest_(bytes) {}

    bool next(QByteArrayView& line)
    {
        if (done_)
            return false;
        qsizetype end = 0;
        while (end < rest_.size() && rest_[end] != '\n' && rest_[end] != '\r')
            ++end;
        line = rest_.first(end);
        if (end == rest_.size()) {
            done_ = true;
            return true;
        }
        const bool crLf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
        rest_ = rest_.sliced(end + (crLf ? 2 : 1));
        return true;
    }

private:
    QByteArrayView rest_;
    bool done_ = false;
};

// One decoder for the whole file: opening an iconv converter per line
// would cost more than the reading itself.
class LineDecoder {
public:
    explicit LineDecoder(bool utf8) : utf8_(utf8) {}

    QString encoding() const { return utf8_ ? QStringLiteral("UTF-8") : QStringLiteral("CP932"); }

    TextLine decode(int number, QByteArrayView bytes)
    {
        if (bytes.contains('\0'))
            return {number, {}, QStringLiteral("NUL 文字を含む行は読めません")};
        if (utf8_) {
            QString text = utf8Decoder_(bytes);
            if (!utf8Decoder_.hasError())
                return {number, text, {}};
            utf8Decoder_.resetState();
        } else {
            converted_.clear();
            if (cp932_.append(bytes, converted_))
                return {number, QString::fromUtf8(converted_), {}};
        }
        return {number, {}, QStringLiteral("文字コード %1 として読めない文字を含んでいます").arg(encoding())};
    }

private:
    bool utf8_;
    QStringDecoder utf8Decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    Cp932Decoder cp932_;
    QByteArray converted_;
};

}

StatementText decodeStatement(QByteArrayView bytes)
{
    const bool bom = bytes.startsWith(utf8Bom);
    if (bom)
        bytes = bytes.sliced(utf8Bom.size());
    LineDecoder decoder(bom || isValidUtf8(bytes));
    StatementText text{decoder.encoding(), {}};
    LineSplitter splitter(bytes);
    QByteArrayView line;
    for (int number = 1; splitter.next(line); ++number) {
        if (!line.trimmed().isEmpty())
            text.lines.push_back(decoder.decode(number, line));
    }
    return text;
}
