#include "platform/clock/shopclock.h"
#include "platform/testing/shopclockat.h"

#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The shop's state for one test, and none after it.
class ShopState {
public:
    explicit ShopState(const QString& uf) { setShopState(uf); }
    ~ShopState() { setShopState({}); }
};

QDateTime utc(int day, int hour, int minute) { return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC); }

}  // namespace

// The shop's day and hour are its state's, on both sides of the computer's
// midnight: 01:30 and 03:30 UTC are 22:30 of the day before and 00:30 in
// São Paulo, an hour and two earlier in Manaus and Rio Branco.
TEST(ShopClock, GivesTheStatesDayAndHour) {
    struct Case {
        const char16_t* uf;
        QDateTime instant;
        QDate day;
        QTime time;
        int offsetMinutes;
    };
    const Case cases[] = {
        {u"SP", utc(19, 1, 30), QDate(2026, 12, 18), QTime(22, 30), -180},
        {u"SP", utc(19, 3, 30), QDate(2026, 12, 19), QTime(0, 30), -180},
        {u"", utc(19, 1, 30), QDate(2026, 12, 18), QTime(22, 30), -180},
        {u"AM", utc(19, 3, 30), QDate(2026, 12, 18), QTime(23, 30), -240},
        {u"AC", utc(19, 4, 30), QDate(2026, 12, 18), QTime(23, 30), -300},
        {u"RJ", utc(18, 12, 0), QDate(2026, 12, 18), QTime(9, 0), -180},
    };
    for (const Case& c : cases) {
        ShopState state(QString::fromUtf16(c.uf));
        ShopClockAt clock(c.instant);
        const QDateTime now = shopNow();
        EXPECT_EQ(shopToday(), c.day) << QString::fromUtf16(c.uf).toStdString();
        EXPECT_EQ(shopTime().toString(u"hh:mm"_s), c.time.toString(u"hh:mm"_s)) << QString::fromUtf16(c.uf).toStdString();
        EXPECT_EQ(now.offsetFromUtc(), c.offsetMinutes * 60);
        EXPECT_LE(qAbs(now.secsTo(c.instant)), 5);
    }
}

// The computer's zone changes nothing: a terminal on UTC, in Tokyo or in
// Manaus reads the shop's day and hour.
TEST(ShopClock, IgnoresTheComputersZone) {
    ShopState state(u"SP"_s);
    ShopClockAt clock(utc(19, 1, 30));
    for (const char* zone : {"UTC", "Asia/Tokyo", "America/Manaus", "Pacific/Kiritimati", "America/Sao_Paulo"}) {
        ZonaDoComputador computer(zone);
        EXPECT_EQ(shopToday(), QDate(2026, 12, 18)) << zone;
        EXPECT_EQ(shopTime().hour(), 22) << zone;
        EXPECT_EQ(shopNow().toString(u"yyyy-MM-ddTHH:mm"_s), u"2026-12-18T22:30"_s) << zone;
    }
}

// A clock set for a test runs on from its instant; unset, it is the
// computer's again. Each change is counted, for the copies of the clock.
TEST(ShopClock, RunsOnFromTheInstantSetAndBack) {
    const quint64 before = shopClockGeneration();
    {
        ShopClockAt clock(utc(19, 2, 59));
        EXPECT_GT(shopClockGeneration(), before);
        const QDateTime first = shopNow();
        QThread::msleep(20);
        EXPECT_GT(shopNow(), first);
        EXPECT_LE(first.secsTo(shopNow()), 5);
    }
    EXPECT_LE(qAbs(shopNow().secsTo(QDateTime::currentDateTimeUtc())), 5);
    const quint64 unset = shopClockGeneration();
    setShopState(u"AM"_s);
    EXPECT_GT(shopClockGeneration(), unset);
    setShopState({});
}

// A moment shown on a state's clock keeps its instant.
TEST(ShopClock, ShowsAMomentOnAStatesClock) {
    const QDateTime moment = NoFusoDoEstado(utc(19, 1, 30), u"SP"_s);
    EXPECT_EQ(moment, utc(19, 1, 30));
    EXPECT_EQ(moment.toString(Qt::ISODate), u"2026-12-18T22:30:00-03:00"_s);
    EXPECT_EQ(AgoraNoEstado(u"AC"_s).offsetFromUtc(), -5 * 3600);
}
