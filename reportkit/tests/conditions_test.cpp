/*
 * Checks the clause text and the values bound to it, with no database involved.
 */
#include "reportkit/conditions.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Conditions, NoFilterGivesNoWhereClause) { EXPECT_EQ(Conditions().where(), QString()); }

TEST(Conditions, ValuesTravelAsParametersAndThePeriodTakesItsLastDayWhole) {
    Conditions c;
    // The period ends on 31 March, so `dataf` must be 1 April at 00:00, excluded by "<"; 31 March
    // at 23:59 still counts.
    c.add(u"CLI_CODIGO = :cli"_s, u"cli"_s, 7).addPeriod(u"DOC_DATA"_s, QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(c.where(), u" where CLI_CODIGO = :cli and DOC_DATA >= :datai and DOC_DATA < :dataf"_s);
    EXPECT_EQ(c.params().value(u"cli"_s).toInt(), 7);
    EXPECT_EQ(c.params().value(u"datai"_s).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(c.params().value(u"dataf"_s).toDateTime(), QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
}
