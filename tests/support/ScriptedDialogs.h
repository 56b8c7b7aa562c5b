#pragma once

#include <QList>
#include <QString>

#include "Dialogs.h"

// Records every box the program shows and gives scripted answers to its
// questions ("はい" when nothing is scripted). A confirmation takes its answer
// from the same list: Yes stands for OK, anything else for Cancel.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Information, Question, Confirmation, Error };
    struct Shown {
        Kind kind;
        QString text;
    };

    void information(const QString& text) override { shown << Shown{Kind::Information, text}; }
    void error(const QString& text) override { shown << Shown{Kind::Error, text}; }
    Answer question(const QString& text) override
    {
        shown << Shown{Kind::Question, text};
        return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
    }
    bool confirm(const QString& text) override
    {
        shown << Shown{Kind::Confirmation, text};
        return answers.isEmpty() || answers.takeFirst() == Answer::Yes;
    }

    QStringList texts() const
    {
        QStringList all;
        for (const Shown& s : shown)
            all << s.text;
        return all;
    }

    QList<Shown> shown;
    QList<Answer> answers;
};
