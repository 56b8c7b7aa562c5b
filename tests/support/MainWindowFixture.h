#pragma once

#include <memory>

#include "DataModule.h"
#include "MainWindow.h"
#include "ScriptedDialogs.h"
#include "TestLedger.h"

// A fresh ledger, the real window on it with scripted boxes, shown and
// activated so that the start-up has run.
struct MainWindowFixture {
    explicit MainWindowFixture(TestLedger::Start start = TestLedger::Start::WithCatalogue);

    // Runs SQL on the ledger's own connection, e.g. to prepare rows before
    // the window is shown or to read what was stored.
    void exec(const QString& sql);
    QStringList column(const QString& sql);

    // Shows the window and waits for its first activation.
    bool start();

    TestLedger ledger;
    Tdm dm;
    ScriptedDialogs dialogs;
    std::unique_ptr<TmavoF> window;
};
