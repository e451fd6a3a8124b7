/*
 * Checks the UTC offsets and summer-time dates used for Brazilian states, the settings that choose
 * where an offset comes from, and the date texts. GetUTC follows the mode held in the process-wide
 * TimeZoneConf(): fixed state rules, the system's offset or a manual text. Tests that change that
 * shared setting hold a ModoFuso, so the next test starts from the defaults. The fixed rules are
 * tried on chosen dates and then compared day by day with the time-zone database.
 */
#include "nfe/model/datetimeutils.h"
#include "nfe/model/timezoneconf.h"
#include "nfe/model/tests/qtprinters.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Puts the process-wide setting in a mode for one test and back after it.
class ModoFuso {
public:
    explicit ModoFuso(TTimeZoneModoDeteccao modo) { TimeZoneConf().SetModoDeteccao(modo); }
    // Assigns a newly built configuration, so the defaults return and not the mode found before.
    // As a destructor it also runs when a failed ASSERT leaves the test early.
    ~ModoFuso() { TimeZoneConf().Assign(TTimeZoneConf()); }
};

// Noon is the default hour because it stays clear of the midnight at which summer time starts or
// ends.
QDateTime em(int ano, int mes, int dia, int hora = 12) { return QDateTime(QDate(ano, mes, dia), QTime(hora, 0)); }

