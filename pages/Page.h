#pragma once

#include <map>
#include <optional>

#include <QDate>
#include <QList>
#include <QWidget>

#include "Fields.h"
#include "PageContext.h"

class Cursor;
class DataGrid;
class QAbstractItemView;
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
    void watchGrid(QAbstractItemView* grid, const QString& hint, FieldEvents::KeyHandler keyDown);
    // A click, by mouse, Space, Enter or the button's Alt key, runs the
    // handler guarded. A mouse click or the Alt key presses the button
    // wherever the focus is: the focus moves to the button first, so that
    // the field left finishes its leave step as when the user moves to the
    // button; an error or a refusal in that step stops the click.
    void onClick(QPushButton* button, std::function<void()> handler);
    // The keys of every date field: Up and Down step the date (a month with
    // Shift), Enter moves on, Esc goes back by the page's own step.
    void dateKey(QLineEdit* field, QKeyCombination key, const std::function<void()>& back);
    // A date field holds a date of ten characters at most; entering it
    // selects its text, so that typing replaces it, and keeps its date as the
    // month and year a short form is completed from.
    void limitDate(QLineEdit* field);
    void enterDate(QLineEdit* field);
    // Leaving a date field completes a short form; a text that is no date is
    // refused there, as the registration would refuse it, and the focus goes
    // back to it.
    void leaveDate(QLineEdit* field);
    // The field's text completed to a date and shown so; false, with the
    // form to type shown and the focus in the field, when it is no date.
    bool takeDate(QLineEdit* field);

    PageContext& ctx;
    FieldEvents* events;
    QList<QWidget*> tabOrder_;

private:
    bool arrive(QPushButton* button);
    std::optional<QString> typedDate(const QLineEdit* field) const;

    // Each date field's date as it held it when entered.
    std::map<const QLineEdit*, QDate> dateReference_;
};
