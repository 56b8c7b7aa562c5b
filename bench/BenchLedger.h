#pragma once

#include <optional>

#include <QString>
#include <QTemporaryDir>

// A benchmark that only reads its ledger works on the run's generated one
// itself; one that changes it works on a copy of its own.
enum class Use { Read, Change };

// The ledger pages' account in every benchmark: the first by KID, which the
// ledger page shows after start-up.
inline constexpr int benchAccount = 1;

// The as-of date of every balance summary, halfway through the ledger's years.
QString asOfDate();

// A generated ledger: as many cash book rows as ledger rows, the ledger rows
// spread over fifty accounts in five groups and ten years of rising dates,
// its balance summary built and each table exported to 口座/CSV, as the CSV
// page writes it. Each size is generated once a run, the first time a
// benchmark asks for it.
class BenchLedger {
public:
    BenchLedger(int rows, Use use);

    const QString& folder() const { return folder_; }
    QString path() const;
    QString csvPath(const QString& file) const;

private:
    std::optional<QTemporaryDir> copy_;
    QString folder_;
};
