/*
 * Carries out a control's input-method mode on the events that reach it and on the text a cell
 * stores. The filter installs itself on its control, turns the answer to the enabled query to
 * false where the mode does not compose, and rewrites committed text before the control sees it.
 * stored works without events, but rests on the same composes test.
 */
#include "InputModes.h"

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QStringView>
#include <QWidget>

#include "HalfWidthKana.h"

namespace {

bool holdsKanji(QStringView text)
{
    // Kanji beyond the 16-bit range are surrogate pairs in a QString; as UCS-4 each is tested as
    // one character.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::script(c) == QChar::Script_Han)
            return true;
    }
    return false;
}

// The full-width forms of the ASCII characters lie in one block, in ASCII's
// order; the ideographic space stands for the space.
QString asciiForms(const QString& text)
{
    constexpr char16_t first = u'！';
    constexpr char16_t last = u'～';
    // 0xFF01 - 0x21 = 0xFEE0, so '１' (0xFF11) becomes 0x31, '1'.
    constexpr char16_t offset = first - u'!';
    QString ascii = text;
    for (QChar& c : ascii) {
        if (c >= first && c <= last)
            c = QChar(char16_t(c.unicode() - offset));
        else if (c == u'\u3000')
            c = u' ';
    }
    return ascii;
}

QString committed(Controls::InputMethod mode, const QString& commit)
{
    if (mode != Controls::InputMethod::Katakana || holdsKanji(commit))
        return commit;
    return HalfWidthKana::from(commit);
}

}

InputModeFilter::InputModeFilter(QWidget* control, Controls::InputMethod mode) : QObject(control), mode_(mode)
{
    control->installEventFilter(this);
}

bool InputModeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!InputModes::composes(mode_) && event->type() == QEvent::InputMethodQuery) {
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (!(query->queries() & Qt::ImEnabled))
            return false;
        // The control answers the other questions; only its answer to this
        // one is turned round.
        watched->event(query);
        // Set after the control has answered, or its own answer would overwrite this one.
        // Returning true then keeps the query from reaching it a second time.
        query->setValue(Qt::ImEnabled, false);
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (!input->commitString().isEmpty())
            input->setCommitString(committed(mode_, input->commitString()), input->replacementStart(),
                                   input->replacementLength());
    }
    // A changed commit still goes on to the control, which inserts the converted text itself.
    return false;
}

namespace InputModes {

bool composes(Controls::InputMethod mode)
{
    return mode != Controls::InputMethod::Off;
}

QString stored(Controls::InputMethod mode, const QString& text)
{
    return composes(mode) ? text : asciiForms(text);
}

}
