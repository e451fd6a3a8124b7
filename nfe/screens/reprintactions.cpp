/*
 * Prints a stored document again from the documents browser. reprintDocument publishes the
 * document's number and company in two globals, loads its rows into the shared dmvend datasets,
 * asks for confirmation, then opens a print form by class name or sends text itself. The printing
 * steps take no document argument: they read whatever those datasets hold, so loadDocument has to
 * succeed before ImprimePedido or reprintCustomer runs. The company's EMP_TIPOORCA and
 * EMP_TIPOPEDIDO and the shop type gTipoLoja choose the output.
 */
#include "nfe/screens/reprintactions.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/textreportoutput.h"
#include "nfe/screens/reprints.h"
#include "platform/db/dataset.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/counterprints.h"
#include "sales/counter/orderticket.h"

using namespace Qt::StringLiterals;

namespace {

Dataset& header() { return *dmvend->tblorca; }
bool hasRow(const Dataset& d) { return d.isActive() && !d.isEmpty(); }
QString text(const Dataset& d, const QString& column) {
    return hasRow(d) ? d.fieldByName(column).asString() : QString();
}
int companySetting(const QString& column) { return dmvend->tblempresa->fieldByName(column).asInteger(); }

// The dataset is closed before its parameters change and opened after, so the rows belong to the
// new values; an empty map just reads the same query afresh.
void reopen(Dataset& rows, const QVariantMap& params) {
    rows.close();
    for (auto it = params.cbegin(); it != params.cend(); ++it) rows.setParam(it.key(), it.value());
    rows.open();
}

// The hand-off of the document is cleared however the reprint ends.
struct DocumentHandOff {
    DocumentHandOff(int empresa, int numero) {
        NumeroOrcamento = numero;
        EmpresaOrcamento = empresa;
    }
    ~DocumentHandOff() {
        NumeroOrcamento = 0;
        EmpresaOrcamento = 0;
    }
};

bool loadDocument(Reprint kind, int empresa, int numero) {
    Dataset& companies = *dmvend->tblempresa;
    if (!companies.isActive()) companies.open();
    companies.locate(u"EMP_EMPRESA"_s, empresa);
    reopen(header(), {{u"emp"_s, empresa}, {u"orca"_s, numero}});
    // A live order has an order number above zero and no cancellation date. Only the full-price
    // reprint also accepts a quote or a cancelled document, as long as its header exists.
    const bool liveOrder = hasRow(header()) && header().fieldByName(u"ORC_DATACANCEL"_s).isNull() &&
                           header().fieldByName(u"ORC_PEDIDO"_s).asInteger() > 0;
    if (!hasRow(header()) || (kind != Reprint::FullPrice && !liveOrder)) {
        dialogs().message(u"Este pedido não foi encontrado na base de dados!"_s);
        return false;
    }
    reopen(*dmvend->tblitensorca, {{u"emp"_s, empresa}, {u"orca"_s, numero}});
    openDocumentInstalments(empresa, numero);
    // The forms read the payments by form of every reprint.
    reopen(*dmvend->tblorcapg, {{u"emp"_s, empresa}, {u"orc"_s, numero}});
    Dataset& people = *dmvend->tblvendedor;
    if (!people.isActive()) people.open();
    people.locate(u"FUN_CODIGO"_s, header().fieldByName(u"FUN_CODIGO"_s).value());
    if (!dmvend->tblformas->isActive()) dmvend->tblformas->open();
    if (kind != Reprint::FullPrice)
        reopen(*dmvend->tblcliente, {{u"cli"_s, header().fieldByName(u"CLI_CODIGO"_s).value()}});
    return true;
}

OrderPrintData loadedDocument() {
    return readOrderPrintData(*dmvend->tblformas, {header().fieldByName(u"ORC_PEDIDO"_s).asInteger(), {}});
}

}  // namespace

void openDocumentInstalments(int empresa, int numero) {
    Dataset& instalments = *dmvend->tblpagamento;
    instalments.close();
    // The dataset is shared, so a filter left on it could hide instalments of this document, and
    // its SQL is replaced for the same reason.
    instalments.setFiltered(false);
    instalments.setSql(
        u"select * from pagamento where emp_numero = :emp and orc_numero = :orc order by emp_numero, orc_numero, pag_ordem"_s);
    instalments.setParam(u"emp"_s, empresa);
    instalments.setParam(u"orc"_s, numero);
    instalments.open();
}

