#pragma once

#include <optional>

#include <QString>

// What one copy of the ledger holds, read from the copy itself so that the
// list of copies tells them apart by more than their names.
struct CopyContents {
    // Rows of the cash book (AKZGIO) and of the ledger (AKZDTY); none where
    // the copy or its table cannot be read.
    std::optional<qint64> cashBookRows;
    std::optional<qint64> ledgerRows;
    qint64 size = 0;
};

// Opens the copy read-only, so that looking never changes it; a file that is
// no ledger gives no counts rather than an error.
CopyContents readCopyContents(const QString& path);
