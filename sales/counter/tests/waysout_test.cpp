// The counters left by every way that is not a save, with a sale's first
// item half typed in each box of its line: the half line is stored nowhere
// and moves no stock.

#include "app/settings.h"
#include "app/testing/entrywaysout.h"
#include "sales/counter/registration.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/weighingfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class CounterWaysOut : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        registerCounterSales();
        addProduct({.code = 10, .description = u"ARROZ"_s, .preco = 30});
        gQtdVenda = u"MANU"_s;  // the quantity typed for each item
    }
};

QWidget* box(Form& form, const char* name) { return form.findChild<QWidget*>(QString::fromLatin1(name)); }

// A sale's first item half typed at the counter: its code, or its code left
// for the quantity and a quantity typed. The sale's own document, started by
// the code, is kept or dropped as the counter keeps it, and the company's
// counter that numbered it gives no number back: neither is compared.
EntryScreen halfTypedItem(const QString& name, const std::function<Form*()>& create, const QString& product) {
    const auto codeTyped = [product](Form& form) {
        QWidget* code = box(form, "editbar");
        code->setFocus();
        QTest::keyClicks(code, product);
        QTest::keyClick(code, Qt::Key_Return);
        QApplication::processEvents();
    };
    return {name,
            create,
            {},
            {{u"editbar"_s, product}, {u"dbeqtd"_s, u"3"_s, codeTyped}},
            {u"Desistir"_s, u"Sair"_s},
            {u"ORCAMENTO"_s, u"ORCAMENTO_USO"_s, u"EMPRESA"_s}};
}

TEST_F(CounterWaysOut, AHalfTypedItemIsStoredByNoWayOut) {
    // The sales given up are kept as the counter keeps them, without their items.
    exemptFromBooks(Invariant::OrphanRows);

    expectNoFault(
        waysOutFaults(*db, halfTypedItem(u"Pedido de Venda"_s, [] { return createScreen(u"Tfrmbalcao0"_s); }, u"10"_s)));
    gTipoLoja = u"FARMA"_s;
    expectNoFault(waysOutFaults(
        *db, halfTypedItem(u"Pedido de Venda (farmácia)"_s, [] { return createScreen(u"Tfrmbalcao5"_s); }, u"10"_s)));
}

// A sale of one item at the default counter, its payment opened with F9,
// cash chosen and the amount received typed: no way out records the amount
// or closes the sale. The sale's document, marked given up by "Desistir" as
// the counter marks it, and the terminal's hold on it, let go as it leaves,
// are not compared.
TEST_F(CounterWaysOut, AnAmountTypedInRecebidoIsRecordedByNoWayOut) {
    const auto sale = [this](Form& form) {
        QWidget* code = box(form, "editbar");
        code->setFocus();
        const int before = count(u"select count(*) from itensorca"_s);
        QTest::keyClicks(code, u"10"_s);
        for (int presses = 0; presses < 8 && (count(u"select count(*) from itensorca"_s) == before ||
                                              QApplication::focusWidget() != code);
             ++presses) {
            QWidget* focused = QApplication::focusWidget();
            if (focused == box(form, "dbeqtd")) {
                QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(focused, u"1"_s);
            }
            QTest::keyClick(focused, Qt::Key_Return);
            QApplication::processEvents();
        }
        QTest::keyClick(code, Qt::Key_F9);
        QApplication::processEvents();
    };
    const auto cash = [](Form& form) {
        QWidget* paymentForm = box(form, "edit3");
        paymentForm->setFocus();
        QTest::keyClick(paymentForm, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(paymentForm, u"1"_s);
        QTest::keyClick(paymentForm, Qt::Key_Tab);
        QApplication::processEvents();
    };
    const EntryScreen payment{u"Pedido de Venda, pagamento"_s,
                              [] { return createScreen(u"Tfrmbalcao0"_s); },
                              sale,
                              {{u"recebido"_s, u"50"_s, cash}},
                              {u"Desistir"_s, u"Sair"_s},
                              {u"ORCAMENTO"_s, u"ORCAMENTO_USO"_s}};
    expectNoFault(waysOutFaults(*db, payment));
}

class WeighingWaysOut : public WeighingCounter {
protected:
    void SetUp() override {
        WeighingCounter::SetUp();
        registerCounterSales();
        addProduct(20);
        writeParecf(u"SIMOUNAO=0\n"_s);
    }
};

TEST_F(WeighingWaysOut, AHalfTypedItemIsStoredByNoWayOut) {
    // The sales given up are kept as the counter keeps them, without their items.
    exemptFromBooks(Invariant::OrphanRows);

    const auto counter = [this] {
        auto* form = new Tfrmbalcao8;
        form->userControl = control.get();
        return form;
    };
    expectNoFault(waysOutFaults(*db, halfTypedItem(u"Pedido de Venda (balança)"_s, counter, u"20"_s)));
}

}  // namespace