ReprintCustomer reprintCustomer(Dataset& formas) {
    const Dataset& customer = *dmvend->tblcliente;
    ReprintCustomer c;
    c.fantasia = text(customer, u"CLI_FANTASIA"_s);
    c.endNumero = text(customer, u"CLI_ENDNUMERO"_s);
    c.cep = text(customer, u"CLI_CEP"_s);
    c.cgc = text(customer, u"CLI_CGC"_s);
    // Without a customer row, or with group 0, the group table is not opened and `grupo` stays
    // empty.
    const int group = hasRow(customer) ? customer.fieldByName(u"GRC_CODIGO"_s).asInteger() : 0;
    Dataset& groups = *dmvend->tblgrupocli;
    if (group > 0) {
        reopen(groups, {});
        if (groups.locate(u"GRC_CODIGO"_s, group)) c.grupo = groups.fieldByName(u"GRC_DESCRICAO"_s).asString();
    }
    if (!formas.isActive()) formas.open();
    if (formas.locate(u"FPG_CODIGO"_s, header().fieldByName(u"ORC_FORMAPG"_s).value()))
        c.pagamento = formas.fieldByName(u"FPG_DESCRICAO"_s).asString();
    return c;
}

void selectOrderPrinter(TextReport& report, const QString& impPedido, const QString& modelo) {
    if (impPedido == u"1") return;
    // An empty name would match the first printer of all.
    if (!impPedido.isEmpty()) report.selectPrinter(impPedido);
    // A model name that is not recognised leaves the report's command set as it was.
    if (const auto kind = textPrinterKindNamed(modelo)) report.setPrinterKind(*kind);
}

void ImprimePedido(Dataset& formas, Form* caller) {
    const int tipoPedido = companySetting(u"EMP_TIPOPEDIDO"_s);
    // Layout 2 picks among three forms: shop type MADE decides first, then whether instalments are
    // loaded. A document without instalments in any other shop goes to Tfrmimptransf.
    if (tipoPedido == 2) {
        const QString form = gTipoLoja == u"MADE"            ? u"Tfrmpedido1"_s
                             : hasRow(*dmvend->tblpagamento) ? u"Tfrmpedido"_s
                                                             : u"Tfrmimptransf"_s;
        openScreen(form, caller);
        return;
    }
    if (tipoPedido == 3) {
        ImprimeBobina();
        return;
    }
    TextReport report(reprintReportSettings(tipoPedido));
    selectOrderPrinter(report, gImpPedido, gImpPedidoModelo);
    CorpoPedido(report, loadedDocument(), reprintCustomer(formas));
    sendTextReport(report);
}

void reprintDocument(Reprint kind, int empresa, int numero, Dataset& formas, Form* caller) {
    // This must be a named local: a temporary would be destroyed at the end of its own statement
    // and zero the two globals before the form is opened.
    const DocumentHandOff handOff(empresa, numero);
    if (!loadDocument(kind, empresa, numero)) return;
    if (dialogs().ask(u"Deseja reemitir este pedido?"_s, u"Pedido/Orçamento"_s, DialogButtons::YesNo) != Answer::Yes)
        return;
    // EMP_TIPOORCA is a different column from the EMP_TIPOPEDIDO that ImprimePedido reads. When it
    // is 3 the layout reprint goes to the roll, or to Tfrmpedidobob in a QUIT shop, and
    // EMP_TIPOPEDIDO is not consulted.
    const bool receiptRoll = companySetting(u"EMP_TIPOORCA"_s) == 3;
    switch (kind) {
    case Reprint::OrderLayout:
        if (!receiptRoll) ImprimePedido(formas, caller);
        else if (gTipoLoja == u"QUIT") openScreen(u"Tfrmpedidobob"_s, caller);
        else ImprimeBobina();
        break;
    // The A4 form opens whatever the company's roll setting is.
    case Reprint::A4:
        openScreen(u"Tfrmpedido"_s, caller);
        break;
    case Reprint::FullPrice:
        if (receiptRoll) dialogs().message(u"Não existe implementação deste recurso para bobina."_s);
        else openScreen(u"Tfrmpedidocheio"_s, caller);
        break;
    }
}
