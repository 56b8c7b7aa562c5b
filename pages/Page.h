#pragma once

#include <QList>
#include <QWidget>

#include "Fields.h"
#include "PageContext.h"

class Cursor;
class DataGrid;
class QLineEdit;
class QPushButton;

// A page of the window: its controls, its handlers and its place in the
// window's tab order.
class Page : public QWidget {
public:
    Page(const QString& name, PageContext& ctx, QWidget* parent);

    // The page's focusable controls in the designed tab order.
    const QList<QWidget*>& tabOrder() const { return tabOrder_; }

protected:
    // A top panel, the middle taking the rest of the height, a bottom panel.
    void stack(QWidget* top, QWidget* middle, QWidget* bottom);
    // Gives the cursor's fields, in order, the display widths of the
    // structure the last build read.
    void applyDisplayWidths(Cursor& cursor);
    // An edit field with the common focus colour, an optional hint, and the
    // page's own steps on enter, on leave and on a key.
    void watchField(QLineEdit* field, const QString& hint, FieldEvents::Handler afterEnter = {},
                    FieldEvents::Handler afterExit = {}, FieldEvents::KeyHandler keyDown = {});
    void watchGrid(DataGrid* grid, const QString& hint, FieldEvents::KeyHandler keyDown);
    // A click, by mouse, Space, Enter or the button's Alt key, runs the
    // handler guarded.
    void onClick(QPushButton* button, std::function<void()> handler);
    // The keys of every date field: Up and Down step the date (a month with
    // Shift), Enter moves on, Esc goes back by the page's own step.
    void dateKey(QLineEdit* field, int key, Qt::KeyboardModifiers shift, const std::function<void()>& back);

    PageContext& ctx;
    FieldEvents* events;
    QList<QWidget*> tabOrder_;
};
