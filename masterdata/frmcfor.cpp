/*
 * Picks a supplier on the shared tblfornec, so the chosen row stays current there for the opener.
 * The list is in name order while shown and goes back to code order on closing. ModoCadastro links
 * this window and the register: 8 says the register opened it, 9 is set while it opens the
 * register.
 */
#include "masterdata/frmcfor.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/screens.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

Dataset& suppliers() { return *dmvend->tblfornec; }

PickerLayout supplierLayout() {
    return {u"Consulta Fornecedores"_s,
            {760, 480},
            u"Fornecedor"_s,
            {},
            {{u"FOR_CODIGO"_s, u"Fornecedor"_s, 90},
             {u"FOR_NOME"_s, u"Nome"_s, 380},
             {u"FOR_TELEFONE"_s, u"Telefone"_s, 140}},
            true,
            PickerLayout::Enter::InBoxOrList};
}

}  // namespace

Tfrmcfor::Tfrmcfor(QWidget* parent) : PickerWindow(supplierLayout(), dmvend->tblfornec, parent) {}

void Tfrmcfor::FormShow() {
    CodigoSelecionado = 0;
    // Opened by the register itself: no second register from here.
    btncadastrar->setEnabled(ModoCadastro != 8);
    if (!suppliers().isActive()) suppliers().open();
    suppliers().setOrder({u"FOR_NOME"_s});
    Edit1->setFocus();
}

void Tfrmcfor::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    // Reset before the reordering, so an error there cannot leave the mode set for the next
    // caller.
    ModoCadastro = 0;
    dispatchReportingErrors([] {
        suppliers().setOrder({u"FOR_CODIGO"_s});
        return true;
    });
}

// findNearest is given no column, so it relies on the name order set in FormShow.
void Tfrmcfor::search(const QString& text) { suppliers().findNearest(text); }

void Tfrmcfor::handOver() {
    CodigoSelecionado = suppliers().fieldByName(u"FOR_CODIGO"_s).asInteger();
    if (OrigemChamada == u"PROD") {
        // A product screen looking for the products of this supplier.
        dmvend->tbltab->close();
        // The product lookup opens for choosing only. Its register button is sought by object
        // name, and a form without one opens unchanged.
        openScreen(u"Tfrmcpro"_s, this, [](Form& lookup) {
            if (auto* cadastro = lookup.findChild<QWidget*>(u"BitBtn1"_s)) cadastro->hide();
        });
    }
}

void Tfrmcfor::handOverNothing() { CodigoSelecionado = 0; }

void Tfrmcfor::btncadastrarClick() {
    ModoCadastro = 9;
    openScreen(u"TFrmFornec"_s, this);
    ModoCadastro = 0;
}
