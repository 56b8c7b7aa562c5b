#include "CsvText.h"

#include "Cp932.h"
#include "CsvFormat.h"

CsvText::CsvText(QByteArrayView file)
{
    utf8_.reserve(file.size() + file.size() / 2);
    CsvFormat::LineReader reader(file);
    Cp932Decoder decoder;
    QByteArrayView line;
    for (int number = 1; reader.next(line); ++number) {
        const qsizetype start = utf8_.size();
        // A NUL byte comes only from a damaged or foreign file. Stored inside
        // a value, it would keep that row from ever being registered again
        // once taken into the entry fields.
        if (line.contains('\0'))
            leftOut_.push_back({number, QStringLiteral("値 0 のﾊﾞｲﾄ(NUL)があります")});
        else if (decoder.append(line, utf8_))
            lines_.push_back({number, start, utf8_.size() - start});
        else
            leftOut_.push_back({number, QStringLiteral("ｺｰﾄﾞﾍﾟｰｼﾞ932で読めないﾊﾞｲﾄがあります")});
    }
}
