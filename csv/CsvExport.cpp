#include "CsvExport.h"

#include <QSaveFile>

#include "Cp932.h"
#include "CsvFormat.h"
#include "Error.h"
#include "Sqlite.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw MavoError(QStringLiteral("書出ﾌｧｲﾙ %1 に書き込めません(%2)").arg(path, file.errorString()));
}

}

ExportResult exportTable(Connection& db, const QString& select, const QString& path)
{
    ExportResult result;
    Statement statement(db.handle(), select);
    const int columns = statement.columnCount();
    QString text;
    while (statement.step()) {
        for (int c = 0; c < columns; ++c) {
            const Value value = statement.column(c);
            if (c > 0)
                text += u',';
            text += value.text;
            if (!CsvFormat::survives(value.text, c == columns - 1))
                ++result.unsafeValues;
        }
        text += QStringLiteral("\r\n");
        ++result.rows;
    }
    Cp932Encoder encoder;
    writeFile(path, encoder.encode(text));
    result.substitutedChars = encoder.substituted();
    return result;
}
