#pragma once

#include <vector>

#include <QMetaType>
#include <QString>

// What one commit did to one table, told once the commit is complete.
struct TableChange {
    enum class Kind {
        RowsAdded,  // rows were only added
        Other,      // a row was changed or deleted, or the table changed whole
    };

    QString table;  // in upper case
    Kind kind = Kind::Other;
    // The rowids of the rows written, when they are few: whoever keeps rows
    // of the table can tell from them whether what it holds is still current
    // but for rows it knows. Empty when more were written, or when the table
    // changed whole.
    std::vector<qint64> rowids;
};

Q_DECLARE_METATYPE(TableChange)
