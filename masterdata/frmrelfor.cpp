/*
 * Prints cards for a selection of suppliers. The base class does the selecting according to the
 * policy built here; this class adds the printing and decides when the selection is emptied and
 * how the shared supplier table is left on closing.
 */
#include "masterdata/frmrelfor.h"

#include "app/datamodule.h"
#include "masterdata/cardreports.h"
#include "masterdata/customercards.h"
#include "platform/db/dataset.h"
#include "platform/ui/handlers.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Reads dmvend->tblfornec at once, so the data module must exist before the form is constructed.
CardSelectionPolicy supplierPolicy() {
    return {u"Emissão de fichas de Fornecedores"_s,
            u"Fornecedor"_s,
            dmvend->tblfornec,
            u"select * from fornecedor"_s,
            u"FOR_CODIGO"_s,
            u"FOR_NOME"_s,
            u"FOR_CODIGO"_s,
            u"FOR_NOME"_s,
            {u"FOR_CODIGO"_s, u"FOR_NOME"_s},
            {u"Código"_s, u"Nome"_s},
            u"Fornecedores Selecionados"_s,
            u"Processando dados de clientes"_s,
            [](const Dataset& suppliers) {
                return supplierCardRow(suppliers, cityNameOf(suppliers.fieldByName(u"CID_CODIGO"_s).value()));
            }};
}

}  // namespace

Tfrmrelfor::Tfrmrelfor(QWidget* parent) : CardSelectionScreen(supplierPolicy(), parent) {
    connectHandler(btnimprimir, &QPushButton::clicked, this, &Tfrmrelfor::btnimprimirClick);
}

void Tfrmrelfor::FormShow() { reopenList(); }

// A new, empty selection each time the screen becomes active.
void Tfrmrelfor::FormActivate() {
    selection_.clear();
    showSelection();
}

// The list belongs to the data module and outlives this form, so it is put back in code order; a
// closed dataset is left alone.
void Tfrmrelfor::FormClose(CloseAction&) {
    Dataset& list = *policy_.list;
    if (list.isActive()) list.setOrder({u"FOR_CODIGO"_s});
}

void Tfrmrelfor::btnimprimirClick() {
    CardSelectionData data(selection_);
    Tfrmfichafor(data, cardReportCompany()).preview();
}
