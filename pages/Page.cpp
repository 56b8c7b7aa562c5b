#include "Page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Builder.h"
#include "Data.h"
#include "DataGrid.h"
#include "Dialogs.h"
#include "Errors.h"
#include "TypedDate.h"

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
    connect(button, &QPushButton::clicked, this, [this, button, handler] {
        QWidget* from = QApplication::focusWidget();
        const bool byShortcut = from && from != button;
        if (byShortcut && !events->moveFocus(button))
            return;
        guarded(ctx.dialogs, [&] {
            if (byShortcut)
                arrivedByShortcut(button, from);
            handler();
        });
    });
}

void Page::arrivedByShortcut(QPushButton*, QWidget*) {}

void Page::dateKey(QLineEdit* field, int key, Qt::KeyboardModifiers shift, const std::function<void()>& back)
{
    if (key == Keys::Esc) {
        back();
    } else if (key == Keys::Enter) {
        ctx.shell.nextControl();
    } else if (key == Keys::Up || key == Keys::Down) {
        // A short form steps from the date it stands for.
        QString date = typedDate(field).value_or(field->text());
        ucDt(date, key, shift, ctx.dialogs);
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

void Page::leaveDate(QLineEdit* field)
{
    if (const std::optional<QString> date = typedDate(field))
        field->setText(*date);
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
