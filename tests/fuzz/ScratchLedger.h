#pragma once

#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "Builder.h"
#include "DataModule.h"

// A value as any program may have stored it, in any of SQLite's types.
struct StoredValue {
    enum class Type { Null, Integer, Real, Text, Blob };
    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;  // text (not necessarily valid UTF-8) or blob

    static StoredValue text(const QString& text) { return {Type::Text, 0, 0, text.toUtf8()}; }
    static StoredValue whole(qint64 value) { return {Type::Integer, value, 0, {}}; }

    void bind(sqlite3_stmt* stmt, int parameter) const;
    // Any value: NULL, numbers at and past every limit, texts valid and not,
    // blobs, and now and then a text of up to 100,000 bytes.
    static StoredValue consume(FuzzedDataProvider& in);
};

// One structure row of the scratch table, each field stored as given.
struct StructureRow {
    QString name;
    StoredValue type;
    StoredValue length;
    StoredValue width;
};

// The data module and the statement builder on a database in memory whose
// catalogue describes one table, "FZT"; its structure rows are the fuzzer's.
class ScratchLedger {
public:
    ScratchLedger();

    static QString table() { return QStringLiteral("FZT"); }
    sqlite3* db() const { return dm.csq.handle(); }

    // Replaces the structure rows and drops the table they describe.
    void setStructure(const std::vector<StructureRow>& rows);

    Tdm dm;
    Builder b;
    QStringList informed;  // the information boxes the builder asked for
};
