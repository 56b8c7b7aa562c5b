#include "Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

QString programTitle()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

namespace {

// A message box whose text Ctrl+C copies, on every platform.
class Box : public QMessageBox {
public:
    Box(Icon icon, const QString& title, const QString& text, QWidget* parent)
        : QMessageBox(icon, title, text, NoButton, parent)
    {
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
