#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Drives the window the way a user does: every step is a key event sent to
// whichever widget has the focus at that moment.
namespace Keyboard {

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

inline QString focusedName()
{
    return focused() ? focused()->objectName() : QStringLiteral("(none)");
}

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), key, modifiers);
}

// One key per character. QTest::keyClicks drops whatever is not Latin-1, so
// kana arrive the way an input method commits them: as the key's text.
inline void type(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(focused(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types over the focused field's whole text.
inline void retype(const QString& text)
{
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    type(text);
}

}
