#include "ComposedReading.h"

#include <algorithm>

#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

bool hasKanji(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.script() == QChar::Script_Han; });
}

}

ComposedReading::ComposedReading(QLineEdit* field) : QObject(field), field_(field)
{
    field->installEventFilter(this);
    connect(field, &QLineEdit::textEdited, this, &ComposedReading::follow);
}

bool ComposedReading::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::InputMethod && event->type() != QEvent::KeyPress)
        return false;
    // Text the program put into the field since it was last typed into reads
    // as itself.
    if (field_->text() != partsText()) {
        parts_.clear();
        if (!field_->text().isEmpty())
            parts_ << Part{field_->text(), field_->text()};
    }
    if (event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<const QInputMethodEvent*>(event);
        if (!input->commitString().isEmpty())
            commitReading_ = hasKanji(input->commitString()) ? composed_ : QString();
        // A conversion's candidates hold kanji: the kana before them stay.
        const QString preedit = input->preeditString();
        if (preedit.isEmpty())
            composed_.clear();
        else if (!hasKanji(preedit))
            composed_ = preedit;
    }
    return false;
}

// The parts the text still starts with stay; what follows them is the part
// just typed.
void ComposedReading::follow(const QString& text)
{
    QString kept;
    qsizetype whole = 0;
    while (whole < parts_.size() && text.startsWith(kept + parts_[whole].text))
        kept += parts_[whole++].text;
    parts_.resize(whole);
    const QString added = text.mid(kept.size());
    if (!added.isEmpty())
        parts_ << Part{added, commitReading_.isEmpty() ? added : commitReading_};
    commitReading_.clear();
}

QString ComposedReading::partsText() const
{
    QString text;
    for (const Part& part : parts_)
        text += part.text;
    return text;
}

QString ComposedReading::reading() const
{
    if (field_->text() != partsText())
        return {};
    QString reading;
    for (const Part& part : parts_)
        reading += part.reading;
    return hasKanji(reading) ? QString() : reading;
}
