/*
 * Turns a signal into an ordinary call: the handler writes a byte into a pipe, the event loop sees
 * the read end fill, and the notifier's slot runs onSignal.
 */
#include "app/terminationsignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

int wakeUp[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void signalReceived(int signalNumber) {
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
}

}  // namespace

void onTerminationSignals(QObject* context, std::function<void()> onSignal) {
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal = std::move(onSignal)] {
        unsigned char byte;
        // Empties the pipe first, so signals already waiting share one call.
        while (::read(wakeUp[0], &byte, 1) > 0) {}
        onSignal();
    });
    // Handlers go in last, since they need the pipe's write end.
    struct sigaction action {};
    action.sa_handler = signalReceived;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}
