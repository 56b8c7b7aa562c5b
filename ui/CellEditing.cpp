/*
 * Runs the life of a grid's cell editor: creating it, routing its keys, and putting its text into
 * the cursor's row or dropping it. The view's events for the editor arrive in eventFilter, which
 * passes keys to editorKey and a loss of focus to editorLostFocus. Both end in commit or discard,
 * which signal the view to store the text or close the editor. editor_ tracks the open editor and
 * is null when there is none.
 */
#include "CellEditing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include "Controls.h"
#include "Cursor.h"
#include "CursorModel.h"
#include "Dialogs.h"
#include "Error.h"
#include "Errors.h"
#include "GridKeys.h"
#include "WindowChange.h"

namespace {

// The cell editor keeps every key it is given: a key it has no use for must
// not reach the grid, where a page would act on it in the middle of an edit.
class CellEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        // Must follow the base call, since QLineEdit ignores keys it has no use for and an ignored
        // key goes on to the parent.
        event->accept();
    }
};

}

CellEditing::CellEditing(QTableView& grid, CursorModel& model, Dialogs& dialogs, GridKeys& keys,
                         std::function<void()> left)
    : CurrentRowDelegate(&grid), grid_(grid), model_(model), dialogs_(dialogs), keys_(keys), left_(std::move(left))
{
}

QWidget* CellEditing::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new CellEditor(parent);
    editor->setFrame(false);
    Controls::setInputMethod(editor, model_.column(index.column()).inputMethod);
    // A length of 0 or less sets no limit, leaving QLineEdit's own.
    if (const int length = model_.cursor().fieldLength(model_.fieldIndex(index.column())); length > 0)
        editor->setMaxLength(length);
    editor_ = editor;
    return editor;
}

void CellEditing::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Deletion may come later, so the pointer is cleared now. The comparison keeps an editor
    // opened since then from being forgotten.
    if (editor_ == editor)
        editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

int CellEditing::currentRow() const
{
    return model_.cursor().recNo();
}

int CellEditing::currentColumn() const
{
    return grid_.currentIndex().column();
}

// The base class filter is not called, so its own handling of Enter, Esc and focus loss does not
// run beside this one.
bool CellEditing::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || editor != editor_)
        return false;
    if (event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent*>(event));
    // A message box taking the focus is no leaving of the cell.
    if (event->type() == QEvent::FocusOut && !isWindowChange(static_cast<QFocusEvent*>(event))
        && QApplication::focusWidget() != editor)
        editorLostFocus();
    return false;
}

bool CellEditing::editorKey(const QKeyEvent* event)
{
    if (!GridKeys::isGridKey(event))
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        discard();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded(dialogs_, [this] { commit(); });
        return true;
    default:
        if (!GridKeys::isMove(event))
            return false;
        // The move waits for the commit: after a refusal the key is still used up, but the current
        // cell stays where it is.
        guarded(dialogs_, [&] {
            if (commit())
                keys_.actOn(event);
        });
        return true;
    }
}

void CellEditing::editorLostFocus()
{
    // Read before commit, whose error box or closing of the editor can move the focus.
    const bool toGrid = QApplication::focusWidget() == &grid_;
    guarded(dialogs_, [&] {
        if (!commit()) {
            // After a click on the grid the refused text can still be corrected, so the editor
            // gets the focus back. Once another control has the focus, the text is dropped and
            // left_ still runs.
            if (toGrid) {
                editor_->setFocus();
                return;
            }
            discard();
        }
        if (!toGrid)
            left_();
    });
}

// The view's own slots take the editor's text and close it, as for the
// delegate's own keys.
bool CellEditing::commit()
{
    // A local copy, because closing the editor leads to destroyEditor, which clears editor_. No
    // open editor counts as success, so callers need not check first.
    QWidget* editor = editor_;
    if (!editor)
        return true;
    emit commitData(editor);
    // The signal returns nothing, so the model is asked afterwards whether the cursor refused the
    // text.
    const QString refusal = model_.takeRefusal();
    if (!refusal.isEmpty()) {
        dialogs_.error(errorText(MavoError(refusal)));
        return false;
    }
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void CellEditing::discard()
{
    // Closing without commitData leaves the row's value as it was.
    if (editor_)
        emit closeEditor(editor_, QAbstractItemDelegate::NoHint);
}
