#pragma once

#include <algorithm>
#include <vector>

#include <QString>

#include "RowCheck.h"
#include "Structure.h"

// A SELECT the statement builder made: its text, the same statement reading
// each row's rowid first, and the structure of the table it reads; a table
// of the program's own may add the check its rows must pass.
struct BuiltSelect {
    QString sql;
    QString sqlWithRowid;
    TableStructure structure;
    RowCheck check = {};
};

// The latest SELECT the builder made for each table. The builder knows the
// table and its structure at the moment it writes the text, so a cursor whose
// text is one of these learns from here which table it reads and can write
// its edits back; a cursor on any other text stays read-only.
class BuiltSelects {
public:
    void remember(BuiltSelect select)
    {
        const auto sameTable = [&](const BuiltSelect& known) {
            return known.structure.table.compare(select.structure.table, Qt::CaseInsensitive) == 0;
        };
        selects_.erase(std::remove_if(selects_.begin(), selects_.end(), sameTable), selects_.end());
        selects_.push_back(std::move(select));
    }

    const BuiltSelect* find(const QString& sql) const
    {
        for (const BuiltSelect& select : selects_) {
            if (select.sql == sql)
                return &select;
        }
        return nullptr;
    }

private:
    std::vector<BuiltSelect> selects_;
};
