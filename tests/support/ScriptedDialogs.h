#pragma once

#include <algorithm>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "Dialogs.h"

// Records every box the program shows and gives scripted answers to its
// questions ("はい" when nothing is scripted). A confirmation takes its answer
// from the same list: Yes stands for OK, anything else for Cancel. The list
// of copies takes the scripted row, or is closed with Esc when none is left;
// its text is its rows, one line each, the columns parted by " | ".
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Information, Question, Confirmation, Error, CopyList, FileChooser };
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

    // Every progress the program opened, with the furthest count reported.
    // The work is asked to stop once it reports stopAt items done.
    struct Watched {
        QString label;
        int total = 0;
        int done = 0;
    };
    std::unique_ptr<Progress> progress(const QString& label) override
    {
        watched << Watched{label, 0, 0};
        return std::make_unique<ScriptedProgress>(*this, int(watched.size()) - 1);
    }

    std::optional<int> chooseCopy(const QList<QStringList>& rows) override
    {
        QStringList lines;
        for (const QStringList& row : rows)
            lines << row.join(QStringLiteral(" | "));
        shown << Shown{Kind::CopyList, lines.join(u'\n')};
        return chosen.isEmpty() ? std::nullopt : chosen.takeFirst();
    }

    // The file dialog takes the scripted path, or is closed when none is
    // left; its text is the folder it opened in.
    std::optional<QString> chooseFileToRead(const QString& folder) override
    {
        shown << Shown{Kind::FileChooser, folder};
        return files.isEmpty() ? std::nullopt : std::optional<QString>(files.takeFirst());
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
    QList<std::optional<int>> chosen;
    QStringList files;
    QList<Watched> watched;
    int stopAt = -1;

private:
    class ScriptedProgress : public Progress {
    public:
        ScriptedProgress(ScriptedDialogs& dialogs, int index) : dialogs_(dialogs), index_(index) {}
        bool advance(int done, int total) override
        {
            Watched& w = dialogs_.watched[index_];
            w.done = std::max(w.done, done);
            w.total = total;
            return !(dialogs_.stopAt >= 0 && done >= dialogs_.stopAt);
        }

    private:
        ScriptedDialogs& dialogs_;
        int index_;
    };
};
