/*
 * Times the CSV export and import of four ledger tables, each as a pair: the page's own uq5CSV
 * against a plain SQLite and iconv loop. One static list of table descriptions drives both sides,
 * and registerCsv makes an export pair and an import pair from each entry. The plain export
 * converts the rows into one buffer in memory and hands it to writeFile; the plain import takes
 * its file from the path that export writes to, decodes it whole and refills the table. A failure
 * in file access or conversion ends the run through qFatal.
 */
#include <cstdio>
#include <string>

#include <iconv.h>
#include <unistd.h>
#include <sqlite3.h>

#include <QFile>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "Cp932.h"
#include "CsvPage.h"
#include "Plain.h"

namespace {

// A table of the CSV page: its export kind (the import is the next one), its
// file, and the export's SELECT as the page builds it.
struct CsvTable {
    std::string name;
    // The Ledger entry exports with kind 1 and imports with 2, the CashBook entry with 7 and 8.
    int exportKind;
    QString file;
    QString table;
    // Must equal the table's real column count, because the import's INSERT names no columns and
    // gets this many question marks.
    int columns;
    QString select;
};

const std::vector<CsvTable>& csvTables()
{
    // Static because the registered lambdas keep references to the entries and run long after
    // registerCsv has returned.
    static const std::vector<CsvTable> tables{
        {"Ledger", 1, QStringLiteral("明細.CSV"), QStringLiteral("AKZDTY"), 8,
         QStringLiteral("select %1 from AKZDTY order by CNT").arg(ledgerColumns)},
        {"AccountList", 3, QStringLiteral("口座.CSV"), QStringLiteral("AKZLST"), 7,
         QStringLiteral("select KID, SD, SYU, KNAM, TNO, KZNO, BKO from AKZLST order by KID")},
        {"Summary", 5, QStringLiteral("残高.CSV"), QStringLiteral("LKSZ"), 7,
         QStringLiteral("select SD, KID, KNAM, TDT, ZG, TYO, SDT from LKSZ order by SD, KID")},
        {"CashBook", 7, QStringLiteral("現金.CSV"), QStringLiteral("AKZGIO"), 6,
         QStringLiteral("select %1 from AKZGIO order by cnt").arg(cashBookColumns)},
    };
    return tables;
}

// The button of the CSV page; its questions are answered "はい".
void csvPage(benchmark::State& state, const Case& c, int kind)
{
    CsvPage& page = *keptWindow(c, Use::Change).w().ts4;
    for (auto _ : state)
        page.uq5CSV(kind);
}

// Replaces the file as any careful program does: a temporary file beside
// it, synced, renamed over it.
void writeFile(const QString& path, const std::string& bytes)
{
    const QByteArray target = path.toUtf8();
    // Same directory as the target, so that the rename stays within one file system and replaces
    // the old file in one step.
    const QByteArray temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.constData(), "wb");
    // The order matters: fflush hands the stdio buffer to the kernel, fsync puts it on disk, and
    // only then does the rename expose the new content. The first step that fails skips the rest,
    // so the target keeps its old content.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0
        || ::fsync(::fileno(file)) != 0 || std::fclose(file) != 0
        || std::rename(temporary.constData(), target.constData()) != 0)
        qFatal("%s に書き込めません", qPrintable(path));
}

// Each line joined from the columns' texts and converted by iconv.
void exportPlain(sqlite3* db, const QString& select, const QString& path)
{
    // iconv_open takes the target encoding first.
    const iconv_t cp932 = iconv_open("CP932", "UTF-8");
    sqlite3_stmt* rows = preparePlain(db, select);
    const int columns = sqlite3_column_count(rows);
    std::string line;
    std::string bytes;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += ',';
            // SQL NULL comes back as a null pointer and leaves the field empty, its comma still
            // written: 1, NULL, x gives "1,,x". The text is fetched before the byte count, so that
            // the count is that of the UTF-8 form.
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, c)))
                line.append(text, size_t(sqlite3_column_bytes(rows, c)));
        }
        line += "\r\n";
        // No character takes more bytes in code page 932 than in UTF-8.
        const size_t before = bytes.size();
        // The buffer grows by the worst case before the output pointer is taken, since growing may
        // move it.
        bytes.resize(before + line.size());
        char* in = line.data();
        size_t inLeft = line.size();
        char* out = bytes.data() + before;
        size_t outLeft = line.size();
        if (iconv(cp932, &in, &inLeft, &out, &outLeft) == size_t(-1))
            qFatal("CP932 に変換できません: %s", line.c_str());
        // Trims what the conversion did not use: "明細" and its line end are 8 bytes in UTF-8 and 6
        // in code page 932, so outLeft is 2.
        bytes.resize(bytes.size() - outLeft);
    }
    sqlite3_finalize(rows);
    iconv_close(cp932);
    writeFile(path, bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s を読めません", qPrintable(path));
    return file.readAll();
}

