#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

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
    // A progress window with a cancel button, shown only when the work lasts
    // more than about half a second. Only work that leaves the data as it was
    // when stopped may report through it.
    virtual std::unique_ptr<Progress> progress(const QString& label) = 0;
    // The list of the ledger's copies, one row of column texts each, the
    // first row chosen: ↑↓ choose, Enter gives the chosen row, Esc none.
    virtual std::optional<int> chooseCopy(const QList<QStringList>& rows) = 0;
    // A file to read, chosen in a file dialog opened in folder; none when
    // the dialog was closed without one.
    virtual std::optional<QString> chooseFileToRead(const QString& folder) = 0;
};

// Runs work that reports through a progress window, and closes that window
// before the work's result can be shown: a progress window left open would
// show itself over the result box once its delay had passed.
template <typename Work>
auto withProgress(Dialogs& dialogs, const QString& label, Work work)
{
    const std::unique_ptr<Progress> progress = dialogs.progress(label);
    return work(*progress);
}

// The program's title: the executable's file name cut at its first ".", every
// character after the first in lower case.
QString programTitle();

// The real boxes: modal, in the window's font, centred on the window they
// belong to; Ctrl+C copies their text.
class MessageBoxDialogs : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget* parent) : parent_(parent) {}

    void information(const QString& text) override;
    Answer question(const QString& text) override;
    bool confirm(const QString& text) override;
    void error(const QString& text) override;
    std::unique_ptr<Progress> progress(const QString& label) override;
    std::optional<int> chooseCopy(const QList<QStringList>& rows) override;
    std::optional<QString> chooseFileToRead(const QString& folder) override;

private:
    QWidget* parent_;
};
