#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

#include "BankStatement.h"
#include "Progress.h"

namespace StatementReader {

// Files beyond this size are refused before they are read.
constexpr qint64 maximumFileSize = 100LL * 1024 * 1024;

// Reads the bytes of a statement file, reporting the bytes read through
// progress; throws StatementError when no line of it is a header the reader
// recognises or it is UTF-16, and WorkStopped when progress asks to stop.
// Today is the latest a row printed without its year may be, when the
// statement tells no year of its own.
BankStatement read(QByteArrayView bytes, Progress& progress, const QDate& today = QDate::currentDate());

// Reads the file at path: only a regular file of at most maximumFileSize
// bytes; throws StatementError naming the file and the reason otherwise.
BankStatement readFile(const QString& path, Progress& progress, const QDate& today = QDate::currentDate());

}