TEST(GetUTC, FixedStateRules) {
    ModoFuso modo(TTimeZoneModoDeteccao::tzPCN);
    struct Case {
        const char16_t* uf;
        QDateTime quando;
        const char16_t* fuso;
    };
    // State codes are matched exactly: "sp" gets the same -03:00 as the unknown "XX", while "91"
    // and the empty text follow summer time as "SP" does. The midnight rows mark the edges:
    // 2018-11-04 0:00 already has -02:00, and 2019-02-17 still has it at 0:00 but not at 10:00.
    const Case cases[] = {
        {u"SP", em(2018, 1, 15), u"-02:00"},     {u"SP", em(2018, 3, 15), u"-03:00"},
        {u"AM", em(2018, 1, 15), u"-04:00"},     {u"AM", em(2018, 7, 15), u"-04:00"},
        {u"MT", em(2018, 1, 15), u"-03:00"},     {u"MT", em(2018, 7, 15), u"-04:00"},
        {u"AC", em(2018, 1, 15), u"-05:00"},     {u"BA", em(2018, 1, 15), u"-03:00"},
        {u"91", em(2018, 1, 15), u"-02:00"},     {u"", em(2018, 1, 15), u"-02:00"},
        {u"sp", em(2018, 1, 15), u"-03:00"},     {u"XX", em(2018, 1, 15), u"-03:00"},
        {u"SP", em(2018, 11, 4, 0), u"-02:00"},  {u"SP", em(2019, 2, 17, 0), u"-02:00"},
        {u"SP", em(2019, 2, 17, 10), u"-03:00"}, {u"SP", em(2019, 12, 15), u"-03:00"},
        {u"SP", em(2020, 1, 15), u"-03:00"},     {u"SP", em(2012, 2, 25), u"-02:00"},
        {u"SP", em(2012, 2, 27), u"-03:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUTC(c.uf, c.quando), QString::fromUtf16(c.fuso))
            << QString::fromUtf16(c.uf).toStdString() << ' ' << c.quando.toString().toStdString();
}

// The fixed rules agree day by day with the time-zone database on when
// summer time held, and on the offsets the database still gives today.
TEST(GetUTC, AgreesWithTheTimeZoneDatabase) {
    ModoFuso modo(TTimeZoneModoDeteccao::tzPCN);
    struct Zona {
        const char* id;
        const char16_t* uf;
        // First day from which offsets are compared as well; a null date limits the zone to the
        // summer-time check.
        QDate offsetsFrom;
    };
    const Zona zonas[] = {
        {"America/Sao_Paulo", u"SP", QDate(2012, 1, 1)},
        {"America/Manaus", u"AM", QDate(2012, 1, 1)},
        {"America/Noronha", u"PE", QDate()},  // PE's own zone is Recife's
        {"America/Rio_Branco", u"AC", QDate(2013, 11, 11)},  // Acre went back to UTC-5 then
    };
    for (const Zona& z : zonas) {
        const QTimeZone zona(z.id);
        ASSERT_TRUE(zona.isValid()) << z.id;
        for (QDate dia(2012, 1, 1); dia <= QDate(2021, 12, 31); dia = dia.addDays(1)) {
            // The same noon is built twice: in the zone for the database, and as plain local time
            // for the functions under test, which get the state separately.
            const QDateTime meioDia(dia, QTime(12, 0), zona);
            const QDateTime local(dia, QTime(12, 0));
            ASSERT_EQ(IsHorarioDeVerao(z.uf, local), zona.isDaylightTime(meioDia))
                << z.id << ' ' << dia.toString(Qt::ISODate).toStdString();
            if (z.offsetsFrom.isValid() && dia >= z.offsetsFrom) {
                // The offset is in seconds, so -10800 becomes "-", then 3 padded to "03", then the
                // fixed ":00". That form suits these zones, whose offsets are whole hours in the
                // compared period.
                const int s = zona.offsetFromUtc(meioDia);
                const QString esperado =
                    u"%1%2:00"_s.arg(QChar(s < 0 ? u'-' : u'+')).arg(qAbs(s) / 3600, 2, 10, QChar(u'0'));
                ASSERT_EQ(GetUTC(z.uf, local), esperado) << z.id << ' ' << dia.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

TEST(HorarioDeVerao, SeasonBounds) {
    // A season starts in one year and ends in the next: the one begun on 2018-11-04 ends on
    // 2019-02-17. Years without a start or an end give a null date, which callers must test for.
    EXPECT_EQ(GetInicioDoHorarioDeVerao(2017), QDate(2017, 10, 15));
    EXPECT_EQ(GetInicioDoHorarioDeVerao(2018), QDate(2018, 11, 4));
    EXPECT_TRUE(GetInicioDoHorarioDeVerao(2019).isNull());
    EXPECT_EQ(GetFimDoHorarioDeVerao(2019), QDate(2019, 2, 17));
    // The third Sunday of February 2012 is the 19th, two days before Carnival Tuesday on the 21st,
    // so the end moves one week to the 26th.
    EXPECT_EQ(GetFimDoHorarioDeVerao(2012), QDate(2012, 2, 26));  // Carnival Sunday moved it
    EXPECT_TRUE(GetFimDoHorarioDeVerao(2020).isNull());
    EXPECT_EQ(GetDataDaPascoa(2019), QDate(2019, 4, 21));
    // In 1954 and 1981 the plain Gauss formula gives a Sunday one week too late, so these two
    // years exercise its exceptions.
    EXPECT_EQ(GetDataDaPascoa(1954), QDate(1954, 4, 18));
    EXPECT_EQ(GetDataDaPascoa(1981), QDate(1981, 4, 19));
    EXPECT_EQ(GetDataDoCarnaval(2012), QDate(2012, 2, 21));
    // 2019-09-01 is itself a Sunday, so the first day of the month must count.
    EXPECT_EQ(GetPrimeiroDomingoDoMes(2019, 9), QDate(2019, 9, 1));
    EXPECT_EQ(GetTerceiroDomingoDoMes(2019, 2), QDate(2019, 2, 17));
}

TEST(GetUTC, SystemAndManualModes) {
    // Minutes are kept for systems with partial hours: -12600 seconds gives 3 hours and 1800 / 60
    // = 30 minutes, "-03:30". An offset of zero takes the plus sign.
    const int s = QDateTime::currentDateTime().offsetFromUtc();
    const QString sistema = u"%1%2:%3"_s.arg(QChar(s < 0 ? u'-' : u'+'))
                                .arg(qAbs(s) / 3600, 2, 10, QChar(u'0'))
                                .arg(qAbs(s) % 3600 / 60, 2, 10, QChar(u'0'));
    EXPECT_EQ(GetUTCSistema(), sistema);
    // Runs before ModoFuso is built, so it needs the default mode. The state and the 2018 date
    // make no difference: the result is the system's present offset.
    EXPECT_EQ(GetUTC(u"AM", em(2018, 1, 15)), sistema);
    ModoFuso modo(TTimeZoneModoDeteccao::tzManual);
    // Entering manual mode starts from the system's offset, so a text is available before one is
    // set.
    EXPECT_EQ(TimeZoneConf().TimeZoneStr(), sistema);
    TimeZoneConf().SetTimeZoneStr("-03:30");
    EXPECT_EQ(GetUTC(u"AM", em(2018, 1, 15)), u"-03:30");
}

TEST(TTimeZoneConf, ManualOffsetChecks) {
    struct Case {
        const char* valor;
        const char* erro;
    };
    // The rows follow the order of the checks, each value passing the earlier ones: "03:00 " has
    // the required six characters and fails on its sign. Hours run from -11 to +14, so "-12:00" is
    // refused and "+14:00" accepted.
    const Case cases[] = {
        {"-0300", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"03:00 ", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"+a1:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
        {"-03:30", nullptr},
        {"+14:00", nullptr},
    };
    for (const Case& c : cases) {
        TTimeZoneConf conf;
        conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
        // A valid offset goes in first so that, after a refusal, the test can see that the old
        // value was kept.
        conf.SetTimeZoneStr("-01:00");
        if (c.erro) {
            try {
                conf.SetTimeZoneStr(c.valor);
                ADD_FAILURE() << c.valor;
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), c.erro);
            }
            EXPECT_EQ(conf.TimeZoneStr(), u"-01:00");
        } else {
            conf.SetTimeZoneStr(c.valor);
            EXPECT_EQ(conf.TimeZoneStr(), QString(c.valor));
        }
    }
}

TEST(TTimeZoneConf, ModeChanges) {
    TTimeZoneConf conf;
    conf.SetTimeZoneStr("-04:00");
    EXPECT_EQ(conf.TimeZoneStr(), u"");  // only the manual mode keeps a text
    conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    conf.SetTimeZoneStr("-04:00");
    // Leaving manual mode discards the text; on return the system's offset is there, not "-04:00".
    conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    EXPECT_EQ(conf.TimeZoneStr(), u"");
    conf.SetModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    EXPECT_EQ(conf.TimeZoneStr(), GetUTCSistema());
    // A blank text asks for the system's offset again and skips the length check that refuses
    // other short texts.
    conf.SetTimeZoneStr("  ");
    EXPECT_EQ(conf.TimeZoneStr(), GetUTCSistema());
    TTimeZoneConf copia;
    copia.Assign(conf);
    EXPECT_EQ(copia.ModoDeteccao(), TTimeZoneModoDeteccao::tzManual);
    EXPECT_EQ(copia.TimeZoneStr(), conf.TimeZoneStr());
}

TEST(DateTimeTodh, FormatsWithoutMillisecondsOrOffset) {
    EXPECT_EQ(DateTimeTodh(QDateTime(QDate(2019, 3, 5), QTime(8, 7, 9, 500))), u"2019-03-05T08:07:09");
    // An invalid date does not give an empty text but a fixed date in 1899, so the output keeps
    // its form.
    EXPECT_EQ(DateTimeTodh(QDateTime()), u"1899-12-30T00:00:00");
    EXPECT_EQ(PoemZeros(7, 3), u"007");
    // A number too long for the width loses its leading digits: 12345 at width 3 leaves "345".
    EXPECT_EQ(PoemZeros(12345, 3), u"345");
}

}  // namespace
