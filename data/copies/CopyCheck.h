#pragma once

#include <QString>

// Why the copy at the path cannot be put in, or nothing when it is sound: the
// engine's quick check finds it damaged, or it lacks the catalogue or a data
// table. Its own connection, read-only, gives the reason; nothing is written.
QString damageOf(const QString& copyPath);
