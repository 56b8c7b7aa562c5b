#pragma once

#include <stdexcept>

#include <QString>

// The one error type of the program. Whatever escapes an event handler is
// shown to the user with this message, so it must read as a sentence a user
// can act on.
class MavoError : public std::runtime_error {
public:
    explicit MavoError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

    static MavoError notInteger(const QString& text)
    {
        return MavoError(QStringLiteral("'%1' は整数ではありません").arg(text));
    }
    static MavoError notDate(const QString& text)
    {
        return MavoError(QStringLiteral("'%1' は日付ではありません").arg(text));
    }
    static MavoError overflow() { return MavoError(QStringLiteral("整数のオーバーフロー")); }

private:
    QString message_;
};
