#pragma once

#include <limits>

#include <QByteArray>
#include <QString>

// A CSV file on disk. Only a regular file is read or replaced as one: a FIFO
// in its place would hold the window in open() until another program wrote
// to it, and a folder, a device or a socket holds no table. Errors name the
// file and the system's reason.

// Throws when something other than a regular file is at path; nothing there
// is fine (the caller reports a missing file in its own words).
void checkCsvFileToRead(const QString& path);
// A file of more than maximumSize bytes is refused before it is read.
QByteArray readCsvFile(const QString& path, qint64 maximumSize = std::numeric_limits<qint64>::max());

// Replaces the file as a whole: the bytes go to a temporary file beside it,
// which is synced and then renamed over it, and the folder is synced so that
// the rename stays. On any failure the previous file stays as it was and the
// temporary file is removed.
void writeCsvFile(const QString& path, const QByteArray& bytes);
