/*
 * Times changing one description in the middle row of the cash book, through the window's cursor
 * and as a plain UPDATE by rowid. Both sides draw their texts from nextDescription, each with its
 * own counter, so the writes carry the same values.
 */
#include <sqlite3.h>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "Plain.h"

namespace {

// Two descriptions in turn, so that every edit changes the row.
QString nextDescription(int& n)
{
    return n++ % 2 == 0 ? QStringLiteral("書籍 ｼﾝｶﾝ") : QStringLiteral("書籍 ｺﾐｯｸ");
}

// A description typed into the middle row of the cash book grid and posted,
// as leaving the row does.
void gridEdit(benchmark::State& state, const Case& c)
{
    Cursor& qgg = keptWindow(c, Use::Change).dm().qgg;
    // The cursor is placed once, before the timing; the loop then edits and posts that row.
    qgg.moveTo(qgg.recordCount() / 2);
    const int tyo = qgg.fieldIndex(QStringLiteral("TYO"));
    int n = 0;
    for (auto _ : state) {
        qgg.setFieldText(tyo, nextDescription(n));
        qgg.post();
    }
}

void plainUpdate(benchmark::State& state, const Case& c)
{
    sqlite3* db = keptPlain(c, Use::Change).db.handle();
    // Looked up once, outside the loop. With 1000 rows the offset is 500, which picks the 501st by
    // CNT.
    const qint64 rowid = integerOf(db, QStringLiteral("select rowid from AKZGIO order by CNT limit 1"
                                                      " offset (select count(*) / 2 from AKZGIO)"));
    int n = 0;
    for (auto _ : state) {
        // Prepared anew in each pass, so that the preparation is part of the measured cost.
        sqlite3_stmt* update = preparePlain(db, QStringLiteral("update AKZGIO set TYO = ?1 where rowid = ?2"));
        // Bound without a copy, so it has to live until the statement is finalized.
        const QByteArray text = nextDescription(n).toUtf8();
        sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, rowid);
        stepPlain(db, update);
        sqlite3_finalize(update);
    }
}

}

void registerGridEdit()
{
    registerPair({"gridEdit", "a description typed into a cash book row through the cursor and posted",
                  "one UPDATE of the description by rowid, prepared and run"},
                 gridEdit, plainUpdate);
}
