#include "Dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include "CopyChooser.h"
#include "FileChooser.h"
#include "Style.h"

QString programTitle()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

namespace {

// A message box in the window's font, whose text Ctrl+C copies, on every
// platform. A box is a window of its own and would not take the font of the
// window it belongs to.
class Box : public QMessageBox {
public:
    Box(Icon icon, const QString& title, const QString& text, QWidget* parent)
        : QMessageBox(icon, title, text, NoButton, parent)
    {
        setFont(windowFont());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(text());
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

// A modal progress dialog that appears once the work has lasted half a second.
// The count is passed on at most every 50 ms: the dialog handles the window's
// events each time, which would cost more than the work itself when done for
// every row.
class ProgressWindow : public Progress {
public:
    ProgressWindow(QWidget* parent, const QString& label) : dialog_(parent), label_(label)
    {
        dialog_.setWindowTitle(programTitle());
        dialog_.setFont(windowFont());
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
        dialog_.setMinimumDuration(500);
        dialog_.setCancelButtonText(QStringLiteral("キャンセル"));
        // The dialog times the work from its construction, and judges it slow
        // when the first count comes late; the window's font can take that
        // long to load the first time. Its clock starts again here.
        dialog_.setValue(dialog_.minimum());
        clock_.start();
    }

    bool advance(int done, int total) override
    {
        if (!reported_ || clock_.elapsed() >= 50) {
            show(done, total);
            reported_ = true;
            clock_.restart();
        }
        return !dialog_.wasCanceled();
    }

private:
    void show(int done, int total)
    {
        dialog_.setLabelText(QStringLiteral("%1\n%L2 / %L3 件").arg(label_).arg(done).arg(total));
        dialog_.setMaximum(std::max(total, 1));
        dialog_.setValue(std::clamp(done, 0, dialog_.maximum()));
    }

    QProgressDialog dialog_;
    QString label_;
    bool reported_ = false;
    QElapsedTimer clock_;
};

void showOk(QWidget* parent, QMessageBox::Icon icon, const QString& text)
{
    Box box(icon, programTitle(), text, parent);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

}

void MessageBoxDialogs::information(const QString& text)
{
    showOk(parent_, QMessageBox::NoIcon, text);
}

void MessageBoxDialogs::error(const QString& text)
{
    showOk(parent_, QMessageBox::Critical, text);
}

Dialogs::Answer MessageBoxDialogs::question(const QString& text)
{
    Box box(QMessageBox::Question, QStringLiteral("確認"), text, parent_);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    // Left to itself the box would answer Esc and its close box with "いいえ";
    // a hidden escape button keeps those apart as a third answer.
    QPushButton* none = box.addButton(QMessageBox::Cancel);
    none->hide();
    box.setEscapeButton(none);
    box.setDefaultButton(yes);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::None;
}

bool MessageBoxDialogs::confirm(const QString& text)
{
    Box box(QMessageBox::Question, QStringLiteral("確認"), text, parent_);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    box.setDefaultButton(ok);
    box.exec();
    return box.clickedButton() != cancel;
}

std::unique_ptr<Progress> MessageBoxDialogs::progress(const QString& label)
{
    return std::make_unique<ProgressWindow>(parent_, label);
}

std::optional<int> MessageBoxDialogs::chooseCopy(const QList<QStringList>& rows)
{
    CopyChooser chooser(rows, parent_);
    return chooser.choose();
}

std::optional<QString> MessageBoxDialogs::chooseFileToRead(const QString& folder)
{
    FileChooser chooser(folder, parent_);
    return chooser.choose();
}
