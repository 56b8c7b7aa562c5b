/*
 * Times reading and importing a generated bank statement through the statement page, beside a
 * plain parse and plain SQLite. The generators make CSV text, writeStatement puts it on disk in
 * CP932, and then either the page takes the path by its field and the Return key, or parsePlain,
 * lookUpPlain and insertPlain do the work step by step. The import bodies change their kept
 * ledgers, so each pass of their loops gets a statement with other amounts. The long pair also
 * measures heap use per byte of file.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "Cp932.h"
#include "HeapPeak.h"
#include "Plain.h"
#include "PageControl.h"
#include "PlainGrid.h"
#include "StatementPage.h"

namespace {

constexpr int statementLines = 10'000;

// Nine columns; parsePlain takes them by position: 0 is the date, 1 and 2 the description, 3 the
// payment, 4 the receipt.
const QString header = QStringLiteral("日付,摘要,摘要内容,支払い金額,預かり金額,差引残高,メモ,未資金化区分,入払区分");

// A bank's statement for the benchmarks' account: ten lines a day, payments
// and receipts by turns, its amounts set apart by run, so that no run's
// lines stand for rows an earlier run added.
QString statementText(int run)
{
    QString text = header + QStringLiteral("\r\n");
    qint64 balance = 0;
    const QDate first(2030, 1, 1);
    for (int i = 0; i < statementLines; ++i) {
        // The remainder is at most 96 and a run adds 100, so the ranges never meet: run 0 gives
        // 1000 to 1096, run 1 gives 1100 to 1196.
        const qint64 amount = 1000 + i % 97 + qint64(run) * 100;
        const bool payment = i % 3 != 0;
        // Every third line is a receipt, starting with the first, so the balance soon falls below
        // zero: 1000, -1, -1003 in run 0.
        balance += payment ? -amount : amount;
        text += QStringLiteral("\"%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"%6\",\"\",\"\",\"%7\"\r\n")
                    .arg(first.addDays(i / 10).toString(QStringLiteral("yyyy/M/d")),
                         payment ? QStringLiteral("カード") : QStringLiteral("振込"),
                         QStringLiteral("ｽｰﾊﾟｰ%1").arg(i % 50), payment ? QString::number(amount) : QString(),
                         payment ? QString() : QString::number(amount), QString::number(balance),
                         payment ? QStringLiteral("支払い") : QStringLiteral("預かり"));
    }
    return text;
}

// Years of an account in one file, in the same layout with the cells
// unquoted: short lines, as a long statement has them (about 36 bytes each),
// two thousand descriptions, a hundred lines a day.
QString longStatementText(int lines)
{
    QString text = header + QStringLiteral("\r\n");
    qint64 balance = 0;
    const QDate first(2031, 1, 1);
    for (int i = 0; i < lines; ++i) {
        const qint64 amount = 1000 + i % 97;
        const bool payment = i % 3 != 0;
        balance += payment ? -amount : amount;
        // The commas at the end bring the line to the header's nine cells. With a million lines, i
        // / 100 reaches 9,999, so the dates span 10,000 days.
        text += QStringLiteral("%1,%2,ｽｰﾊﾟｰ%3,%4,%5,%6,,,\r\n")
                    .arg(first.addDays(i / 100).toString(QStringLiteral("yyyy/M/d")),
                         payment ? QStringLiteral("カード") : QStringLiteral("振込"), QString::number(i % 2000),
                         payment ? QString::number(amount) : QString(), payment ? QString() : QString::number(amount),
                         QString::number(balance));
    }
    return text;
}

QString writeStatement(const QString& folder, const QString& text, const QString& name = QStringLiteral("statement.csv"))
{
    const QString path = folder + u'/' + name;
    QByteArray bytes;
    Cp932Encoder().append(text, bytes);
    QFile file(path);
    // A short write counts as a failure too. WriteOnly empties an existing file, so statements of
    // the same name replace one another.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("%s に書き込めません", qPrintable(path));
    return path;
}

// The page shown with the account chosen, once the lookup's index is in
// place.
StatementPage& readyPage(const Case& c)
{
    LedgerWindow& window = keptWindow(c, Use::Change);
    TmavoF& w = window.w();
    StatementPage& page = *w.ts6;
    // Visibility marks the setup as done: only the first call on a window shows it, enters the
    // account and reads the run 0 statement, all before the caller's timed loop starts.
    if (!w.isVisible()) {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qFatal("the window was never shown");
        w.pc->setCurrentWidget(&page);
        page.m01idE->setText(QString::number(benchAccount));
        page.m04flE->setText(writeStatement(window.ledger.folder(), statementText(0)));
        QTest::keyClick(page.m04flE, Qt::Key_Return);
    }
    return page;
}

void readOnPage(StatementPage& page, const QString& path, int lines = statementLines)
{
    page.m04flE->setText(path);
    QTest::keyClick(page.m04flE, Qt::Key_Return);
    // The model must hold one row per statement line, without the header. The check ends the
    // program, so a read that failed is not reported as a fast one.
    if (page.dg6->model()->rowCount() != lines)
        qFatal("the statement was not read");
}

void previewOnPage(benchmark::State& state, const Case& c)
{
    StatementPage& page = readyPage(c);
    const QString path = writeStatement(keptWindow(c, Use::Change).ledger.folder(), statementText(1));
    for (auto _ : state)
        readOnPage(page, path);
}

void importOnPage(benchmark::State& state, const Case& c)
{
    StatementPage& page = readyPage(c);
    const QString folder = keptWindow(c, Use::Change).ledger.folder();
    int run = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // run is raised before use, so the first pass imports run 2, with amounts from 1200 to
        // 1296; runs 0 and 1 belong to the setup and the preview. Writing the file is not timed.
        const QString path = writeStatement(folder, statementText(++run));
        state.ResumeTiming();
        readOnPage(page, path);
        page.m06inB->click();
    }
}

// The statement's lines as a plain parse leaves them.
struct PlainLine {
    QString date;
    // 0 stands for an empty amount cell; the lookup and the insert both count on it.
    qint64 payment;
    qint64 receipt;
    QString description;
};

// Works on a copy, since remove edits in place. "1,234" gives 1234, and an empty cell gives 0, as
// toLongLong does for text it can't read.
qint64 amountOf(const QString& cell)
{
    QString digits = cell;
    return digits.remove(u',').toLongLong();
}

// Decoded from CP932 in one go, each line split at the commas outside
// quotes, the date and the amounts read.
std::vector<PlainLine> parsePlain(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s を読めません", qPrintable(path));
    QByteArray utf8;
    Cp932Decoder().append(file.readAll(), utf8);
    const QStringList lines = QString::fromUtf8(utf8).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::vector<PlainLine> parsed;
    parsed.reserve(size_t(lines.size()));
    for (qsizetype n = 1; n < lines.size(); ++n) {
        QStringList cells;
        QString cell;
        bool quoted = false;
        for (const QChar ch : lines[n]) {
            // A quote flips the state and is itself dropped, so 1,234 between quotes stays one
            // cell, while the comma in a bare a,b splits it in two.
            if (ch == u'"')
                quoted = !quoted;
            else if (ch == u',' && !quoted)
                cells << std::exchange(cell, QString());
            else
                cell += ch;
        }
        cells << cell;
        const QDate date = QDate::fromString(cells[0], QStringLiteral("yyyy/M/d"));
        // The date is padded, 2030/1/5 becoming 2030/01/05, because the lookup compares DT as
        // text. cells[4] must exist, so a line needs at least five cells.
        parsed.push_back({date.toString(QStringLiteral("yyyy/MM/dd")), amountOf(cells[3]), amountOf(cells[4]),
                          cells[1] + u' ' + cells[2]});
    }
    return parsed;
}

// What checking a statement asks of the account: its rows read once (for its
// last balance and the categories its descriptions were given), then one
// indexed query per line for a stored row with the same date and amounts.
void lookUpPlain(sqlite3* db, const std::vector<PlainLine>& lines)
{
    readAsText(db, QStringLiteral("select rowid, CNT, TYO, KB, HG, UG, ZG from AKZDTY where KID = %1").arg(benchAccount));
    // NULL and '' both count as 0 here, the value a PlainLine has for an empty cell: a receipt of
    // 1000 matches a row whose HG is NULL and UG is 1000. KID and DT are compared bare so that the
    // index on them can serve.
    sqlite3_stmt* lookup = preparePlain(db, QStringLiteral(
        "select rowid, CNT, ZG from AKZDTY where KID = ?1 and DT = ?2 and ifnull(nullif(HG, ''), 0) = ?3 "
        "and ifnull(nullif(UG, ''), 0) = ?4 order by CNT, rowid"));
    for (const PlainLine& line : lines) {
        const QByteArray date = line.date.toUtf8();
        sqlite3_bind_int64(lookup, 1, benchAccount);
        sqlite3_bind_text(lookup, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(lookup, 3, line.payment);
        sqlite3_bind_int64(lookup, 4, line.receipt);
        while (sqlite3_step(lookup) == SQLITE_ROW) {
        }
        // Without the reset, SQLite would refuse the bindings of the next line.
        sqlite3_reset(lookup);
    }
    sqlite3_finalize(lookup);
}

void insertPlain(sqlite3* db, const std::vector<PlainLine>& lines)
{
    // One transaction spares a commit per line, and CNT goes on from the highest number stored.
    execPlain(db, "begin");
    qint64 count = integerOf(db, QStringLiteral("select max(CNT) from AKZDTY"));
    sqlite3_stmt* insert = preparePlain(db, QStringLiteral("insert into AKZDTY (CNT, KID, DT, KB, HG, UG, ZG, TYO) "
                                                           "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    qint64 balance = 0;
    for (const PlainLine& line : lines) {
        // Begins at 0 and follows the lines, which gives the same running balance the generated
        // statement shows.
        balance += line.receipt - line.payment;
        const QByteArray date = line.date.toUtf8();
        const QByteArray description = line.description.toUtf8();
        sqlite3_bind_int64(insert, 1, ++count);
        sqlite3_bind_int64(insert, 2, benchAccount);
        sqlite3_bind_text(insert, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 4, line.payment ? 11 : 1);
        // A zero amount is stored as NULL, which the lookup's ifnull turns back into 0.
        line.payment ? sqlite3_bind_int64(insert, 5, line.payment) : sqlite3_bind_null(insert, 5);
        line.receipt ? sqlite3_bind_int64(insert, 6, line.receipt) : sqlite3_bind_null(insert, 6);
        sqlite3_bind_int64(insert, 7, balance);
        sqlite3_bind_text(insert, 8, description.constData(), int(description.size()), SQLITE_TRANSIENT);
        stepPlain(db, insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    execPlain(db, "commit");
}

PlainLedger& indexedPlain(const Case& c)
{
    PlainLedger& plain = keptPlain(c, Use::Change);
    // Made before the timed loops; "if not exists" lets later calls on the same kept ledger pass
    // through.
    execPlain(plain.db.handle(), "create index if not exists AKZDTY_KID_DT on AKZDTY (KID, DT)");
    return plain;
}

void previewPlain(benchmark::State& state, const Case& c)
{
    PlainLedger& plain = indexedPlain(c);
    const QString path = writeStatement(plain.ledger.folder(), statementText(1));
    for (auto _ : state)
        lookUpPlain(plain.db.handle(), parsePlain(path));
}

void importPlain(benchmark::State& state, const Case& c)
{
    PlainLedger& plain = indexedPlain(c);
    int run = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = writeStatement(plain.ledger.folder(), statementText(++run));
        state.ResumeTiming();
        const std::vector<PlainLine> lines = parsePlain(path);
        lookUpPlain(plain.db.handle(), lines);
        // The copy is taken before the first insert, so it holds the ledger as it was ahead of
        // this import.
        plainCopy(plain);
        insertPlain(plain.db.handle(), lines);
    }
}

// The heap a long statement takes while it is read and checked and once it
// is shown, per byte of its file, beside the time.
struct HeapUse {
    double before = 0;
    double peak = 0;
    double held = 0;

    void report(benchmark::State& state, qint64 fileBytes) const
    {
        state.counters["fileMB"] = double(fileBytes) / 1e6;
        // Growth over the level before the read, per byte: a 36 MB file whose peak lies 90 MB
        // above the start gives 2.5.
        state.counters["peakPerFileByte"] = (peak - before) / double(fileBytes);
        state.counters["heldPerFileByte"] = (held - before) / double(fileBytes);
    }
};

// The ledger of the smallest size: the statement, not the ledger, is what is
// large here.
const Case longCase{ledgerSizes[0], "statementLong"};
const Case longPlainCase{ledgerSizes[0], "statementLongPlain"};

void longOnPage(benchmark::State& state)
{
    releaseKept();
    StatementPage& page = readyPage(longCase);
    const int lines = int(state.range(0));
    const QString path = writeStatement(keptWindow(longCase, Use::Change).ledger.folder(), longStatementText(lines),
                                        QStringLiteral("long.csv"));
    HeapUse heap;
    for (auto _ : state) {
        heap.before = heapInUse();
        HeapPeak watch;
        readOnPage(page, path, lines);
        heap.peak = watch.stop();
        heap.held = heapInUse();
    }
    heap.report(state, QFileInfo(path).size());
}

void longPlain(benchmark::State& state)
{
    releaseKept();
    PlainLedger& plain = indexedPlain(longPlainCase);
    const QString path = writeStatement(plain.ledger.folder(), longStatementText(int(state.range(0))),
                                        QStringLiteral("long.csv"));
    HeapUse heap;
    for (auto _ : state) {
        heap.before = heapInUse();
        HeapPeak watch;
        const std::vector<PlainLine> lines = parsePlain(path);
        lookUpPlain(plain.db.handle(), lines);
        heap.peak = watch.stop();
        // lines is still alive here, so the held figure counts the parsed statement.
        heap.held = heapInUse();
    }
    heap.report(state, QFileInfo(path).size());
}

}

void registerStatements()
{
    registerPair({"statementPreview", "a 10,000-line bank statement read on the 明細取込 page and its preview shown",
                  "the file decoded from CP932, split into cells and read into dates and amounts, the account's "
                  "rows read once, and one indexed query per line for a stored row with the same date and amounts",
                  1.5, 1'000'000},
                 previewOnPage, previewPlain);
    registerPair({"statementImport", "the same statement read, checked and added with 取込, answered はい",
                  "the same parse and lookups, the ledger copied in one backup step, then a prepared INSERT per "
                  "line in one transaction",
                  2, 1'000'000},
                 importOnPage, importPlain);
    using Body = void (*)(benchmark::State&);
    // These bodies take no Case and are registered directly. Arg hands the line count to
    // state.range(0), and the single iteration makes the heap figures those of one read.
    const std::pair<const char*, Body> longSides[] = {{"statementLong/mavo", longOnPage}, {"statementLong/base", longPlain}};
    for (const auto& [name, body] : longSides) {
        benchmark::RegisterBenchmark(name, body)
            ->Arg(1'000'000)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}
