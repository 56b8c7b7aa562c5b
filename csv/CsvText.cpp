#include "CsvText.h"

#include "Cp932.h"
#include "CsvFormat.h"

CsvText::CsvText(QByteArray file)
{
    text_.reserve(file.size());
    const CsvFormat::Lines lines(std::move(file));
    lines_.reserve(size_t(lines.count()));
    Cp932Decoder decoder;
    for (int i = 0; i < lines.count(); ++i) {
        const qsizetype start = text_.size();
        if (decoder.append(lines[i], text_))
            lines_.push_back({i + 1, start, text_.size() - start});
        else
            leftOut_.push_back({i + 1, QStringLiteral("ｺｰﾄﾞﾍﾟｰｼﾞ932で読めないﾊﾞｲﾄがあります")});
    }
}
