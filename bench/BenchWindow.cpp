/*
 * Opens the main window on a ledger folder, made current before the window is built, and lets
 * repeated calls of one benchmark share it.
 */
#include "BenchWindow.h"

#include <QDir>

BenchWindow::BenchWindow(const QString& folder)
{
    QDir::setCurrent(folder);
    window = std::make_unique<TmavoF>(dm, &dialogs);
    window->FormActivate();
}

LedgerWindow::LedgerWindow(int rows, Use use) : ledger(rows, use), bench(ledger.folder()) {}

LedgerWindow& keptWindow(const Case& c, Use use)
{
    return kept<LedgerWindow>(c, c.rows, use);
}
