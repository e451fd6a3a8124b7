// Tfrmbalcao8: the print of a closed sale (A4 preview, receipt, ticket) and
// the e-mail of its preview.

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/textreportoutput.h"
#include "app/settings.h"
#include "platform/db/dataset.h"
#include "platform/device/printerport.h"
#include "platform/settings/inifile.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/orderticket.h"
#include "sales/orders/orderprints.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

Dataset& header() { return *dmvend->tblorca; }
QString headerText(const QString& column) { return header().fieldByName(column).asString(); }
int headerNumber(const QString& column) { return header().fieldByName(column).asInteger(); }
QString companyText(const QString& column) { return dmvend->tblempresa->fieldByName(column).asString(); }

// The presets of the preview's e-mail, then the e-mail form.
void sendOrder(const PageModel& pages) {
    const int pedido = headerNumber(u"ORC_PEDIDO"_s);
    if (pedido < 1) {
        AssuntoEmail = u"Orçamento "_s + formatFloat(u"000000", Currency(headerNumber(u"ORC_NUMERO"_s)));
        MensagemEmail = u"Em anexo seu orçamento conforme combinado"_s;
    } else {
        AssuntoEmail = u"Pedido "_s + formatFloat(u"000000", Currency(pedido));
        MensagemEmail = u"Em anexo seu pedido conforme combinado"_s;
    }
    SaudacaoEmail = u"Prezado Sr(a) "_s + headerText(u"ORC_NOME"_s);
    Tfrmsendmail::EnviaRelatorio(pages);
}

}  // namespace

void Tfrmbalcao8::impedido() {
    Dataset& company = *dmvend->tblempresa;
    if (!company.locate(u"EMP_EMPRESA"_s, 1)) company.first();
    // The print forms read the document's payments, salesperson and forms.
    Dataset& payments = *dmvend->tblorcapg;
    payments.close();
    payments.setParam(u"emp"_s, 1);
    payments.setParam(u"orc"_s, NumeroOrcamento);
    payments.open();
    Dataset& people = *dmvend->tblvendedor;
    if (!people.isActive()) people.open();
    people.locate(u"FUN_CODIGO"_s, header().fieldByName(u"FUN_CODIGO"_s).value());
    if (!dmvend->tblformas->isActive()) dmvend->tblformas->open();

    switch (counterPrintFor(company.fieldByName(u"EMP_TIPOPEDIDO"_s).asInteger(), gBobinaM)) {
    case CounterPrint::A4:
        // Furniture shops print the order with the large title and the item sizes.
        openScreen(gTipoLoja == u"MADE" ? u"Tfrmpedido1"_s : u"Tfrmpedido"_s, this, [](Form& form) {
            form.setProperty("enviar", QVariant::fromValue(OrderPrintForm::Send(sendOrder)));
        });
        break;
    case CounterPrint::Receipt: {
        Tfrmpedidobob form;
        form.print(true);
        for (int copy = 2; copy <= gViasBobina; ++copy)
            if (dialogs().ask(u"Deseja imprimir a via "_s + formatFloat(u"00", Currency(copy)) + u'?', u"Pedido"_s,
                              DialogButtons::YesNo) == Answer::Yes)
                form.print(true);
        break;
    }
    case CounterPrint::Ticket:
        printText(false);
        break;
    case CounterPrint::TextOrder:
        printText(true);
        break;
    }
}

OrderPrintData Tfrmbalcao8::printData() const {
    OrderPrintData t;
    t.fantasia = companyText(u"EMP_FANTASIA"_s);
    t.telefone = companyText(u"EMP_TELEFONE"_s);
    t.descricao = companyText(u"EMP_DESCRICAO"_s);
    t.endereco = companyText(u"EMP_ENDERECO"_s);
    t.bairro = companyText(u"EMP_BAIRRO"_s);
    Dataset& client = *dmvend->tblcliente;
    t.cpf = client.isActive() && !client.isEmpty() ? client.fieldByName(u"CLI_CPF"_s).asString() : QString();
    t.clienteEndereco = headerText(u"ORC_ENDERECO"_s);
    t.clienteBairro = headerText(u"ORC_BAIRRO"_s);
    Dataset& city = *dmvend->tblcidade;
    if (!city.isActive()) city.open();
    if (city.locate(u"CID_CODIGO"_s, header().fieldByName(u"CID_CODIGO"_s).value()))
        t.cidade = city.fieldByName(u"CID_NOME"_s).asString();
    t.vendedor =
        dmvend->tblvendedor->isEmpty() ? QString() : dmvend->tblvendedor->fieldByName(u"FUN_NOME"_s).asString();
    Dataset& instalments = *dmvend->tblpagamento;
    for (instalments.first(); !instalments.eof(); instalments.next())
        t.instalments.push_back({instalments.fieldByName(u"PAG_VENCIMENTO"_s).asDate(),
                                 instalments.fieldByName(u"PAG_VALOR"_s).asCurrency()});
    t.observacoes = headerText(u"ORC_PEDOBS"_s);
    t.twoColumns = gPedido2Colunas == u"N";
    t.numeroEndereco = companyText(u"EMP_NUMERO"_s);
    t.formaPagamento = tblformas->fieldByName(u"FPG_DESCRICAO"_s).asString();
    t.pedido = NumeroPedido;
    t.numero = headerNumber(u"ORC_NUMERO"_s);
    t.data = header().fieldByName(u"ORC_DATA"_s).asDate();
    t.cliente = headerNumber(u"CLI_CODIGO"_s);
    t.nome = headerText(u"ORC_NOME"_s);
    t.clienteTelefone = headerText(u"ORC_TELEFONE"_s);
    Dataset& rows = *dmvend->tblitensorca;
    for (rows.first(); !rows.eof(); rows.next())
        t.items.push_back(
            {rows.fieldByName(u"PRO_CODIGO"_s).asInteger(), rows.fieldByName(u"PRO_DESCRICAO"_s).asString(),
             rows.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency(), rows.fieldByName(u"ITE_UNITARIO"_s).asCurrency(),
             rows.fieldByName(u"ITE_TOTAL"_s).asCurrency(), rows.fieldByName(u"ITE_DESCONTO"_s).asCurrency()});
    t.desconto = header().fieldByName(u"ORC_DESCONTO"_s).asCurrency();
    t.recebido = recebido->value();
    t.troco = Troco;
    t.mensagem = companyText(u"EMP_MENSAGEM"_s);
    t.mensagem1 = companyText(u"EMP_MENSAGEM1"_s);
    t.onAccount = onAccount();
    return t;
}

// The ticket, or the text order: the full page, or two half sheets by PED4.
void Tfrmbalcao8::printText(bool fullPage) {
    TextReportSettings settings;
    settings.pageLines = fullPage && settings_.ped4 == 1 ? 46 : 1;
    settings.columns = fullPage ? 132 : 60;
    settings.defaultStyle = fullPage ? TextStyle::Cpi20 : TextStyle::Cpi17;
    settings.title = u"Orçamento/Pedido"_s;
    settings.plainLetters = true;
    TextReport report(settings);
    if (!fullPage) umavia(report, printData());
    else if (settings_.ped4 != 0) impedido3(report, printData());
    else impedido1(report, printData());
    report.setPrintDialog(chooseTextPrinter);
    PrinterPort port(PortMap::fromIni(IniFile(settingsFilePath(gPastaSistema)), u"PORTAS"_s));
    port.setPortName(gBobina);
    report.close(port);
}
