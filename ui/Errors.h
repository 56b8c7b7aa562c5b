#pragma once

#include <exception>
#include <functional>

#include <QString>

class Dialogs;

// The text a user sees for an escaping error: the innermost non-empty message
// of a nested error, with "." added when its last character sorts after ".".
QString errorText(const std::exception& error);

// Runs one event handler. An error that escapes it stops the handler and is
// shown in an error box; it never reaches the event loop. False when it was
// stopped.
bool guarded(Dialogs& dialogs, const std::function<void()>& handler);