// Binds the bytes from "from" up to but not including "to"; an empty range becomes NULL, which
// matches how the export writes NULL. SQLITE_STATIC makes SQLite use the bytes in place, so text
// must stay unchanged until the statement has been stepped.
void bindField(sqlite3_stmt* insert, int parameter, const QByteArray& text, qsizetype from, qsizetype to)
{
    if (to > from)
        sqlite3_bind_text(insert, parameter, text.constData() + from, int(to - from), SQLITE_STATIC);
    else
        sqlite3_bind_null(insert, parameter);
}

// The whole file decoded as the program decodes it, then one prepared INSERT
// per line, binding the fields as text, in one transaction.
void importPlain(sqlite3* db, const CsvTable& table, const QString& path)
{
    QByteArray text;
    if (!Cp932Decoder().append(readFile(path), text))
        qFatal("%s は CP932 ではありません", qPrintable(path));
    // Decoding is already done here, so a file that cannot be decoded stops the run before a row
    // is deleted. The delete shares the transaction with the inserts: until the commit, the old
    // rows can still come back.
    execPlain(db, "begin");
    execPlain(db, qPrintable(QStringLiteral("delete from ") + table.table));
    QStringList parameters;
    for (int c = 0; c < table.columns; ++c)
        parameters << QStringLiteral("?");
    sqlite3_stmt* insert =
        preparePlain(db, QStringLiteral("insert into %1 values (%2)").arg(table.table, parameters.join(u',')));
    for (qsizetype start = 0; start < text.size();) {
        // A last line without a newline ends at the end of the text; start then lands one past the
        // size and the loop stops.
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        // The test end > start keeps an empty line from looking at the byte before its own start.
        const qsizetype lineEnd = end > start && text[end - 1] == '\r' ? end - 1 : end;
        qsizetype from = start;
        // Binds all fields but the last. The comma search can run into a later line, hence the
        // clamp to lineEnd. With three columns, "a,b" gives a, b and NULL, because from stays at
        // lineEnd once the fields run out.
        for (int c = 1; c < table.columns; ++c) {
            const qsizetype comma = text.indexOf(',', from);
            const qsizetype to = comma < 0 || comma > lineEnd ? lineEnd : comma;
            bindField(insert, c, text, from, to);
            from = to < lineEnd ? to + 1 : lineEnd;
        }
        // The last column takes the rest of the line, further commas included.
        bindField(insert, table.columns, text, from, lineEnd);
        stepPlain(db, insert);
        // A stepped statement must be reset before it takes new bindings. Reset keeps the old
        // ones, but each line binds every parameter again.
        sqlite3_reset(insert);
        start = end + 1;
    }
    sqlite3_finalize(insert);
    execPlain(db, "commit");
}

}

void registerCsv()
{
    for (const CsvTable& table : csvTables()) {
        const std::string file = table.file.toStdString();
        registerPair({"csvExport" + table.name, "書出 on the CSV page for " + file,
                      "the rows read as text, joined into lines and converted to CP932 by iconv, written to a "
                      "temporary file, synced and renamed over the file",
                      1.5},
                     [&table](benchmark::State& state, const Case& c) { csvPage(state, c, table.exportKind); },
                     [&table](benchmark::State& state, const Case& c) {
                         PlainLedger& plain = keptPlain(c, Use::Change);
                         for (auto _ : state)
                             exportPlain(plain.db.handle(), table.select, plain.ledger.csvPath(table.file));
                     });
        registerPair({"csvImport" + table.name, "読込 on the CSV page for " + file + ", answered はい",
                      "the ledger copied in one backup step, the file decoded from CP932, then a prepared INSERT "
                      "per line in one transaction",
                      2},
                     [&table](benchmark::State& state, const Case& c) { csvPage(state, c, table.exportKind + 1); },
                     [&table](benchmark::State& state, const Case& c) {
                         PlainLedger& plain = keptPlain(c, Use::Change);
                         for (auto _ : state) {
                             // The backup copy is part of each timed pass, as the pair's
                             // description says.
                             plainCopy(plain);
                             importPlain(plain.db.handle(), table, plain.ledger.csvPath(table.file));
                         }
                     });
    }
}
