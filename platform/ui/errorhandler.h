#pragma once
// The last stop of an error nobody caught: it is written to the error log and
// shown to the operator, so a failed action never looks like a success.

#include <exception>
#include <functional>

class QString;

// Logs and shows one uncaught error.
void reportUnhandledError(const QString& message);

// Runs one event dispatch; an exception escaping it is reported and the
// dispatch counts as not handled.
bool dispatchReportingErrors(const std::function<bool()>& dispatch);
