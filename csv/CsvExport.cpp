#include "CsvExport.h"

#include <QFile>

#include "Cp932.h"
#include "CsvFormat.h"
#include "Error.h"
#include "Sqlite.h"

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw MavoError(QStringLiteral("書出ﾌｧｲﾙ %1 に書き込めません(%2)").arg(path, file.errorString()));
}

}

ExportResult exportTable(Connection& db, const QString& select, const QString& path)
{
    ExportResult result;
    Statement statement(db.handle(), select);
    const int columns = statement.columnCount();
    Cp932Encoder encoder;
    QByteArray bytes;
    QString line;
    while (statement.step()) {
        line.resize(0);
        for (int c = 0; c < columns; ++c) {
            const Value value = statement.column(c);
            if (c > 0)
                line += u',';
            line += value.text;
            if (!CsvFormat::survives(value.text, c == columns - 1))
                ++result.unsafeValues;
        }
        line += QStringLiteral("\r\n");
        encoder.append(line, bytes);
        ++result.rows;
    }
    writeFile(path, bytes);
    result.substitutedChars = encoder.substituted();
    return result;
}
