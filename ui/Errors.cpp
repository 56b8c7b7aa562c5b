/*
 * Turns a caught exception into the text for a box: the deepest message of a nested chain is
 * found, closed with a full stop where the last character calls for it, and shown by guarded.
 */
#include "Errors.h"

#include "Dialogs.h"
#include "Error.h"

namespace {

QString ownMessage(const std::exception& error)
{
    if (const auto* mavo = dynamic_cast<const MavoError*>(&error))
        return mavo->message();
    return QString::fromUtf8(error.what());
}

QString innermostMessage(const std::exception& error)
{
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        // An inner error without text is passed over, so the nearest outer message is used
        // instead.
        const QString message = innermostMessage(inner);
        if (!message.isEmpty())
            return message;
    } catch (...) {
    }
    return ownMessage(error);
}

}

QString errorText(const std::exception& error)
{
    QString text = innermostMessage(error);
    // Compared by code unit: "abc" gains a ".", while "abc!" and "abc)" stay as they are.
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    return text;
}

bool guarded(Dialogs& dialogs, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const WorkStopped& stopped) {
        dialogs.information(stopped.message());
    } catch (const std::exception& error) {
        dialogs.error(errorText(error));
    }
    return false;
}
