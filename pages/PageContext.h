#pragma once

#include <QString>

class Builder;
class Dialogs;
class QWidget;
class Tdm;

// What the window offers its pages: the hint panel and the focus moves along
// the window's tab order.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void setHint(const QString& hint) = 0;
    virtual const QWidget* hintPanel() const = 0;
    virtual void nextControl() = 0;
    virtual void previousControl() = 0;
    virtual void focusTabs() = 0;
};

// Everything a page works with, owned by the window.
struct PageContext {
    Tdm& dm;
    Builder& b;
    Dialogs& dialogs;
    Shell& shell;
};
