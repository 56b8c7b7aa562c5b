/*
 * Builds the widgets of a page at fixed pixel positions and gives controls the texts a screen
 * reader speaks. Each builder makes its widget a child of the page or panel passed in, so Qt
 * deletes it with that parent, and returns it for further setting up. A label is found again by
 * its object name among the children of the control's parent, so it has to be built before
 * captionBy or describeBy asks for it; otherwise they change nothing.
 */
#include "Controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "InputModes.h"
#include "Keys.h"

namespace Controls {

void setInputMethod(QWidget* control, InputMethod inputMethod)
{
    if (inputMethod == InputMethod::Unchanged)
        return;
    new InputModeFilter(control, inputMethod);
    // Katakana is done with the filter alone; Off also stops the widget from taking composed text.
    if (inputMethod != InputMethod::Off)
        return;
    control->setAttribute(Qt::WA_InputMethodEnabled, false);
    control->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
}

QFrame* panel(QWidget* page, const QString& name, int height)
{
    auto* frame = new QFrame(page);
    frame->setObjectName(name);
    frame->setFixedHeight(height);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setFocusPolicy(Qt::NoFocus);
    return frame;
}

QLabel* label(QWidget* panel, const QString& name, const QString& caption, int left, int top, int pixelSize)
{
    auto* label = new QLabel(caption, panel);
    label->setObjectName(name);
    // The default size of 0 keeps the font as it is. A new size has to be set before adjustSize,
    // which measures the caption in the label's font.
    if (pixelSize > 0) {
        QFont font = label->font();
        font.setPixelSize(pixelSize);
        label->setFont(font);
    }
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLabel* modeLabel(QWidget* panel, const QString& name, int left, int top, int pixelSize)
{
    QLabel* mode = label(panel, name, QStringLiteral("新規"), left, top, pixelSize);
    QPalette red = mode->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    mode->setPalette(red);
    return mode;
}

QLineEdit* edit(QWidget* panel, const QString& name, int left, int top, int width, Align align,
                InputMethod inputMethod)
{
    // The name is also the field's first text, shown until the caller sets another.
    auto* edit = new QLineEdit(name, panel);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, 31);
    edit->setAlignment(Qt::AlignVCenter | (align == Align::Right ? Qt::AlignRight : Qt::AlignLeft));
    setInputMethod(edit, inputMethod);
    return edit;
}

QPushButton* button(QWidget* panel, const QString& name, const QString& caption, int left, int top, int width,
                    int height)
{
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(name);
    button->setGeometry(left, top, width, height);
    nameByCaption(button);
    // A focused button is pressed by Enter as well as by Space.
    button->setAutoDefault(true);
    new ButtonKeys(button);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

namespace {

// A label named wrongly leaves the control unnamed, which the accessibility
// test reports.
QLabel* panelLabel(QWidget* control, const QString& labelName)
{
    // Only direct children count: a label nested in another widget of the panel is not found.
    return control->parentWidget()->findChild<QLabel*>(labelName, Qt::FindDirectChildrenOnly);
}

}

void nameByCaption(QAbstractButton* button)
{
    // The bracketed form is tried first, so "保存(&S)" becomes "保存"; with "&" alone it would leave
    // "保存(S)". A caption like "&Save" loses just the "&".
    static const QRegularExpression altLetter(QStringLiteral("\\(&.\\)|&"));
    button->setAccessibleName(button->text().remove(altLetter));
}

void captionBy(QWidget* control, const QString& labelName)
{
    QLabel* caption = panelLabel(control, labelName);
    if (!caption)
        return;
    caption->setBuddy(control);
    control->setAccessibleName(caption->text());
}

void describeBy(QWidget* control, const QString& labelName)
{
    const QLabel* row = panelLabel(control, labelName);
    if (!row)
        return;
    // "日付 | 金額" splits into two parts, is trimmed and reads "日付 金額".
    const QStringList columns = row->text().split(u'|', Qt::SkipEmptyParts);
    QStringList words;
    for (const QString& column : columns)
        words << column.trimmed();
    control->setAccessibleDescription(words.join(u' '));
}

}
