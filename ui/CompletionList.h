#pragma once

#include <functional>

#include <QObject>
#include <QStringList>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QWidget;

// A list beside a field offering texts for what has been committed into it.
// It follows the committed text only: while an input method composes, the
// list is closed and takes no key. While it is open, ↓ and ↑ choose, Enter
// takes the chosen text (with none chosen it closes and the field has the
// key), Esc closes it and keeps what was typed; every other key is the
// field's. The focus never leaves the field.
class CompletionList : public QObject {
public:
    using Offer = std::function<QStringList(const QString& typed)>;
    using Taken = std::function<void(int row)>;
    using KeepClear = std::function<const QWidget*()>;

    // Every text offered is shown, so the offer keeps the list short; taken
    // is told the row of the one taken, after the field holds it. The list
    // never covers the widget keepClear names as it opens (the window's hint
    // line, which speaks of the field while the list is open).
    CompletionList(QLineEdit* field, Offer offer, Taken taken, KeepClear keepClear);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    bool listKey(const QKeyEvent* key);
    void take();
    void close();
    void place();

    QLineEdit* field_;
    QListWidget* list_;
    Offer offer_;
    Taken taken_;
    KeepClear keepClear_;
    bool composing_ = false;
};
