#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary folder made the current directory for the life of the object,
// optionally holding a new ledger with the shipped catalogue.
class TestLedger {
public:
    enum class Start { WithCatalogue, Empty };

    explicit TestLedger(Start start = Start::WithCatalogue);
    ~TestLedger();

    QString path() const { return dir_.path(); }
    QString databasePath() const;

private:
    QTemporaryDir dir_;
    QString previous_;
};
