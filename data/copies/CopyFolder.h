#pragma once

#include <vector>

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

class Connection;

namespace Copies {
Q_NAMESPACE
// What a copy of the ledger was made before; each names its copies' files.
// Known to the meta-object system, so that every reason can be gone through.
enum class Reason { CsvImport, Recalculation, SummaryBuild, Start, Undo, DateOrder, StatementImport };
Q_ENUM_NS(Reason)
}
using CopyReason = Copies::Reason;

// One copy of the ledger in the folder, as its file name tells it; made is
// never later than the file itself.
struct LedgerCopy {
    QString path;
    QDateTime made;
    QString operation;
    // Orders copies whose names tell the same second.
    QDateTime modified;
};

// The folder バックアップ beside the open ledger, and the copies in it by
// their names: SQDB-, the moment, the operation. It names new copies, lists
// them and lets go of those retention does not keep; it copies nothing.
class CopyFolder {
public:
    explicit CopyFolder(const Connection& ledger);

    // Beside the file the ledger's connection holds, wherever that file was
    // moved since it was opened.
    QString path() const;
    // Newest first. A link is no copy: one to the open ledger would be read
    // as the ledger itself.
    std::vector<LedgerCopy> copies() const;
    bool holdsCopyMadeOn(CopyReason reason, QDate day) const;
    // The name for a copy made now, before the given operation.
    QString newCopyPath(CopyReason reason) const;
    // The suffix of a copy's file until it is complete.
    static QString partSuffix();

    // Removes the copies retention does not keep, counting only Mavo's own,
    // and what a copy cut short by a kill left behind: every part file but
    // the one of the copy being made.
    void keepNewest(const QString& partInMaking);

private:
    QString ledgerPath() const;
    QString ledgerFile() const;

    const Connection& ledger_;
};
