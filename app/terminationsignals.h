#pragma once
// A termination request (SIGINT, SIGTERM, SIGHUP) reaches the program as a
// call in its own thread, so it can end in order: windows closed, connections
// detached. Firebird's client library installs handlers of its own on its
// first attachment, which only shut its engine down, once, and leave the
// program running with no database; these replace them, so install them after
// the database is open.

#include <functional>

class QObject;

// `onSignal` runs in `context`'s thread for every signal received, for as long
// as `context` lives. Install once per program.
void onTerminationSignals(QObject* context, std::function<void()> onSignal);
