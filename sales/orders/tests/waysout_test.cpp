// The quote and order screens left by every way that is not a save, with
// something typed in each box of the document's header and of its item
// line: the database stays as it was before the document began, or the
// screen asks first and puts it back on "Sim".

#include "acceptance/tests/operator.h"
#include "app/testing/entrywaysout.h"
#include "app/testing/standinscreen.h"
#include "platform/ui/dblookupcombobox.h"
#include "sales/orders/tests/quotescreenfixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QWidget* box(Form& form, const char* name) { return form.findChild<QWidget*>(QString::fromLatin1(name)); }

// The steps of a document as the operator types it, up to the box named
// last; each box before it is filled and left with Tab.
std::function<void(Form&)> typed(QList<std::pair<const char*, QString>> boxes) {
    return [boxes](Form& form) {
        for (const auto& [name, text] : boxes) {
            if (text.isNull()) {
                op::focus(box(form, name));
                op::tab();
            } else {
                op::fill(box(form, name), text);
            }
        }
    };
}

// "Procurar" clicked, the documents browser handing back stored document `number`.
std::function<void(Form&)> recalled(int number) {
    return [number](Form& form) {
        StandInScreen browser(u"Tfrmedorca"_s);
        browser.onShow([number](Form&) {
            NumeroOrcamento = number;
            EmpresaOrcamento = 1;
        });
        op::click(form.findChild<QPushButton*>(u"btnprocurar"_s));
    };
}

const QStringList giveUps{u"Desistir"_s, u"Sair"_s};
// The company's counters give each new document its number, which a document
// given up does not give back.
const QStringList numbering{u"EMPRESA"_s};

class OrderWaysOut : public QuoteScreenFixture {};

TEST_F(OrderWaysOut, AResellerOrFurnitureDocumentGivenUpLeavesNothing) {
    const QString client = QString::number(Client), product = QString::number(Plain);
    for (const auto& [screen, name] : {std::pair{"Tfrmorcares", u"Pedido (revenda)"_s},
                                       std::pair{"Tfrmorcares3", u"Pedido (móveis)"_s}}) {
        const QString className = QString::fromLatin1(screen);
        // The company left with Tab starts the document.
        const auto started = typed({{"dblempresa", QString()}});
        const auto withClient = typed({{"dblempresa", QString()}, {"dbecliente", client}});
        const auto withProduct = [withClient, product](Form& form) {
            withClient(form);
            op::fill(box(form, "editbar"), product);
        };
        const EntryScreen order{name,
                                [className] { return createScreen(className); },
                                {},
                                {{u"dbecliente"_s, client, started},
                                 {u"editbar"_s, product, withClient},
                                 {u"dbeqtd"_s, u"3"_s, withProduct},
                                 {u"dbeunit"_s, u"9"_s,
                                  [withProduct](Form& form) {
                                      withProduct(form);
                                      op::fill(box(form, "dbeqtd"), u"3"_s);
                                  }}},
                                giveUps,
                                numbering};
        expectNoFault(waysOutFaults(*db, order));
    }
}

// A stored document brought back with "Procurar", a new line typed in each
// of its boxes: no way out adds the line to it.
TEST_F(OrderWaysOut, ALineTypedOnAStoredDocumentIsAddedByNoWayOut) {
    storeDocument(40, 0);
    addLine(40, Plain, 1, Currency(2));
    const QString product = QString::number(Plain);
    for (const auto& [screen, name] : {std::pair{"Tfrmorcares", u"Pedido (revenda), stored"_s},
                                       std::pair{"Tfrmorcares3", u"Pedido (móveis), stored"_s}}) {
        const QString className = QString::fromLatin1(screen);
        const auto withProduct = typed({{"editbar", product}});
        const EntryScreen order{name,
                                [className] { return createScreen(className); },
                                recalled(40),
                                {{u"editbar"_s, product, [](Form& form) { op::focus(box(form, "editbar")); }},
                                 {u"dbeqtd"_s, u"3"_s, withProduct},
                                 {u"dbeunit"_s, u"9"_s, typed({{"editbar", product}, {"dbeqtd", u"3"_s}})}},
                                giveUps,
                                numbering};
        expectNoFault(waysOutFaults(*db, order));
    }
}

class KeyboardQuoteWaysOut : public QuoteFixture {
protected:
    void SetUp() override {
        QuoteFixture::SetUp();
        registerSalesOrders();
        openKeyboardQuoteTerminal();
    }
};

// The item line's boxes, each reached by typing those before it.
QList<EntryBox> keyboardQuoteLine(const QString& product) {
    return {{u"editbar"_s, product, [](Form& form) { op::focus(box(form, "editbar")); }},
            {u"dbeqtd"_s, u"3"_s, typed({{"editbar", product}})},
            {u"dbeunit"_s, u"9"_s, typed({{"editbar", product}, {"dbeqtd", u"3"_s}})},
            {u"DBEdit1"_s, u"5"_s, typed({{"editbar", product}, {"dbeqtd", u"3"_s}, {"dbeunit", u"9"_s}})},
            {u"DBEdit2"_s, u"1"_s,
             typed({{"editbar", product}, {"dbeqtd", u"3"_s}, {"dbeunit", u"9"_s}, {"DBEdit1", QString()}})}};
}

TEST_F(KeyboardQuoteWaysOut, AKeyboardQuoteGivenUpLeavesNothing) {
    const QString product = QString::number(Plain);
    // On a new quote, its item moved on from and F9 pressed, the amount received too.
    const EntryBox received{u"recebido"_s, u"100"_s, [product](Form& form) {
                                typed({{"editbar", product}, {"dbeqtd", u"3"_s}, {"dbeunit", u"9"_s},
                                       {"DBEdit1", QString()}, {"DBEdit2", QString()}})(form);
                                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
                            }};
    const EntryScreen quote{u"Orçamento (teclado)"_s,
                            [] { return createScreen(u"Tfrmbalcao1"_s); },
                            {},
                            keyboardQuoteLine(product) << received,
                            giveUps,
                            numbering};
    expectNoFault(waysOutFaults(*db, quote));

    // A stored quote brought back with "Procurar".
    storeDocument(40, 0);
    addLine(40, Plain, 1, Currency(2));
    const EntryScreen stored{u"Orçamento (teclado), stored"_s,
                             [] { return createScreen(u"Tfrmbalcao1"_s); },
                             recalled(40),
                             keyboardQuoteLine(product),
                             giveUps,
                             numbering};
    expectNoFault(waysOutFaults(*db, stored));
}

}  // namespace
