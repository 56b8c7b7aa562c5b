#pragma once

#include <QString>

// Creates SQDB.DB with the catalogue in the given folder. Never touches an
// existing file; returns the message for the user, empty on success.
QString createLedger(const QString& folder);
