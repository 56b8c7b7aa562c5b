#pragma once

#include <cstdio>
#include <cstdlib>

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

// The checks of the fuzz targets. A broken property aborts, which libFuzzer
// reports as a crash and keeps the input that led to it.
namespace fuzzcheck {

inline void require(bool holds, const QString& what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", what.toUtf8().constData());
    std::abort();
}

// How the engine reads a text: -1 when its first statement does not even
// prepare (then nothing can run), otherwise how many statements it holds.
inline int statementCount(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const char* text = utf8.constData();
    const char* end = text + utf8.size();
    int count = 0;
    while (text < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, text, int(end - text), &stmt, &tail);
        const bool found = stmt != nullptr;
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            return count == 0 ? -1 : count + 1;
        if (found)
            ++count;
        if (tail == text)
            break;
        text = tail;
    }
    return count;
}

}
