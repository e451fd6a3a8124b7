// The documents browsers' reprints on a real display: "Imprimir A4" in
// "Pesquisa Orçamentos" and the pharmacy's reprint, each answered Yes to
// "Deseja reemitir este pedido?", the preview closed, and the browser taking
// keys again.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "nfe/screens/pesqorca.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/db/dataset.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmedorcafarma.h"
#include "sales/counter/tests/counterfixture.h"

#include <QApplication>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// A browser's row clicked, its print button clicked and answered Yes, the
// preview closed; then Alt+S typed at the browser must reach a button of
// that mnemonic ("&Sair", or "&Seleção" where both are).
void reprintThenType(Walkthrough& steps, XInput& x, Form& browser, const QAbstractItemView* list, int document,
                     QPushButton* print) {
    steps.then(u"the browser listing the document"_s,
               [&browser, list, document] { return browser.isActiveWindow() && rowShowing(list, document); },
               [&x, list, document] { x.click(*rowShowing(list, document)); })
        .then(u"the document chosen"_s, [list] { return list->hasFocus(); }, [&x, print] { x.click(print); })
        .then(u"the question to print again"_s,
              [] { return screen::question(u"Deseja reemitir este pedido?"_s) != nullptr; },
              [&x] { x.key(XK_Return); })
        .then(u"the order's preview"_s, [] { return screen::active<ReportPreview>() != nullptr; },
              [&x] { x.click(buttonOf(screen::active<ReportPreview>(), u"Fechar"_s)); })
        .then(u"the browser in front again"_s, [&browser] { return browser.isActiveWindow(); },
              [&x] { x.key(XK_s, {XK_Alt_L}); })
        .then(u"the focus on a button of S after the Alt+S typed there"_s, [&browser] {
            auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
            return button && browser.isAncestorOf(button) && button->text().startsWith(u"&S"_s);
        });
}

class DocumentsBrowserOnDisplay : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        registerSubsystems();
        gTerminal = 0;
        gTipoLoja = u"MADE"_s;  // lists the documents of past days
        item(100, 123, {{u"pro_descricao"_s, u"PRODUTO 1"_s}});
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
    reprintThenType(steps, x, *browser, browser->DBGrid1, 100, browser->btnimprimirA4);
    walk(steps);
}

class PharmacyBrowserOnDisplay : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        registerSubsystems();
        addProduct({.code = 10, .description = u"DIPIRONA GOTAS"_s, .preco = 8});
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_formapg, orc_tipo, orc_data, orc_hora, "
            "cli_codigo, orc_nome, fun_codigo, onf_total, orc_desconto) "
            "values (1, 2, 900, 1, 'O', current_date, '10:15:00', 1, 'CONSUMIDOR', 7, 16, 0)"_s);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, ite_quantidade, "
            "ite_unitario, ite_desconto, ite_total) values (1, 2, 1, 10, 'DIPIRONA GOTAS', 2, 8, 0, 16)"_s);
        db->execute(u"update empresa set emp_tipopedido = 2, emp_tipoorca = 0"_s);
        dmvend->tblempresa->refresh();
    }
};

TEST_F(PharmacyBrowserOnDisplay, TheReprintLeavesTheBrowserTakingKeys) {
    XInput x;
    FormHandle<Tfrmedorcafarma> browser = openScreen<Tfrmedorcafarma>();
    ASSERT_TRUE(browser);
    Walkthrough steps;
    reprintThenType(steps, x, *browser, browser->DBGrid1, 900, browser->btnimprimir);
    walk(steps);
}

}  // namespace
