#pragma once

#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A line that is not stored, and why, in words for the user.
struct LeftOutLine {
    int line = 0;  // counted from 1
    QString reason;
};

// A whole CSV file decoded from code page 932 before anything is stored:
// the text of every line that decodes, in UTF-8, and the lines that do not
// or that hold a NUL byte.
class CsvText {
public:
    explicit CsvText(QByteArrayView file);

    struct Line {
        int number;  // counted from 1
        qsizetype start;
        qsizetype length;
    };

    const std::vector<Line>& lines() const { return lines_; }
    QByteArrayView utf8(const Line& line) const { return QByteArrayView(utf8_).sliced(line.start, line.length); }
    const std::vector<LeftOutLine>& leftOut() const { return leftOut_; }

private:
    QByteArray utf8_;  // the decoded lines one after another
    std::vector<Line> lines_;
    std::vector<LeftOutLine> leftOut_;
};
