/*
 * Sets up a ledger folder, the data module, scripted dialogs and the window as one unit, and lets
 * a test run SQL on the ledger before and after the window has connected. exec and column both go
 * through withDatabase, which picks the connection; start then shows the window and reports
 * whether it became active in time.
 */
#include "MainWindowFixture.h"

#include <sqlite3.h>

#include <QTest>

#include "DataFixture.h"

MainWindowFixture::MainWindowFixture(TestLedger::Start start)
    : ledger(start), window(std::make_unique<TmavoF>(dm, &dialogs))
{
}

namespace {

// A second connection would be locked out by the window's exclusive lock,
// so before start-up the fixture uses a short-lived one of its own.
template <typename Use>
void withDatabase(MainWindowFixture& f, Use use)
{
    if (f.dm.csq.isConnected()) {
        use(f.dm.csq.handle());
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open(f.ledger.databasePath().toUtf8().constData(), &db);
    use(db);
    sqlite3_close(db);
}

}

void MainWindowFixture::exec(const QString& sql)
{
    withDatabase(*this, [&](sqlite3* db) {
        try {
            fixture::execAll(db, sql);
        } catch (const std::exception& e) {
            // The running test is marked as failed, but exec returns normally, so the test's later
            // lines still run.
            QTest::qFail(e.what(), __FILE__, __LINE__);
        }
    });
}

QStringList MainWindowFixture::column(const QString& sql)
{
    QStringList values;
    withDatabase(*this, [&](sqlite3* db) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        // SQL that cannot be prepared leaves stmt null, so the result is an empty list, the same
        // as for a query without rows.
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            values << (text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
        }
        sqlite3_finalize(stmt);
    });
    return values;
}

bool MainWindowFixture::start()
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
}
