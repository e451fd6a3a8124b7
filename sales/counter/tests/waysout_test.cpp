// The counter left by every way that is not a save, with an item half typed
// in each box of its line: the half line is stored nowhere and moves no
// stock. The sale's own document, kept as given up or cut off as the
// counter keeps it, is the counter's design and is not compared.

#include "app/settings.h"
#include "app/testing/entrywaysout.h"
#include "sales/counter/registration.h"
#include "sales/counter/tests/counterfixture.h"

#include <QApplication>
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

// Enter until `done`, as the operator goes through the line's boxes.
void enterUntil(const std::function<bool()>& done) {
    for (int presses = 0; presses < 8 && !done(); ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
}

TEST_F(CounterWaysOut, AHalfTypedItemIsStoredByNoWayOut) {
    // The sales given up are kept as the counter keeps them, without their items.
    exemptFromBooks(Invariant::OrphanRows);

    const auto items = [this] { return count(u"select count(*) from itensorca"_s); };
    const auto codeTyped = [](Form& form) {
        QWidget* code = box(form, "editbar");
        code->setFocus();
        QTest::keyClicks(code, u"10"_s);
        QTest::keyClick(code, Qt::Key_Return);
        QApplication::processEvents();
    };
    const EntryScreen counter{
        u"Pedido de Venda"_s,
        [] { return createScreen(u"Tfrmbalcao0"_s); },
        // A sale with one item entered.
        [&](Form& form) {
            codeTyped(form);
            enterUntil([&] { return items() == 1 && QApplication::focusWidget() == box(form, "editbar"); });
        },
        {{u"editbar"_s, u"10"_s}, {u"dbeqtd"_s, u"3"_s, codeTyped}},
        {u"Desistir"_s, u"Sair"_s},
        {u"ORCAMENTO"_s}};
    expectNoFault(waysOutFaults(*db, counter));
}

}  // namespace
