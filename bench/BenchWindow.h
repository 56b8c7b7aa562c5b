#pragma once

#include <functional>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "Data.h"
#include "Dialogs.h"
#include "MavoU.h"
#include "NewLedger.h"

struct sqlite3;

// Answers every question with "はい" and shows nothing; an error box stops
// the benchmark, since its figures would mean nothing.
class YesDialogs : public Dialogs {
public:
    void information(const QString&) override {}
    Answer question(const QString&) override { return Answer::Yes; }
    bool confirm(const QString&) override { return true; }
    void error(const QString& text) override { qFatal("%s", qPrintable(text)); }
    std::unique_ptr<Progress> progress(const QString&) override { return std::make_unique<SilentProgress>(); }
};

// A new ledger in a folder of its own, filled by a script before the window
// opens it.
class BenchLedger {
public:
    BenchLedger();
    QString folder() const { return dir_.path(); }
    QString path() const { return dir_.filePath(QStringLiteral("SQDB.DB")); }
    // Runs fill on a connection of its own, inside one transaction.
    void fill(const std::function<void(sqlite3*)>& fill) const;

private:
    QTemporaryDir dir_;
};

// The real window on a ledger, after its first activation.
struct BenchWindow {
    explicit BenchWindow(const BenchLedger& ledger);

    YesDialogs dialogs;
    Tdm dm;
    std::unique_ptr<TmavoF> window;
};
