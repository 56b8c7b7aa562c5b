#pragma once

#include <memory>

#include <QString>

#include "Progress.h"

class QWidget;

// Every box the program shows goes through here, so that a test can read what
// was shown and give the answer.
class Dialogs {
public:
    enum class Answer { Yes, No, None };

    virtual ~Dialogs() = default;
    virtual void information(const QString& text) = 0;
    // "はい" is the default; Esc or closing the box gives Answer::None.
    virtual Answer question(const QString& text) = 0;
    // OK and Cancel, OK the default; true unless the answer is Cancel (Esc
    // and closing the box count as Cancel).
    virtual bool confirm(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // A progress window, shown only when the work lasts more than about half
    // a second. Only work that leaves the data as it was when stopped is
    // cancellable.
    virtual std::unique_ptr<Progress> progress(const QString& label, bool cancellable) = 0;
};

// The program's title: the executable's file name cut at its first ".", every
// character after the first in lower case.
QString programTitle();

// The real boxes: modal, centred on the screen, Ctrl+C copies their text.
class MessageBoxDialogs : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget* parent) : parent_(parent) {}

    void information(const QString& text) override;
    Answer question(const QString& text) override;
    bool confirm(const QString& text) override;
    void error(const QString& text) override;
    std::unique_ptr<Progress> progress(const QString& label, bool cancellable) override;

private:
    QWidget* parent_;
};
