/*
 * Checks the birthday list against a real table of customers: which rows a request picks, by day
 * and month of birth or by date of registration, and how the pages print. Each test starts from
 * the customers SetUp stores, turns a request into rows through birthdayListRows, and counts them,
 * reads their names or hands them to writeBirthdayList for comparison with a golden file. Counts
 * in the tests rest on the dates SetUp gives, so a customer added there changes them.
 */
#include "masterdata/birthdaylist.h"
#include "platform/testing/golden.h"
#include "masterdata/tests/lookupfixture.h"

using namespace Qt::StringLiterals;

namespace {

class BirthdayList : public MasterdataFixture {
protected:
    void SetUp() override {
        MasterdataFixture::SetUp();
        // The customers below carry cid_codigo 1, so their city goes in first.
        db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (1, 'CAMPINAS', 'SP')"_s);
        // Thirty customers born between 5 and 20 March, and three just outside.
        for (int i = 1; i <= 30; ++i)
            customer(100 + i, u"CLIENTE %1"_s.arg(i, 2, 10, QChar(u'0')), QDate(1980 + i, 3, 5 + (i % 16)),
                     QDate(2024, 1, i % 28 + 1));
        // The loop above gives the days 5 + i % 16: i = 16 falls on 5 March, i = 15 on 20 March,
        // and none outside.
        customer(31, u"QUATRO DE MARCO"_s, QDate(1990, 3, 4), QDate(2024, 2, 1));
        customer(32, u"VINTE E UM DE MARCO"_s, QDate(1990, 3, 21), QDate(2024, 2, 2));
        customer(33, u"DEZ DE ABRIL"_s, QDate(1990, 4, 10), QDate(2024, 2, 3));
    }
    void customer(int code, const QString& name, QDate born, QDate registered) {
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_bairro, cid_codigo, cli_estado, "
            u"cli_telefone, cli_nascimento, cli_dtatualiza) values (:c, :n, 'RUA DAS FLORES, 10', 'CENTRO', 1, "
            u"'SP', '(19) 3232-0000', :b, :r)"_s,
            {{u"c"_s, code}, {u"n"_s, name}, {u"b"_s, born.startOfDay()}, {u"r"_s, registered.startOfDay()}});
    }
    // A new report for each call and a fixed print date keep the bytes the same from run to run; a
    // form feed parts the pages.
    QByteArray pages(const BirthdayListRequest& request) {
        TextReport report(birthdayListSettings());
        writeBirthdayList(report, birthdayListRows(*db, request), request, u"LOJA TESTE"_s, QDate(2026, 12, 15));
        return report.previewPages().join(u"\n\f\n"_s).toUtf8();
    }
    int rows(const BirthdayListRequest& request) { return int(birthdayListRows(*db, request).rows.size()); }
};

TEST_F(BirthdayList, DaysOfOneMonthOverTwoPages) {
    const BirthdayListRequest march{u"05/03"_s, u"20/03"_s, {}, {}};
    EXPECT_EQ(rows(march), 30);
    const QByteArray first = pages(march);
    EXPECT_EQ(goldenMismatch(u"aniversariantes.txt"_s, first), QString());
    // Each report numbers its pages from 1.
    EXPECT_EQ(pages(march), first);
}

// Names of the customers listed, in the list's order.
TEST_F(BirthdayList, FromTheFirstDayAndMonthToTheSecondAcrossMonthsAndTheYearsEnd) {
    customer(34, u"TRINTA DE DEZEMBRO"_s, QDate(1970, 12, 30), QDate(2024, 2, 4));
    customer(35, u"DOIS DE JANEIRO"_s, QDate(1975, 1, 2), QDate(2024, 2, 5));
    customer(36, u"VINTE DE DEZEMBRO"_s, QDate(1975, 12, 20), QDate(2024, 2, 6));
    const auto names = [this](const QString& first, const QString& second) {
        QStringList listed;
        for (const QVariantList& row : birthdayListRows(*db, {first, second, {}, {}}).rows) listed << row.at(1).toString();
        return listed;
    };
    EXPECT_EQ(names(u"21/03"_s, u"10/04"_s), (QStringList{u"VINTE E UM DE MARCO"_s, u"DEZ DE ABRIL"_s}));
    // The first day comes later in the year than the second, so the range runs over New Year; 20
    // December stays out.
    EXPECT_EQ(names(u"25/12"_s, u"05/01"_s), (QStringList{u"TRINTA DE DEZEMBRO"_s, u"DOIS DE JANEIRO"_s}));
    EXPECT_EQ(rows({u"25/03"_s, u"05/04"_s, {}, {}}), 0);
    // The thirty, plus 4 and 21 March; 10 April lies past the end.
    EXPECT_EQ(rows({u"04/03"_s, u"04/04"_s, {}, {}}), 32);
    EXPECT_EQ(rows({u"10/04"_s, u"10/04"_s, {}, {}}), 1);
    // A box that is no number counts as day 0.
    EXPECT_EQ(rows({u"xx/03"_s, u"04/03"_s, {}, {}}), 1);
}

TEST_F(BirthdayList, RegistrationRange) {
    EXPECT_EQ(rows({{}, {}, QDate(2024, 2, 1), QDate(2024, 2, 3)}), 3);
    // With the second date left out no row comes; it is not an open end.
    EXPECT_EQ(rows({{}, {}, QDate(2024, 2, 1), {}}), 0);
}

}  // namespace
