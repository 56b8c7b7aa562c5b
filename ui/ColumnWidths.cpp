#include "ColumnWidths.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableView>

#include "Cursor.h"
#include "CursorModel.h"

namespace {

// Room beside a cell's text.
constexpr int cellPadding = 8;

}

ColumnWidths::ColumnWidths(QTableView& grid, const CursorModel& model) : grid_(grid), model_(model) {}

void ColumnWidths::apply()
{
    const int digit = grid_.fontMetrics().horizontalAdvance(u'0');
    widths_.clear();
    byFields_ = false;
    for (int c = 0; c < model_.columnCount(); ++c) {
        const int field = model_.fieldIndex(c);
        const int chars = field >= 0 ? model_.cursor().displayWidth(field) : 0;
        if (chars > 0) {
            widths_.push_back({chars * digit + cellPadding, chars * digit + cellPadding});
            continue;
        }
        byFields_ = true;
        const int title = grid_.horizontalHeader()->sectionSizeHint(c);
        widths_.push_back({std::max(title, fieldWidth(c, field)), title});
    }
    fit();
}

void ColumnWidths::rowsReplaced()
{
    measured_.clear();
    apply();
}

void ColumnWidths::fontChanged()
{
    measured_.clear();
    textWidths_.clear();
    apply();
}

void ColumnWidths::gridResized()
{
    if (byFields_)
        fit();
}

// A field by its widest value; a text field never wider than the characters
// its column holds. As in Qt's own sizing to contents, only the first rows
// are measured: a long ledger would cost a moment at every reload. The model
// shows a long text only as far as a cell could, so no text costs more.
int ColumnWidths::fieldWidth(int column, int field)
{
    measured_.resize(size_t(model_.columnCount()), -1);
    int& widest = measured_[size_t(column)];
    if (widest >= 0)
        return widest;
    widest = 0;
    const int rows = std::min(model_.rowCount(), grid_.horizontalHeader()->resizeContentsPrecision());
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest, textWidth(model_.data(model_.index(row, column), Qt::DisplayRole).toString()));
    const int length = field >= 0 ? model_.cursor().fieldLength(field) : 0;
    if (length > 0)
        widest = std::min(widest, length * grid_.fontMetrics().horizontalAdvance(u'0'));
    widest += cellPadding;
    return widest;
}

int ColumnWidths::textWidth(const QString& text)
{
    constexpr qsizetype kept = 20'000;
    const auto found = textWidths_.constFind(text);
    if (found != textWidths_.cend())
        return found.value();
    if (textWidths_.size() >= kept)
        textWidths_.clear();
    const int width = grid_.fontMetrics().horizontalAdvance(text);
    textWidths_.insert(text, width);
    return width;
}

// The widest columns sized by their values are cut to the one width that
// lets every column fit, found by halving.
void ColumnWidths::fit()
{
    const int room = grid_.viewport()->width();
    const auto total = [this](int cap) {
        int sum = 0;
        for (const ColumnWidth& w : widths_)
            sum += std::max(w.least, std::min(w.natural, cap));
        return sum;
    };
    int cap = 0;
    for (const ColumnWidth& w : widths_)
        cap = std::max(cap, w.natural);
    if (total(cap) > room) {
        int low = 0;
        while (low < cap) {
            const int middle = (low + cap + 1) / 2;
            if (total(middle) <= room)
                low = middle;
            else
                cap = middle - 1;
        }
    }
    for (int c = 0; c < int(widths_.size()); ++c)
        grid_.setColumnWidth(c, std::max(widths_[c].least, std::min(widths_[c].natural, cap)));
}
