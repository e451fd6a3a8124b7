// The documents browsers' reprints on a real display: "Imprimir A4" in
// "Pesquisa Orçamentos" and the pharmacy's reprint, each answered Yes to
// "Deseja reemitir este pedido?", the preview closed, and the browser taking
// clicks and keys again.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "nfe/screens/pesqorca.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmedorcafarma.h"
#include "sales/counter/tests/counterfixture.h"

#include <QApplication>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Where the first row of `list` shows on screen, when it shows.
std::optional<QPoint> firstRow(const QAbstractItemView* list) {
    const QRect shown = list->visualRect(list->model()->index(0, 0, list->rootIndex()));
    if (shown.isEmpty()) return std::nullopt;
    return list->viewport()->mapToGlobal(shown.center());
}

// A browser's document clicked, its print button clicked and answered Yes,
// the preview closed; then a click on the document's first item and Down
// typed there must move to the next item.
void reprintThenBrowse(Walkthrough& steps, XInput& x, Form& browser, const QAbstractItemView* documents, int document,
                       QPushButton* print, const QAbstractItemView* items) {
    steps
        .then(
            u"the browser listing the document"_s,
            [&browser, documents, document] { return browser.isActiveWindow() && rowShowing(documents, document); },
            [&x, documents, document] { x.click(*rowShowing(documents, document)); })
        .then(
            u"the document chosen"_s, [documents] { return documents->hasFocus(); }, [&x, print] { x.click(print); });
    answerWithEnter(steps, x, u"Deseja reemitir este pedido?"_s);
    closePreview(steps, x, u"the order's preview"_s)
        .then(
            u"the browser in front again, with the items"_s,
            [&browser, items] { return browser.isActiveWindow() && items->model()->rowCount() > 1 && firstRow(items); },
            [&x, items] { x.click(*firstRow(items)); })
        .then(
            u"the first item chosen"_s, [items] { return screen::hasKeys(items) && items->currentIndex().row() == 0; },
            [&x] { x.key(XK_Down); })
        .then(u"the next item after the Down typed there"_s, [items] { return items->currentIndex().row() == 1; });
}

class DocumentsBrowserOnDisplay : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        registerSubsystems();
        gTerminal = 0;
        gTipoLoja = u"MADE"_s;  // lists the documents of past days
        db->execute(u"update empresa set emp_tipopedido = 2, emp_tipoorca = 0"_s);
        dmvend->tblempresa->refresh();
    }
    XInput x;
};

TEST_F(DocumentsBrowserOnDisplay, TheA4ReprintLeavesTheBrowserTakingKeys) {
    FormHandle<Tfrmedorca> browser = openScreen<Tfrmedorca>();
    ASSERT_TRUE(browser);
    gTipoLoja = u"COME"_s;
    Walkthrough steps;
    reprintThenBrowse(steps, x, *browser, browser->DBGrid1, 100, browser->btnimprimirA4, browser->DBGrid2);
    walk(steps);
}

class PharmacyBrowserOnDisplay : public CounterFixture {
protected:
    PharmacyBrowserOnDisplay() {
        // Its documents and stocks are written by hand, moving no stock by the rule.
        exemptFromBooks(Invariant::Stock);
        // The sale reprinted is written by hand, without payment lines.
        exemptFromBooks(Invariant::SalePayments);
    }
    void SetUp() override {
        CounterFixture::SetUp();
        registerSubsystems();
        addProduct({.code = 10, .description = u"DIPIRONA GOTAS"_s, .preco = 8});
        addProduct({.code = 11, .description = u"AAS INFANTIL"_s, .preco = 8});
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_formapg, orc_tipo, orc_data, orc_hora, "
            "cli_codigo, orc_nome, fun_codigo, onf_total, orc_desconto) "
            "values (1, 2, 900, 1, 'O', cast(shop_now() as date), '10:15:00', 1, 'CONSUMIDOR', 7, 16, 0)"_s);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, ite_quantidade, "
            "ite_unitario, ite_desconto, ite_total) values (1, 2, 1, 10, 'DIPIRONA GOTAS', 1, 8, 0, 8)"_s);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, ite_quantidade, "
            "ite_unitario, ite_desconto, ite_total) values (1, 2, 2, 11, 'AAS INFANTIL', 1, 8, 0, 8)"_s);
        db->execute(u"update empresa set emp_tipopedido = 2, emp_tipoorca = 0"_s);
        dmvend->tblempresa->refresh();
    }
};

TEST_F(PharmacyBrowserOnDisplay, TheReprintLeavesTheBrowserTakingKeys) {
    XInput x;
    FormHandle<Tfrmedorcafarma> browser = openScreen<Tfrmedorcafarma>();
    ASSERT_TRUE(browser);
    Walkthrough steps;
    reprintThenBrowse(steps, x, *browser, browser->DBGrid1, 900, browser->btnimprimir, browser->DBGrid2);
    walk(steps);
}

}  // namespace
