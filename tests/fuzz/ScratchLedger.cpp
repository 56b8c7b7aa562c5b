/*
 * Keeps a small catalogue in memory whose structure rows can hold odd values. The constructor
 * creates the catalogue tables once, and setStructure then swaps the rows for each fuzz input.
 * StoredValue::consume picks a value together with its SQLite type, and bind hands it to a
 * statement as that type.
 */
#include "ScratchLedger.h"

#include <limits>

#include "DataFixture.h"
#include "FuzzCheck.h"
#include "FuzzText.h"

void StoredValue::bind(sqlite3_stmt* stmt, int parameter) const
{
    switch (type) {
    case Type::Null: sqlite3_bind_null(stmt, parameter); return;
    case Type::Integer: sqlite3_bind_int64(stmt, parameter, integer); return;
    case Type::Real: sqlite3_bind_double(stmt, parameter, real); return;
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the value may be gone before the
    // statement runs.
    case Type::Text: sqlite3_bind_text(stmt, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT); return;
    case Type::Blob: sqlite3_bind_blob(stmt, parameter, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT); return;
    }
}

StoredValue StoredValue::consume(FuzzedDataProvider& in)
{
    constexpr double reals[] = {0.5, -0.0, 1e300, -1e300, 9.2233720368547758e18, 2147483648.0, 3.0,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
    constexpr qint64 wholes[] = {0, -1, 2147483647, 2147483648, -2147483648, -2147483649,
                                 std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    const int kind = in.ConsumeIntegralInRange(0, 63);
    if (kind == 63) {
        // Seldom, since every copy of it costs: a text of up to 100,000 bytes.
        const QByteArray unit = fuzztext::consumeBytes(in);
        const QByteArray text = unit.isEmpty() ? QByteArray("x") : unit;
        // The unit has 1 to 256 bytes, so the division is never by zero and leaves at least 1000 /
        // 256 = 3 copies. The total never passes the length drawn: 1000 with a 7-byte unit gives
        // 142 copies, 994 bytes.
        return {Type::Text, 0, 0, text.repeated(in.ConsumeIntegralInRange(1000, 100000) / text.size())};
    }
    // Kinds 0 to 62 are 63 values, so each of the nine cases gets exactly seven of them.
    switch (kind % 9) {
    case 0: return {};
    case 1: return whole(in.ConsumeIntegralInRange(-100, 100000));
    case 2: return whole(in.ConsumeIntegral<qint64>());
    case 3: return whole(in.PickValueInArray(wholes));
    case 4: return {Type::Real, 0, in.PickValueInArray(reals), {}};
    case 5: return {Type::Real, 0, in.ConsumeFloatingPoint<double>(), {}};
    case 6: return text(fuzztext::consumeText(in));
    case 7: return {Type::Text, 0, 0, fuzztext::consumeBytes(in)};
    default: return {Type::Blob, 0, 0, fuzztext::consumeBytes(in)};
    }
}

// Members are built in the order of their declaration, so dm must stay declared before b, which
// takes its sources from it. The callback holds this, so the object must not move while b can call
// it.
ScratchLedger::ScratchLedger() : b(dm.builderSources(), [this](const QString& text) { informed << text; })
{
    dm.csq.open(QStringLiteral(":memory:"));
    fixture::execAll(db(), QStringLiteral(R"(
create table AAATBN (CNT Integer, BID Integer, TBID Integer, SKB nchar(4), TNAM nchar(14), TYO nchar(40));
create table AAATST (CNT Integer, BID Integer, TBID Integer, CID Integer, CNAM nchar(14), KT nchar(10),
                     LN Integer, DPW Integer);
insert into AAATBN values (1, 1, 7, 'FZ', 'FZT', 'fuzz');
)"));
    b.stdb = QStringLiteral("csq");
}

void ScratchLedger::setStructure(const std::vector<StructureRow>& rows)
{
    // The table built from the previous rows has to go as well, or the next create would meet an
    // existing FZT.
    fixture::execAll(db(), QStringLiteral("delete from AAATST; drop table if exists FZT;"));
    sqlite3_stmt* insert = nullptr;
    // ?1 fills both CNT and CID, and the fixed 7 is the TBID that the AAATBN row gives to FZT.
    sqlite3_prepare_v2(db(), "insert into AAATST values (?1, 1, 7, ?1, ?2, ?3, ?4, ?5)", -1, &insert, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QByteArray name = rows[i].name.toUtf8();
        sqlite3_bind_int(insert, 1, int(i) + 1);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        // Column affinity still applies on storing: the text "12" becomes the integer 12 in LN,
        // and a number becomes text in KT. An expectation must therefore be worked out from the
        // stored row.
        rows[i].type.bind(insert, 3);
        rows[i].length.bind(insert, 4);
        rows[i].width.bind(insert, 5);
        fuzzcheck::require(sqlite3_step(insert) == SQLITE_DONE, QStringLiteral("structure row not stored"));
        // A stepped statement must be reset before it takes new bindings for the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The program never changes a catalogue while it runs; this one does.
    b.forgetCatalogue();
}
