#pragma once
// The clocks of a test: the computer's zone and the shop's instant, each
// back as it was when the guard goes.

#include "platform/clock/shopclock.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The computer's clock in the zone `tz` (as TZ names it) while this lives;
// the zone it had comes back after.
class ZonaDoComputador {
public:
    explicit ZonaDoComputador(const char* tz) {
        if (qEnvironmentVariableIsSet("TZ")) anterior_ = qgetenv("TZ");
        Muda(tz);
    }
    ~ZonaDoComputador() {
        if (anterior_) qputenv("TZ", *anterior_);
        else qunsetenv("TZ");
        tzset();
    }
    ZonaDoComputador(const ZonaDoComputador&) = delete;
    ZonaDoComputador& operator=(const ZonaDoComputador&) = delete;
    void Muda(const char* tz) {
        qputenv("TZ", tz);
        tzset();
    }

private:
    std::optional<QByteArray> anterior_;
};

// The shop's clock set to `instant` while this lives, running on from it;
// the computer's clock after.
class ShopClockAt {
public:
    explicit ShopClockAt(const QDateTime& instant) { setShopClock(instant); }
    ~ShopClockAt() { setShopClock({}); }
    ShopClockAt(const ShopClockAt&) = delete;
    ShopClockAt& operator=(const ShopClockAt&) = delete;
};

// `time` of `day` on São Paulo's clock.
inline QDateTime inSaoPaulo(QDate day, QTime time) {
    return QDateTime(day, time, QTimeZone(QByteArrayLiteral("America/Sao_Paulo")));
}

// The clocks a shop's day is tested on: the shop's evening (22:30 in São
// Paulo) and the first hour of its next day (00:30) on a computer kept on
// UTC, and the evening on a terminal kept in Tokyo. Each falls on a day of its
// own a few days ahead of the computer's, so that a date or an hour read from
// the computer's clock shows.
struct ShopClockCase {
    const char* computerZone;
    QDateTime shopInstant;
};
inline std::vector<ShopClockCase> shopClockCases() {
    const QDate day = QDate::currentDate().addDays(3);
    return {{"UTC", inSaoPaulo(day, QTime(22, 30))},
            {"UTC", inSaoPaulo(day.addDays(2), QTime(0, 30))},
            {"Asia/Tokyo", inSaoPaulo(day.addDays(4), QTime(22, 30))}};
}

// The case's computer zone and the shop's clock set to its instant, whose
// date() and time() are São Paulo's.
class ShopClockOn {
public:
    explicit ShopClockOn(const ShopClockCase& c) : zone_(c.computerZone), clock_(c.shopInstant) {}

private:
    ZonaDoComputador zone_;
    ShopClockAt clock_;
};

// "UTC 22/12 22:30" as a failure names the case.
inline std::string describe(const ShopClockCase& c) {
    return std::string(c.computerZone) + ' ' + c.shopInstant.toString(QStringLiteral("dd/MM hh:mm")).toStdString();
}

// Runs `test` in each of the shop's clock cases, on the case's clocks and
// under its name in the failures.
inline void onEachShopClock(const std::function<void(const ShopClockCase&)>& test) {
    for (const ShopClockCase& c : shopClockCases()) {
        SCOPED_TRACE(describe(c));
        ShopClockOn clock(c);
        test(c);
    }
}
