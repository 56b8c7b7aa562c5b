#include "Page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Builder.h"
#include "DataModule.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "Errors.h"
#include "Keys.h"
#include "TypedDate.h"

namespace {

// Up and Down alone, or with Shift for a month.
bool stepsDate(QKeyCombination key)
{
    const QKeyCombination alone(key.key());
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    return (alone == Keys::Up || alone == Keys::Down) && (held == Qt::NoModifier || held == Qt::ShiftModifier);
}

}

Page::Page(const QString& name, PageContext& context, QWidget* parent)
    : QWidget(parent), ctx(context), events(new FieldEvents(context.dialogs, this))
{
    setObjectName(name);
}

void Page::watchField(QLineEdit* field, const QString& hint, FieldEvents::Handler afterEnter,
                      FieldEvents::Handler afterExit, FieldEvents::KeyHandler keyDown)
{
    events->watch(
        field,
        [=, this] {
            setFocusedColor(field, true);
            if (!hint.isEmpty())
                ctx.shell.setHint(hint);
            if (afterEnter)
                afterEnter();
            // Typing replaces what the field holds, however the focus came:
            // a field entered by the program's own move (Enter on 区分, F1
            // in the grid) is not selected by the line edit itself.
            field->selectAll();
        },
        [=, this] {
            setFocusedColor(field, false);
            if (!hint.isEmpty())
                ctx.shell.setHint(QString());
            if (afterExit)
                afterExit();
        },
        std::move(keyDown));
}

void Page::watchGrid(QAbstractItemView* grid, const QString& hint, FieldEvents::KeyHandler keyDown)
{
    events->watch(
        grid, [=, this] { ctx.shell.setHint(hint); }, [this] { ctx.shell.setHint(QString()); },
        std::move(keyDown));
}

void Page::onClick(QPushButton* button, std::function<void()> handler)
{
    // A mouse press leaves the focus where it is, so that a click goes the
    // Alt key's way below instead of running the leave step on the press,
    // out of reach of the click.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, button, handler] {
        QWidget* from = QApplication::focusWidget();
        if (from && from != button && !arrive(button))
            return;
        guarded(ctx.dialogs, handler);
    });
}

// A leave step that failed, or that refused and kept the focus in its field,
// stops the press.
bool Page::arrive(QPushButton* button)
{
    return events->moveFocus(button) && QApplication::focusWidget() == button;
}

void Page::dateKey(QLineEdit* field, QKeyCombination key, const std::function<void()>& back)
{
    if (key == Keys::Esc) {
        back();
    } else if (key == Keys::Enter) {
        ctx.shell.nextControl();
    } else if (stepsDate(key)) {
        // A short form steps from the date it stands for.
        QString date = typedDate(field).value_or(field->text());
        ucDt(date, key, ctx.dialogs);
        field->setText(date);
    }
}

void Page::limitDate(QLineEdit* field)
{
    field->setMaxLength(10);
}

void Page::enterDate(QLineEdit* field)
{
    if (const std::optional<QString> date = typedDate(field))
        dateReference_[field] = QDate::fromString(*date, QStringLiteral("yyyy/MM/dd"));
    field->selectAll();
}

// An empty field may be left, to be filled in later; a field hidden by a
// change of page keeps its text for the user's return.
void Page::leaveDate(QLineEdit* field)
{
    if (!field->text().isEmpty() && field->isVisible())
        takeDate(field);
}

bool Page::takeDate(QLineEdit* field)
{
    const std::optional<QString> date = typedDate(field);
    if (date) {
        field->setText(*date);
        return true;
    }
    ctx.dialogs.information(TypedDate::refusal);
    field->setFocus();
    return false;
}

// A field entered without a date of its own completes from today's.
std::optional<QString> Page::typedDate(const QLineEdit* field) const
{
    const auto reference = dateReference_.find(field);
    return TypedDate::read(field->text(),
                           reference == dateReference_.end() ? QDate::currentDate() : reference->second);
}

void Page::stack(QWidget* top, QWidget* middle, QWidget* bottom)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(middle, 1);
    layout->addWidget(bottom);
}

void Page::applyDisplayWidths(Cursor& cursor)
{
    const TableStructure& structure = ctx.b.structure();
    for (int position = 0; position < structure.columnCount(); ++position)
        cursor.setDisplayWidth(position, structure.columns[position].displayWidth);
}
