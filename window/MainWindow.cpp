#include "MainWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "AccountListPage.h"
#include "CashBookPage.h"
#include "CategoryPage.h"
#include "ChartPage.h"
#include "Controls.h"
#include "CopyList.h"
#include "CsvPage.h"
#include "DataModule.h"
#include "Dialogs.h"
#include "Errors.h"
#include "Fields.h"
#include "Keys.h"
#include "LedgerPage.h"
#include "StatementPage.h"
#include "LedgerUndo.h"
#include "PageControl.h"
#include "ProgramIcon.h"
#include "ScreenFit.h"
#include "Style.h"
#include "StartCopy.h"
#include "SummaryPage.h"

namespace {

// The hint panel: its caption centred, the close button kept 12 pixels from
// its right edge.
class HintPanel : public QLabel {
public:
    explicit HintPanel(QWidget* parent) : QLabel(QStringLiteral("a0P"), parent) {}
    QPushButton* closeButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        if (closeButton)
            closeButton->move(width() - 12 - closeButton->width(), 8);
    }

    // A long caption wraps within the room the close button leaves, as far
    // from either edge, so that it stays centred and none of it runs under
    // the button. (A frame keeps its width in the contents margins, so they
    // cannot make that room.)
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const int clear = closeButton ? width() - closeButton->x() + 8 : 0;
        const QRect room = contentsRect().adjusted(clear, 0, -clear, 0);
        painter.setFont(fitted(room));
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(room, captionFlags, text());
    }

private:
    static constexpr int captionFlags = Qt::AlignCenter | Qt::TextWordWrap;

    // The panel's font, smaller only as far as the wrapped caption needs to
    // fit the panel's height.
    QFont fitted(const QRect& room) const
    {
        QFont font = this->font();
        font.setPixelSize(QFontInfo(font).pixelSize());
        while (font.pixelSize() > 8 && QFontMetrics(font).boundingRect(room, captionFlags, text()).height() > room.height())
            font.setPixelSize(font.pixelSize() - 1);
        return font;
    }
};

}

TmavoF::TmavoF(Tdm& dm, Dialogs* dialogs)
    : ownDialogs_(dialogs ? nullptr : std::make_unique<MessageBoxDialogs>(this)),
      dialogs_(dialogs ? dialogs : ownDialogs_.get()),
      dm_(dm),
      b_(dm.builderSources(), [this](const QString& text) { dialogs_->information(text); }),
      ctx_{dm, b_, *dialogs_, *this},
      schema_(dm, b_, [this] {
          ts1->ud1(LedgerPage::View::TakeAccount);
          ts1->ud1(LedgerPage::View::ClearEntry);
      })
{
    setObjectName(QStringLiteral("mavoF"));
    setWindowTitle(QStringLiteral("Mavo"));
    setWindowIcon(programIcon());
    setFont(windowFont());

    pc = new PageControl(this);
    buildPages();
    buildHintPanel();
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pc, 1);
    layout->addWidget(a0P);
    layout->addWidget(StatusBar1);
    setQtTabOrder();
    qApp->installEventFilter(this);
    new ScreenFit(this, QPoint(190, 120), QSize(902, 633));
    auto* undo = new LedgerUndo(*this, dm, *dialogs_);
    new CopyList(*this, dm, *dialogs_, *undo);
    startCopy_ = new StartCopy(dm.backups, [this](const QString& text) { StatusBar1->showMessage(text); }, this);
}

TmavoF::~TmavoF() = default;

void TmavoF::buildPages()
{
    ts5 = new CashBookPage(ctx_, pc);
    ts1 = new LedgerPage(ctx_, pc);
    ts2 = new SummaryPage(ctx_, *ts1, pc);
    ts3 = new AccountListPage(ctx_, pc);
    ts4 = new CsvPage(ctx_, pc);
    ts6 = new StatementPage(ctx_, pc);
    ts7 = new ChartPage(ctx_, pc);
    ts8 = new CategoryPage(ctx_, pc);
    pc->addTab(ts5, QStringLiteral("現金出納"));
    pc->addTab(ts1, QStringLiteral("口座明細"));
    pc->addTab(ts2, QStringLiteral("残高集計"));
    pc->addTab(ts3, QStringLiteral("口座編集"));
    pc->addTab(ts4, QStringLiteral("CSV"));
    pc->addTab(ts6, QStringLiteral("明細取込"));
    pc->addTab(ts7, QStringLiteral("推移"));
    pc->addTab(ts8, QStringLiteral("費目"));
    pc->setCurrentWidget(ts5);
    nameByTabs();
}

// A screen reader names each page, and the grid on it, by the page's tab.
void TmavoF::nameByTabs()
{
    for (int i = 0; i < pc->count(); ++i) {
        QWidget* page = pc->widget(i);
        page->setAccessibleName(pc->tabText(i));
        for (QAbstractItemView* grid : page->findChildren<QAbstractItemView*>())
            grid->setAccessibleName(pc->tabText(i));
    }
}

