#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class Cursor;
class Dialogs;
class QWidget;
class Tdm;
struct TableChange;

// A table a page shows, and the cursor that holds what the page shows of it;
// none for a page that reads the table with queries of its own.
struct ShownTable {
    QString table;
    Cursor* cursor = nullptr;
};

// Keeps a page in step with the tables it shows. A table the data module
// tells as changed while the page is hidden is marked, and the page reads the
// marked tables again as it is next shown. A change told while the page is
// shown is the page's own and already on it: a registration, a recalculation
// and the date order read their rows again, and a grid's write-back is the
// row its cursor holds. Nothing is read while a change is told: the writer is
// still at work then.
class TableWatch : public QObject {
    Q_OBJECT

public:
    using Reread = std::function<void(const QSet<QString>& tables)>;

    // Belongs to the page; reread reads the tables given again.
    TableWatch(QWidget& page, Tdm& dm, Dialogs& dialogs, QList<ShownTable> shown, Reread reread);

    // Every table is marked, as for a page that reads nothing before it is
    // first shown.
    void markAll();
    // Tables told while the page was shown that are not the page's own
    // change (a copy was put back): they are read again at once. A hidden
    // page marked them as they were told.
    void readIfShown(const QSet<QString>& tables);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void told(const TableChange& change);
    void mark(const QString& table);
    void rereadMarked();

    QWidget& page_;
    Dialogs& dialogs_;
    QList<ShownTable> shown_;
    Reread reread_;
    QSet<QString> marked_;
};
