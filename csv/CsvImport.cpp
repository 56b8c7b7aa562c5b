#include "CsvImport.h"

#include <algorithm>

#include <QFile>

#include "Error.h"
#include "Sqlite.h"
#include "Structure.h"

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw MavoError(QStringLiteral("読込ﾌｧｲﾙ %1 を読めません(%2)").arg(path, file.errorString()));
    return bytes;
}

QString insertText(const TableStructure& table)
{
    QStringList names;
    QStringList parameters;
    for (const ColumnStructure& column : table.columns) {
        names << column.name;
        parameters << QStringLiteral("?");
    }
    return QStringLiteral("insert into %1 ( %2 ) values ( %3 )")
        .arg(table.table, names.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", ")));
}

ImportResult store(Connection& db, const TableStructure& table, const CsvRows& file)
{
    ImportResult result;
    result.leftOut = file.leftOut;
    Transaction transaction(db);
    db.exec(QStringLiteral("delete from ") + table.table);
    Statement insert(db.handle(), insertText(table));
    for (const CsvRow& row : file.rows) {
        for (size_t c = 0; c < row.values.size(); ++c)
            insert.bind(int(c) + 1, row.values[c]);
        try {
            insert.step();
            ++result.stored;
        } catch (const EngineError& e) {
            if (!e.rowRefused())
                throw;
            result.leftOut.push_back(
                {row.line, QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽが受け付けません(%1)").arg(e.message())});
        }
        insert.reset();
    }
    transaction.commit();
    std::stable_sort(result.leftOut.begin(), result.leftOut.end(),
                     [](const LeftOutLine& a, const LeftOutLine& b) { return a.line < b.line; });
    return result;
}

}

ImportResult importTable(Connection& db, const TableStructure& table, const QString& path)
{
    const CsvRows rows = readRows(readFile(path), table);
    try {
        return store(db, table, rows);
    } catch (const MavoError& e) {
        throw MavoError(
            QStringLiteral("%1 を読み込めませんでした。表は元のままです(%2)").arg(path, e.message()));
    }
}
