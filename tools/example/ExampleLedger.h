#pragma once

#include <QString>

#include "LedgerGenerator.h"

// The example ledger a newcomer opens: six accounts in three groups and a
// year of rows.
LedgerShape exampleShape();
// The date its balance summary is built for: the year's last day.
QString exampleSummaryDate();

// A new ledger in folder, filled by the generator, with its balance summary
// built by the program's own window, headless. Never touches an existing
// ledger. Needs a QApplication. Returns the message for the user, empty on
// success.
QString makeExampleLedger(const QString& folder);
