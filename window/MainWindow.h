#pragma once

#include <memory>

#include <QWidget>

#include "Builder.h"
#include "PageContext.h"
#include "Schema.h"

class AccountListPage;
class CashBookPage;
class CategoryPage;
class ChartPage;
class CsvPage;
class Dialogs;
class LedgerPage;
class Page;
class PageControl;
class QLabel;
class QPushButton;
class QStatusBar;
class StartCopy;
class StatementPage;
class SummaryPage;
class Tdm;

// The main window: its pages, the hint panel with the close button, the
// status bar, and the statement builder the pages share.
class TmavoF : public QWidget, public Shell {
    Q_OBJECT

public:
    // Without dialogs the window shows real message boxes.
    explicit TmavoF(Tdm& dm, Dialogs* dialogs = nullptr);
    ~TmavoF() override;

    // Runs at the first activation: connects, loads every page, shows the
    // cash book with the focus in its date field.
    void FormActivate();
    void uqCdb();

    void setHint(const QString& hint) override;
    const QWidget* hintPanel() const override;
    void nextControl() override;
    void previousControl() override;
    void focusTabs() override;

    Dialogs& dialogs() { return *dialogs_; }
    Builder& builder() { return b_; }

    PageControl* pc;
    QLabel* a0P;
    QPushButton* BitBtn1;
    QStatusBar* StatusBar1;
    CashBookPage* ts5;
    LedgerPage* ts1;
    SummaryPage* ts2;
    AccountListPage* ts3;
    CsvPage* ts4;
    StatementPage* ts6;
    ChartPage* ts7;
    CategoryPage* ts8;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void nameByTabs();
    void buildHintPanel();
    void setQtTabOrder();
    QList<QWidget*> tabOrder() const;
    void moveFocus(int step);
    bool takeLedger();

    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_;
    Tdm& dm_;
    Builder b_;
    PageContext ctx_;
    Schema schema_;
    bool activated_ = false;
    StartCopy* startCopy_;
};
