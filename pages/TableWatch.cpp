/*
 * Remembers which of a page's tables changed while it was hidden and has them read again on its
 * next show event. Marks gather in marked_ through told, markAll and readIfShown, and leave it
 * only in rereadMarked, once the reread has succeeded.
 */
#include "TableWatch.h"

#include <QEvent>
#include <QWidget>

#include "DataModule.h"
#include "Errors.h"

TableWatch::TableWatch(QWidget& page, Tdm& dm, Dialogs& dialogs, QList<ShownTable> shown, Reread reread)
    : QObject(&page), page_(page), dialogs_(dialogs), shown_(std::move(shown)), reread_(std::move(reread))
{
    connect(&dm, &Tdm::changed, this, &TableWatch::told);
    page.installEventFilter(this);
}

void TableWatch::told(const TableChange& change)
{
    if (!page_.isVisible())
        mark(change.table);
}

void TableWatch::mark(const QString& table)
{
    for (const ShownTable& shown : shown_) {
        if (shown.table == table)
            marked_.insert(table);
    }
}

void TableWatch::markAll()
{
    for (const ShownTable& shown : shown_)
        marked_.insert(shown.table);
}

void TableWatch::readIfShown(const QSet<QString>& tables)
{
    if (!page_.isVisible())
        return;
    // Tables the page does not show are dropped by mark; marks left from a failed reread are tried
    // again along with these.
    for (const QString& table : tables)
        mark(table);
    rereadMarked();
}

bool TableWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &page_ && event->type() == QEvent::Show)
        rereadMarked();
    return QObject::eventFilter(watched, event);
}

// Reopening a cursor drops the row being edited in it: that row is written
// first, and one that cannot be written keeps the page as it is, marked, with
// the reason shown.
void TableWatch::rereadMarked()
{
    if (marked_.isEmpty())
        return;
    guarded(dialogs_, [this] {
        for (const ShownTable& shown : shown_) {
            Cursor* cursor = shown.cursor;
            if (cursor && marked_.contains(shown.table) && cursor->isOpen() && cursor->state() != Cursor::State::Browse)
                cursor->post();
        }
        // A copy, so a table marked while reread_ runs stays marked. It is subtracted last: if
        // reread_ throws, the marks remain for the next show.
        const QSet<QString> tables = marked_;
        reread_(tables);
        marked_.subtract(tables);
    });
}
