/*
 * Drives the copy from a zero-interval timer: begin starts it, and each timeout asks for one more
 * batch of pages until the backups answer false or throw.
 */
#include "StartCopy.h"

#include "Backup.h"
#include "Error.h"

namespace {

constexpr int pagesPerStep = 256;

}

StartCopy::StartCopy(Backups& backups, Report report, QObject* parent)
    : QObject(parent), backups_(backups), report_(std::move(report))
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &StartCopy::step);
}

// Whoever closes the ledger after the window has gone can.
StartCopy::~StartCopy()
{
    backups_.dropStartCopy();
}

void StartCopy::begin()
{
    try {
        if (!backups_.startCopyDue())
            return;
        backups_.beginStartCopy();
        timer_.start();
    } catch (const MavoError& e) {
        report_(e.message());
    }
}

void StartCopy::step()
{
    try {
        if (!backups_.stepStartCopy(pagesPerStep))
            timer_.stop();
    } catch (const MavoError& e) {
        // Stopped before the report, or the next timeout would step the failed copy again.
        timer_.stop();
        report_(e.message());
    }
}
