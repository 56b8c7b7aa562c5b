#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

// Where a bank's file keeps each value, told from its header line alone:
// the user never maps columns.
struct StatementLayout {
    QString name;  // the bank, or the generic layout's name
    int columns = 0;  // cells of the header
    int date = -1;
    std::vector<int> descriptions;  // joined with a space, in this order
    int payment = -1;
    int receipt = -1;
    std::optional<int> balance;

    // How many cells a row needs to hold every value this layout reads.
    int cellsNeeded() const;
};

namespace StatementLayouts {

// The layout whose header these cells are, if any.
std::optional<StatementLayout> recognise(const QStringList& header);

// What a file without any header line is told.
QString noHeaderMessage();

}
