// The client of the quote screens: loaded and checked when its field is left,
// picked, registered on the spot, and given an address for one order only.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/orders/clientcredit.h"
#include "sales/orders/quotescreen.h"

#include <QEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Open receivables of one client, oldest first. A null credit counts as unpaid just like 0, and a
// debt due today is not listed: its due date must lie before the current shop date.
const QString overdueOfClient =
    u"select ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito from receber "
    "where ctr_vencto < cast(shop_now() as date) and (ctr_credito = 0 or ctr_credito is null) "
    "and cli_codigo = :cod order by ctr_vencto"_s;

}  // namespace

// Reopens the shared client dataset on one code. An unknown code leaves it empty, which
// dbeclienteExit tests; whatever reads the client afterwards sees the row loaded last.
void QuoteScreen::loadClient(int code) {
    Dataset& cliente = *dmvend->tblcliente;
    cliente.setSql(u"select * from cliente where cli_codigo = :cli"_s);
    cliente.setParam(u"cli"_s, code);
    cliente.open();
}

// Reads the current row of the shared client dataset, so loadClient must have run first. The
// header is left in edit mode, nothing is posted here, and values already in these fields are
// overwritten.
void QuoteScreen::copyClientAddress() {
    Dataset& cliente = *dmvend->tblcliente;
    Dataset& header = orca();
    header.edit();
    const std::pair<const char*, const char*> fields[] = {
        {"ORC_ENDERECO", "CLI_ENDERECO"}, {"ORC_ENDNUMERO", "CLI_ENDNUMERO"}, {"ORC_NOME", "CLI_NOME"},
        {"ORC_BAIRRO", "CLI_BAIRRO"},     {"CID_CODIGO", "CID_CODIGO"},       {"ORC_TELEFONE", "CLI_TELEFONE"}};
    for (const auto& [to, from] : fields)
        header.fieldByName(QLatin1String(to)).setValue(cliente.fieldByName(QLatin1String(from)).value());
}

void QuoteScreen::dbeclienteEnter() { Tag = 0; }

// Runs in a fixed order: the code goes into the header, the client is loaded, the overdue list is
// refilled, then credit is checked. A refusal brings the focus back to the client field.
void QuoteScreen::dbeclienteExit(QWidget* towards) {
    // An empty field becomes 0, and text that is no number also converts to 0; that code is then
    // looked up like any other.
    if (dbecliente->text().trimmed().isEmpty()) dbecliente->setText(u"0"_s);
    CodigoSelecionado = dbecliente->text().trimmed().toInt();
    // Going to these buttons skips lookup and credit check, so no question or warning gets in
    // their way. CodigoSelecionado is already updated by then.
    if (towards == btnsair || towards == BitBtn3 || towards == BitBtn2) return;
    if (!orca().isActive() || orca().isEmpty()) return;
    const int code = CodigoSelecionado;
    orca().edit();
    orca().fieldByName(u"CLI_CODIGO"_s).setValue(code);
    loadClient(code);
    Dataset& cliente = *dmvend->tblcliente;
    if (cliente.isEmpty()) {
        if (mayOfferRegistration(u"Tfrmclirapido"_s, CustomerNotRegistered) &&
            dialogs().ask(u"Cliente Inválido, deseja cadastrar?"_s, u"Verificação de Cliente"_s,
                          DialogButtons::YesNo) == Answer::Yes) {
            // Only a customer saved is taken: given up, the row is none.
            if (openScreen(u"Tfrmclirapido"_s, this, [](Form& registration) { registration.Tag = 3; }) == mrOk) {
                orca().edit();
                orca().fieldByName(u"CLI_CODIGO"_s).setValue(cliente.fieldByName(u"CLI_CODIGO"_s).value());
            }
            // Back in the field, so that leaving it again runs the load, address copy and credit
            // check for the code now in the header.
            dbecliente->setFocus();
        }
        return;
    }
    Tag = 0;
    const bool reseller = policy_.hasResellerKeys;
    const int paymentForm = cliente.fieldByName(u"FPG_FORMAPG"_s).asInteger();
    // A client with payment form 0 leaves the document's own form as it is.
    if (policy_.takesClientPaymentForm && paymentForm > 0) {
        tblformas->locate(u"FPG_CODIGO"_s, paymentForm);
        orca().fieldByName(u"ORC_FORMAPG"_s).setValue(paymentForm);
    }
    // Closed for every code, so codes 0 and 1 never show the previous client's overdue list.
    tblvencidos->close();
    if (code > 1) {
        tblvencidos->setSql(overdueOfClient);
        tblvencidos->setParam(u"cod"_s, code);
        tblvencidos->open();
    }
    // Resellers get the address before the credit check and not for codes below 2; the furniture
    // screen copies it after the check, for code 1 too and even when credit is refused.
    if (reseller && code > 1) copyClientAddress();
    const CreditRefusal refusal = checkClientCredit(*dmvend->zcon, policy_, code, gVencidos, shopToday());
    if (!reseller) copyClientAddress();
    if (refusal == CreditRefusal::None) {
        // The name is asked next for furniture code 1 or a client marked "S", and for reseller
        // codes 0 and 1. Reseller client 25 with gVencidos at 30 leaves the focus where it was
        // heading.
        if (!reseller && (code == 1 || cliente.fieldByName(u"CLI_PADRAO"_s).asString() == u"S")) dbenome->setFocus();
        else if (reseller && (gVencidos >= 18000 || code < 2)) dbenome->setFocus();
        return;
    }
    if (refusal == CreditRefusal::Overdue) {
        dialogs().warning(creditRefusalMessage(refusal), u"Atenção"_s);
        ClienteBalcao = 1;
        loadClient(1);
    } else {
        dialogs().warning(creditRefusalMessage(refusal), u"Aviso"_s);
        loadClient(code);  // a lapsed release was cleared in the register
    }
    dbecliente->setFocus();
}

