#pragma once

#include <QHash>
#include <QString>

#include "Sqlite.h"

class Connection;

// The ledger row that gives an account's date, balance and note in the
// balance summary.
struct LatestRow {
    Value cnt;
    Value dt;
    Value zg;
    Value tyo;
};

namespace LatestRows {

// Each account's last row of
//     select * from AKZDTY where KID = n and DT <= asOf order by CNT
// keyed by the text of its KID, found in one pass over the ledger. A grouped
// query would give the same rows, but the engine sorts the whole ledger for
// it, which on a million rows costs several times the pass.
QHash<QString, LatestRow> read(Connection& db, const QString& asOf);

}
