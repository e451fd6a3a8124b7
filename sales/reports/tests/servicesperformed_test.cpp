/*
 * Checks the service-order list at three levels: the SQL selection, the page model built from it,
 * and the screen that starts the print. The fixture inserts a small set of orders and parts whose
 * dates, client names and amounts make each filter give a different result. The helpers run the
 * same selection and return either order numbers, for filter and sort order, or report texts, for
 * layout and sums. The screen tests instead drive the form with keys and clicks and read the
 * preview it opens.
 */
#include "app/testing/menuentries.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/maskedit.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/radiogroup.h"
#include "platform/ui/screens.h"
#include "sales/reports/frmrprv1.h"
#include "sales/reports/qrmdprv1.h"
#include "sales/reports/registration.h"
#include "sales/reports/resultrow.h"
#include "sales/reports/servicesperformed.h"
#include "reportkit/filterboxes.h"
#include "salesfixture.h"

#include <QCheckBox>
#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ServicesPerformed : public SalesFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the inserts below use its database.
        SalesFixture::SetUp();
        // 1: delivered; 2: a quote; 3: delivered before 2000; 4: open, no
        // items; 5: the same day as 1, for a client whose name comes first.
        addOrder(1, "ZECA", day, QDate(2024, 3, 8), "1");
        addOrder(2, "BETO", day, {}, "2");
        addOrder(3, "CARLA", day.addDays(1), QDate(1999, 12, 31), "1");
        addOrder(4, "DORA", day.addDays(1), {}, "1");
        addOrder(5, "ANA", day, QDate(2024, 3, 9), "1");
        addPart(1, 100, "30", "12");
        addPart(1, 200, "20", "8");
        addPart(2, 100, "15", "6");
        addPart(3, 100, "10", "4");
        addPart(5, 100, "5", "2");
    }
    // An invalid `delivered` is stored as null. The client code is 10 for each order, so only the
    // name written into the order itself tells the clients apart and decides their place in the
    // list.
    void addOrder(int number, const char* client, const QDate& entry, const QDate& delivered, const char* status,
                  int company = 1) {
        db->execute(
            "insert into ordemserv (ord_numero, emp_codigo, cli_codigo, ord_cliente, ord_data, ord_entregue, "
            "ord_status) values (:n, :emp, 10, :c, :d, :e, :s)",
            {{"n", number},
             {"emp", company},
             {"c", client},
             {"d", QDateTime(entry, {})},
             {"e", delivered.isValid() ? QVariant(QDateTime(delivered, {})) : QVariant()},
             {"s", status}});
    }
    void addPart(int order, int product, const char* total, const char* cost) {
        // The item number is counted from the rows already stored: the first part of order 1
        // becomes item 1, the second item 2. The parts of an order must therefore be inserted one
        // after another.
        db->execute(
            "insert into itos (ord_numero, pro_codigo, ite_nitem, ite_total, ite_totcusto) values (:o, :p, "
            "(select count(*) + 1 from itos where ord_numero = :o), :t, :c)",
            {{"o", order}, {"p", product}, {"t", currencyValue(money(total))}, {"c", currencyValue(money(cost))}});
    }
    // Keeps the order in which the query returns the rows, so comparing the list checks the
    // sorting as well as the filter.
    QList<int> selected(const ServicesFilter& f) {
        const Statement s = servicesSelection(f);
        QList<int> orders;
        const ResultSet rows = db->query(s.sql, s.params);
        for (const ResultRow row : rowsOf(rows)) orders << row.integer(u"ORD_NUMERO"_s);
        return orders;
    }
    // The detail and summary texts of the report of `f`.
    QStringList reportTexts(const ServicesFilter& f) {
        const Statement s = servicesSelection(f);
        const ResultSet orders = db->query(s.sql, s.params);
        // The rows of `orders` carry no sums; the report asks for them order by order through the
        // callback, which reads the items from the database. The print time is fixed at 18:00 so
        // that the texts do not depend on the clock.
        TQRMDprv1 report(servicesCompanyName(*db, f.company), f.from, f.to, QDateTime(day, QTime(18, 0)), orders,
                         [this](int order) { return orderSums(*db, order); });
        QStringList texts;
        for (const Page& page : report.pages().pages) texts << page.texts();
        return texts;
    }
};

// Order 2 has no delivery date, yet the undelivered list holds only 3 and 4, because a quote is
// not an undelivered order.
TEST_F(ServicesPerformed, SelectionsByDateAndState) {
    const QDate from = day, to = day.addDays(10);
    // One day's orders by the client's name.
    EXPECT_EQ(selected({.from = from, .to = to}), (QList<int>{5, 2, 1, 3, 4}));
    EXPECT_EQ(selected({.from = from, .to = to, .onlyQuotes = true}), QList<int>{2});
    // Delivered before 2000 counts as not delivered.
    EXPECT_EQ(selected({.from = from, .to = to, .notDelivered = true}), (QList<int>{3, 4}));
    // By delivery the range applies to the delivery date and also sets the order: 8 March (1)
    // comes before 9 March (5), although ANA sorts before ZECA. Order 3, delivered in 1999, falls
    // out.
    EXPECT_EQ(selected({.from = from, .to = to, .byDelivery = true}), (QList<int>{1, 5}));
    // No date can be both inside the 2024 range and before 2000, so the two conditions together
    // select nothing.
    EXPECT_TRUE(selected({.from = from, .to = to, .byDelivery = true, .notDelivered = true}).isEmpty());
}

