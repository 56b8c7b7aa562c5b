#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

class Backups;

// The first start of a day copies the ledger a few hundred pages at a time,
// each step when the window has no event waiting, so that the start itself is
// not slowed and typing never waits for the copy.
class StartCopy : public QObject {
public:
    using Report = std::function<void(const QString&)>;

    // A copy that fails is reported, not shown in a box: nobody asked for it.
    StartCopy(Backups& backups, Report report, QObject* parent);
    ~StartCopy() override;

    // Starts the copy when none was made at a start today.
    void begin();

private:
    void step();

    Backups& backups_;
    Report report_;
    QTimer timer_;
};
