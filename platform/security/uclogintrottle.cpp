/*
 * Counts failures in a row for each login, in memory only, and works out the wait from them; the
 * caller does the waiting and reports each outcome.
 */
#include "platform/security/uclogintrottle.h"

#include <algorithm>

UCLoginThrottle::UCLoginThrottle(int freeFailures, std::chrono::milliseconds firstDelay,
                                 std::chrono::milliseconds maximum)
    : freeFailures_(freeFailures), firstDelay_(firstDelay), maximum_(maximum) {}

// With 3 free failures and a first delay of 1 s, 2 failures give no wait, 3 give 1 s and 5 give 4
// s.
std::chrono::milliseconds UCLoginThrottle::delayBeforeAttempt(const QString& login) const {
    const int over = failures_.value(login.toUpper()) - freeFailures_;
    if (over < 0 || firstDelay_.count() <= 0) return std::chrono::milliseconds(0);
    // Doubles only up to the maximum, so a long run of failures cannot overflow.
    auto delay = firstDelay_;
    for (int i = 0; i < over && delay < maximum_; ++i) delay *= 2;
    return std::min(delay, maximum_);
}

void UCLoginThrottle::failed(const QString& login) { ++failures_[login.toUpper()]; }

void UCLoginThrottle::succeeded(const QString& login) { failures_.remove(login.toUpper()); }