TEST_F(ServicesPerformed, PageModelSumsEachOrderAndLeavesAnOrderWithoutItemsEmpty) {
    const QString text = reportTexts({.from = day, .to = day.addDays(10)}).join(u'|');
    EXPECT_TRUE(text.contains(u"LOJA UM COMERCIO LTDA"_s));
    EXPECT_TRUE(text.contains(u"SERVIÇOS EFETUADOS"_s));
    EXPECT_TRUE(text.contains(u"Período: 05/03/2024 A 15/03/2024"_s));
    // Cost comes before price: 12 + 8 = 20 and 30 + 20 = 50.
    EXPECT_TRUE(text.contains(u"ZECA|05/03/2024|08/03/2024|1|20,00|50,00"_s)) << text.toStdString();
    // The empty text after the entry date is the missing delivery, and the two after the number
    // are the sums, left blank and not printed as 0,00. DORA has the latest date and name, so
    // TOTAL follows at once.
    EXPECT_TRUE(text.contains(u"DORA|06/03/2024||4|||TOTAL"_s)) << text.toStdString();
    // Costs 20 + 6 + 4 + 2 and prices 50 + 15 + 10 + 5 of orders 1, 2, 3 and 5.
    EXPECT_TRUE(text.contains(u"TOTAL|32,00|80,00"_s)) << text.toStdString();
}

TEST_F(ServicesPerformed, AnEmptyListAndAMissingCompany) {
    db->execute("delete from empresa");
    const QString text =
        reportTexts({.from = day, .to = day.addDays(10), .byDelivery = true, .notDelivered = true}).join(u'|');
    EXPECT_TRUE(text.contains(u"Empresa Inválida"_s));
    EXPECT_TRUE(text.contains(u"TOTAL|0,00|0,00"_s)) << text.toStdString();
}

// Each company's orders under its own heading, the company chosen on the
// screen; at first the first company.
TEST_F(ServicesPerformed, TheListIsOneCompanysOrders) {
    db->execute(
        "insert into empresa (emp_empresa, emp_descricao, emp_fantasia) values (2, 'LOJA DOIS LTDA', 'LOJA DOIS')");
    // The insert went straight to the database, so the dataset must read again to hold the second
    // company.
    dmvend->tblempresa->refresh();
    addOrder(6, "EVA", day, QDate(2024, 3, 8), "1", 2);
    addPart(6, 100, "40", "16");
    EXPECT_FALSE(selected({.from = day, .to = day.addDays(10)}).contains(6));
    EXPECT_EQ(selected({.from = day, .to = day.addDays(10), .company = 2}), QList<int>{6});

    FormHandle<Tfrmrprv1> form = openScreen<Tfrmrprv1>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->dblempresa->currentText(), u"LOJA UM COMERCIO LTDA"_s);
    const auto print = [&] {
        // Each call types both dates again, as digits only (05032024), so the two prints cover the
        // same single day and differ only in the company.
        for (MaskEdit* date : {form->JvDateEdit1, form->JvDateEdit2}) {
            date->setFocus();
            QTest::keyClicks(date, day.toString(u"ddMMyyyy"_s));
        }
        QString text;
        // The modal step must be in place before the click, since the preview holds up the click
        // until it is closed. The step collects the page texts first and then closes it.
        ScriptedModals preview{modalStep<ReportPreview>([&text](ReportPreview& p) {
            for (const Page& page : p.model().pages) text += page.texts().join(u'|');
            p.close();
        })};
        form->btnimprimir->click();
        return text;
    };
    const QString first = print();
    EXPECT_TRUE(first.contains(u"LOJA UM COMERCIO LTDA"_s));
    EXPECT_FALSE(first.contains(u"EVA"_s)) << first.toStdString();
    // Only orders 1, 2 and 5 were entered on this day: 20 + 6 + 2 = 28 and 50 + 15 + 5 = 70.
    EXPECT_TRUE(first.contains(u"TOTAL|28,00|70,00"_s)) << first.toStdString();
    form->dblempresa->setFocus();
    QTest::keyClick(form->dblempresa, Qt::Key_Down);
    ASSERT_EQ(form->dblempresa->currentText(), u"LOJA DOIS LTDA"_s);
    const QString second = print();
    EXPECT_TRUE(second.contains(u"LOJA DOIS LTDA"_s));
    EXPECT_FALSE(second.contains(u"LOJA UM"_s));
    EXPECT_TRUE(second.contains(u"EVA|05/03/2024|08/03/2024|6|16,00|40,00"_s)) << second.toStdString();
    EXPECT_TRUE(second.contains(u"TOTAL|16,00|40,00"_s)) << second.toStdString();
}

TEST_F(ServicesPerformed, TheMenuOpensTheScreenAndItsTwoBoxesExcludeEachOther) {
    registerSalesReports();
    const MenuEntry* entry = menuEntry(u"Relação das Ordens de Serviço"_s);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->screen(), u"Tfrmrprv1"_s);
    EXPECT_TRUE(isScreenRegistered(entry->screen()));
    FormHandle<Tfrmrprv1> form = openScreen<Tfrmrprv1>();
    // Each box is checked while the other is on, so the exclusion is tried in both directions.
    form->CheckBox1->click();
    form->CheckBox2->click();
    EXPECT_FALSE(form->CheckBox1->isChecked());
    form->CheckBox1->click();
    EXPECT_FALSE(form->CheckBox2->isChecked());
    saveScreenshot(*form, u"tfrmrprv1"_s);
}

}  // namespace
