#pragma once

#include <QString>

#include "Error.h"

struct sqlite3;

// Why a copy could not be made or read, in words a user can act on.

// The system's reason for an errno value.
QString systemReason(int error);
// The reason for the engine's last failure on a connection (none when it
// could not even be opened): the system's where it gave one.
QString engineReason(sqlite3* db, int code);
// The copy at the path could not be made, for the reason given.
MavoError copyFailed(const QString& path, const QString& reason);
