/*
 * Shows the CFOPs by description and hands the chosen code back as text. PickerWindow runs the
 * window from the layout made here and leaves searching, handing over and the extra keys to the
 * overrides. The answer stays in TextoSelecionado, which Tfrmcadcfo reads on return.
 */
#include "masterdata/frmcfo.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/frmcfopest.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/screens.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Made before the window, which then takes it over.
Dataset* cfopList() {
    auto* list = new Dataset(dmvend->juxdados.get());
    list->setObjectName(u"tblcfo"_s);
    list->setSql(u"SELECT * FROM CFO ORDER BY CFO_DESCRICAO"_s);
    return list;
}

PickerLayout cfopLayout() {
    return {
        u"Consulta CFOP"_s,
        {1040, 520},
        u"CFOP"_s,
        u"Tecle F5 para alíquotas\nInterestaduais"_s,
        {{u"CFO_CODIGO"_s, u"Código"_s, 80}, {u"CFO_DESCRICAO"_s, u"Descrição"_s, 860}, {u"CFO_TIPO"_s, u"E/S"_s, 50}},
        false,
        PickerLayout::Enter::Anywhere};
}

}  // namespace

// The base is built first, with a dataset that has no parent yet. `tblcfo` then refers to that
// same list, and making it a child lets the window delete it.
TFRMCFO::TFRMCFO(QWidget* parent) : PickerWindow(cfopLayout(), cfopList(), parent), tblcfo(&list()) {
    tblcfo->setParent(this);
    setReleaseOnClose(true);
}

void TFRMCFO::FormShow() {
    // Reads the table again on each showing, so CFOPs registered meanwhile are listed.
    tblcfo->close();
    tblcfo->open();
    Edit1->setFocus();
}

void TFRMCFO::search(const QString& text) { tblcfo->locate(u"CFO_DESCRICAO"_s, text, {false, true}); }

void TFRMCFO::handOver() { TextoSelecionado = tblcfo->fieldByName(u"CFO_CODIGO"_s).asString(); }

void TFRMCFO::handOverNothing() { TextoSelecionado.clear(); }

void TFRMCFO::interstateRates() {
    if (tblcfo->isEmpty()) return;
    const QString cfop = tblcfo->fieldByName(u"CFO_CODIGO"_s).asString();
    // Passed through the callback because Tfrmcfopest::FormShow queries by `cfop` and needs it
    // beforehand.
    openScreen(u"Tfrmcfopest"_s, this, [&cfop](Form& form) {
        if (auto* rates = qobject_cast<Tfrmcfopest*>(&form)) rates->cfop = cfop;
    });
}

bool TFRMCFO::pickerKey(QKeyEvent& event, bool inBox) {
    if (event.key() == Qt::Key_F5) {
        interstateRates();
        return true;
    }
    if (event.key() == Qt::Key_F11 && inBox) {
        // Set before the close, so the mark is in place when the opener goes on.
        FimItensNota = u"X"_s;
        close();
        return true;
    }
    return false;
}