void QuoteScreen::BitBtn2Click() {
    Tag = TagCliente;
    openScreen(u"Tfrmccli"_s, this);
}

// The event still goes on to Form, so the double click keeps its normal effect in the field.
bool QuoteScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbecliente && event->type() == QEvent::MouseButtonDblClick) dbeclienteDblClick();
    return Form::eventFilter(watched, event);
}

void QuoteScreen::dbeclienteDblClick() {
    const QString typed = dbecliente->text().trimmed();
    if (!typed.isEmpty()) {
        EmpresaReceber = u"01"_s;
        CodigoSelecionado = typed.toInt();
        // Codes 0 and 1 have no account to open; the focus simply returns to the field.
        if (CodigoSelecionado > 1) {
            loadClient(CodigoSelecionado);
            Dataset& cliente = *dmvend->tblcliente;
            DescricaoCliFor = u"%1 - %2 - %3 - %4"_s.arg(typed, cliente.fieldByName(u"CLI_NOME"_s).asString().trimmed(),
                                                         cliente.fieldByName(u"CLI_CPF"_s).asString(),
                                                         cliente.fieldByName(u"CLI_TELEFONE"_s).asString());
            if (!openScreen(u"Tfrmpgcli"_s, this, [](Form& account) { account.Tag = 0; }))
                dialogs().message(screenNotAvailableMessage(u"Lançamento de Pagamentos"_s));
        }
    }
    dbecliente->setFocus();
}

// Fills a blank reseller name from the loaded client. This matters for code 1, whose name
// dbeclienteExit does not copy; a name already typed is kept.
void QuoteScreen::dbenomeExit(QWidget* towards) {
    if (!policy_.hasResellerKeys || towards == dbecliente || !orca().isActive() || orca().isEmpty()) return;
    if (!orca().fieldByName(u"ORC_NOME"_s).asString().trimmed().isEmpty()) return;
    orca().edit();
    orca().fieldByName(u"ORC_NOME"_s).setValue(dmvend->tblcliente->fieldByName(u"CLI_NOME"_s).value());
}

void QuoteScreen::addressPanel() {
    if (!orca().isActive() || orca().isEmpty()) return;
    orca().edit();
    Panel7->show();
    Panel7->raise();
    // Found by object name: the panel's name box must keep exactly this one, or the lookup yields
    // null and the call on it fails.
    Panel7->findChild<QWidget*>(u"panel7_orc_nome"_s)->setFocus();
}

void QuoteScreen::addressPanelLeft(QWidget* towards) {
    // Moving between boxes inside the panel keeps it open; focus going to no widget closes it.
    if (towards && Panel7->isAncestorOf(towards)) return;
    Panel7->hide();
    EnderecoDoPedido = 1;
    dblvendedor->setFocus();
}
