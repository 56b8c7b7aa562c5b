#pragma once

#include <vector>

#include <QString>

// A column whose type is exactly "varchar" or "nchar" holds text, quoted and
// cut to its length; any other type holds numbers.
inline bool isCharacterType(const QString& kt)
{
    return kt == u"varchar" || kt == u"nchar";
}

// One column of a data table as its structure row describes it.
struct ColumnStructure {
    QString name;
    QString type;
    bool character = false;
    int length = 0;        // characters kept of a text; only character columns have one
    int displayWidth = 0;  // the grid's width of the column, in characters
    QString caption;       // what a refusal calls the column, where its name is not the user's word
};

// The columns of one data table in structure-row order.
struct TableStructure {
    QString table;
    std::vector<ColumnStructure> columns;

    int columnCount() const { return int(columns.size()); }
    // The position of a column, -1 when the table has none by that name.
    int indexOf(const QString& name) const
    {
        for (int i = 0; i < columnCount(); ++i) {
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
};
