#include "Page.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Builder.h"
#include "Data.h"
#include "DataGrid.h"
#include "Errors.h"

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

void Page::watchGrid(DataGrid* grid, const QString& hint, FieldEvents::KeyHandler keyDown)
{
    events->watch(
        grid, [=, this] { ctx.shell.setHint(hint); }, [this] { ctx.shell.setHint(QString()); },
        std::move(keyDown));
}

void Page::onClick(QPushButton* button, std::function<void()> handler)
{
    connect(button, &QPushButton::clicked, this, [this, handler] { guarded(ctx.dialogs, handler); });
}

void Page::dateKey(QLineEdit* field, int key, Qt::KeyboardModifiers shift, const std::function<void()>& back)
{
    if (key == Keys::Esc) {
        back();
    } else if (key == Keys::Enter) {
        ctx.shell.nextControl();
    } else if (key == Keys::Up || key == Keys::Down) {
        QString date = field->text();
        ucDt(date, key, shift, ctx.dialogs);
        field->setText(date);
    }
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
