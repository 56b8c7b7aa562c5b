#pragma once

#include <memory>

#include "BenchLedger.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "MainWindow.h"
#include "Pairs.h"

// Answers every question with "はい" and shows nothing; an error box stops
// the benchmark, since its figures would mean nothing.
class YesDialogs : public Dialogs {
public:
    void information(const QString&) override {}
    Answer question(const QString&) override { return Answer::Yes; }
    bool confirm(const QString&) override { return true; }
    void error(const QString& text) override { qFatal("%s", qPrintable(text)); }
    std::unique_ptr<Progress> progress(const QString&) override { return std::make_unique<SilentProgress>(); }
    std::optional<int> chooseCopy(const QList<QStringList>&) override { return std::nullopt; }
    std::optional<QString> chooseFileToRead(const QString&) override { return std::nullopt; }
};

// The real window, headless, on the ledger in the folder, after its first
// activation; the folder is the current directory, as at a real start.
struct BenchWindow {
    explicit BenchWindow(const QString& folder);

    YesDialogs dialogs;
    Tdm dm;
    std::unique_ptr<TmavoF> window;
};

// A window on a generated ledger of its own.
struct LedgerWindow {
    LedgerWindow(int rows, Use use);

    TmavoF& w() { return *bench.window; }
    Tdm& dm() { return bench.dm; }

    BenchLedger ledger;
    BenchWindow bench;
};

LedgerWindow& keptWindow(const Case& c, Use use);
