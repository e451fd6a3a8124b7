/*
 * Lets the operator pick a carrier from a list ordered by name and leaves its TRA_CODIGO in
 * CodigoSelecionado, where 0 means no choice. The list dataset is built before the base window and
 * handed to it, and tbltransp then points at that same dataset. Showing the window runs the query
 * again, and activating it resets the result to 0.
 */
#include "masterdata/frmctra.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/screens.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Made before the window, which then takes it over.
Dataset* carrierList() {
    auto* list = new Dataset(dmvend->mdcon.get());
    list->setObjectName(u"tbltransp"_s);
    list->setSql(u"select tra_codigo, tra_nome, tra_placa from transporta order by tra_nome"_s);
    return list;
}

PickerLayout carrierLayout() {
    return {u"Consulta Transportadores"_s,
            {700, 460},
            u"Nome"_s,
            {},
            {{u"TRA_CODIGO"_s, u"Código"_s, 80}, {u"TRA_NOME"_s, u"Nome"_s, 360}, {u"TRA_PLACA"_s, u"Placa"_s, 120}},
            true,
            PickerLayout::Enter::InList};
}

}  // namespace

TFRMCTRA::TFRMCTRA(QWidget* parent) : PickerWindow(carrierLayout(), carrierList(), parent), tbltransp(&list()) {
    tbltransp->setParent(this);
    setReleaseOnClose(true);
}

void TFRMCTRA::FormShow() {
    tbltransp->close();
    tbltransp->open();
}

void TFRMCTRA::FormActivate() {
    CodigoSelecionado = 0;
    Edit1->setFocus();
}

void TFRMCTRA::search(const QString& text) { tbltransp->locate(u"TRA_NOME"_s, text, {true, true}); }

void TFRMCTRA::handOver() { CodigoSelecionado = tbltransp->fieldByName(u"TRA_CODIGO"_s).asInteger(); }

void TFRMCTRA::handOverNothing() { CodigoSelecionado = 0; }

void TFRMCTRA::btncadastrarClick() {
    openScreen(u"TFrmClientes"_s, this);
    // Closes and reopens the list, since an open list would not pick up carriers stored after it
    // was read.
    FormShow();
}