void TmavoF::buildHintPanel()
{
    auto* panel = new HintPanel(this);
    a0P = panel;
    a0P->setObjectName(QStringLiteral("a0P"));
    a0P->setFixedHeight(44);
    a0P->setAlignment(Qt::AlignCenter);
    a0P->setFrameStyle(QFrame::Panel | QFrame::Raised);
    a0P->setLineWidth(2);
    setControlColor(a0P, QColor(0, 255, 255));

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる(&C)"), a0P);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(true);
    new ButtonKeys(BitBtn1);
    Controls::nameByCaption(BitBtn1);
    BitBtn1->resize(130, 30);
    panel->closeButton = BitBtn1;
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
}

// Qt's own Tab key follows the designed order too: the close button, the tab
// strip, then each page's controls (the hidden pages' ones are skipped).
void TmavoF::setQtTabOrder()
{
    QList<QWidget*> order{BitBtn1, pc->tabBar()};
    for (int i = 0; i < pc->count(); ++i)
        order += static_cast<Page*>(pc->widget(i))->tabOrder();
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

namespace {

// Qt's tab-widget keys: Ctrl+Tab and Ctrl+PgDown to the next page,
// Ctrl+Shift+Tab and Ctrl+PgUp to the previous one; 0 for any other key.
int pageStep(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return 0;
    switch (key.key()) {
    case Qt::Key_Tab: return key.modifiers() & Qt::ShiftModifier ? -1 : 1;
    case Qt::Key_Backtab: return -1;
    case Qt::Key_PageDown: return 1;
    case Qt::Key_PageUp: return -1;
    default: return 0;
    }
}

}

// The tab widget sees its page keys only when no control takes them first,
// and a grid takes Tab and PgUp/PgDown with Ctrl too: the window takes them
// before any of its controls.
bool TmavoF::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* control = qobject_cast<QWidget*>(watched);
    const int step = pageStep(*static_cast<QKeyEvent*>(event));
    if (step == 0 || !control || control->window() != this)
        return QWidget::eventFilter(watched, event);
    pc->setCurrentIndex((pc->currentIndex() + step + pc->count()) % pc->count());
    return true;
}

QList<QWidget*> TmavoF::tabOrder() const
{
    return QList<QWidget*>{BitBtn1, pc->tabBar()} + static_cast<Page*>(pc->currentWidget())->tabOrder();
}

void TmavoF::moveFocus(int step)
{
    const QList<QWidget*> order = tabOrder();
    const int count = int(order.size());
    const int focus = int(order.indexOf(QApplication::focusWidget()));
    // With the focus outside the order, the search starts at its beginning
    // going forward and at its end going back.
    const int from = focus >= 0 ? focus : (step > 0 ? -1 : count);
    for (int n = 1; n <= count; ++n) {
        QWidget* candidate = order[((from + step * n) % count + count) % count];
        if (candidate->isVisible() && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TmavoF::nextControl()
{
    moveFocus(1);
}

void TmavoF::previousControl()
{
    moveFocus(-1);
}

void TmavoF::focusTabs()
{
    pc->tabBar()->setFocus(Qt::OtherFocusReason);
}

const QWidget* TmavoF::hintPanel() const
{
    return a0P;
}

void TmavoF::setHint(const QString& hint)
{
    a0P->setText(hint);
}

void TmavoF::uqCdb()
{
    schema_.uqCdb();
}

// A ledger that another program holds cannot be worked on at all: once the
// user has read why, the window closes rather than stay empty with the
// names of its controls for texts.
bool TmavoF::takeLedger()
{
    try {
        uqCdb();
        return true;
    } catch (const EngineError& error) {
        if (!error.heldElsewhere())
            throw;
        dialogs_->error(errorText(error));
        close();
        return false;
    }
}

bool TmavoF::event(QEvent* event)
{
    // A real desktop activates the window again whenever a message box
    // closes; the start-up runs at the first activation only, even when it
    // failed, or its error box would come back forever.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        guarded(*dialogs_, [this] { FormActivate(); });
        startCopy_->begin();
    }
    return QWidget::event(event);
}

void TmavoF::FormActivate()
{
    // The designed guard: an account id still holding its placeholder means
    // nothing was loaded yet. event() keeps a guard of its own, since a
    // start-up that fails before loading leaves the placeholder in place.
    if (ts1->a01idE->text() != u"a01idE")
        return;
    if (!takeLedger())
        return;
    ts1->ud3();
    ts1->ud1(LedgerPage::View::TakeAccount);
    ts1->ud1(LedgerPage::View::ClearEntry);
    ts2->ud2();
    ts5->ud5(CashBookPage::View::Reset);
    pc->setCurrentWidget(ts5);
    ts5->d12dtE->setFocus(Qt::OtherFocusReason);
}
