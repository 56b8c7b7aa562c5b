#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include "Cp932.h"

// One line of a statement file as text.
struct TextLine {
    int number = 0;   // in the file, counted from 1
    QString text;
    QString problem;  // why the line has no text, in words for the user; empty when it has
};

// The lines of a statement file as text, one at a time, so that a large file
// is never held as text all at once. Banks write code page 932 or UTF-8 and
// say nothing of which: a byte order mark means UTF-8, bytes that are valid
// UTF-8 throughout are UTF-8, anything else is code page 932. A line ends at
// CR LF, LF or a lone CR. UTF-16, which some spreadsheets save as "Unicode",
// is refused by name.
class StatementText {
public:
    // Throws StatementError for a UTF-16 file.
    explicit StatementText(QByteArrayView bytes);

    QString encoding() const;
    // The next line holding more than blanks (blank lines mean nothing in a
    // statement); false after the last.
    bool next(TextLine& line);
    // How far the lines read so far reach into the file.
    qsizetype bytesRead() const { return bytes_.size() - rest_.size(); }
    // The bytes after the lines read so far.
    QByteArrayView rest() const { return rest_; }
    // Whether a line of a file read as code page 932 was UTF-8 text.
    bool mixed() const { return mixed_; }

private:
    bool nextBytes(QByteArrayView& line);
    TextLine decode(QByteArrayView bytes);
    bool isUtf8Text(QByteArrayView bytes);

    QByteArrayView bytes_;
    QByteArrayView rest_;
    bool done_ = false;
    int number_ = 0;
    bool utf8_ = false;
    bool mixed_ = false;
    // One decoder of each for the whole file: opening an iconv converter per
    // line would cost more than the reading itself.
    QStringDecoder utf8Decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    Cp932Decoder cp932_;
    QByteArray converted_;
};
