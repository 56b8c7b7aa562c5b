#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLineEdit;

// How a field's text was read as it was typed. An input method shows the kana
// it composes before it converts them: a commit holding kanji reads as the
// last such kana shown before it, and anything else typed reads as itself.
class ComposedReading : public QObject {
public:
    explicit ComposedReading(QLineEdit* field);

    // The kana the field's text was composed from; empty when part of the text
    // has no reading: put there by the program, or typed as kanji without one.
    QString reading() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Part {
        QString text;
        QString reading;
    };
    void follow(const QString& text);
    QString partsText() const;

    QLineEdit* field_;
    QList<Part> parts_;
    QString composed_;       // the last preedit without kanji
    QString commitReading_;  // the reading of a commit holding kanji, until the field takes it
};
