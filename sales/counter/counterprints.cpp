/*
 * Reads the counter document now current in the shared datasets of dmvend into an OrderPrintData,
 * and sends text reports or raw bytes to a printer port. openPrintDatasets comes first:
 * readOrderPrintData walks the payment and instalment rows it loads and takes the company from the
 * row it settles on. The reading functions move the cursors of these shared datasets and leave
 * them moved. The text reports all end in sendOrderReport, which puts the print dialog before the
 * output, while writeToPort bypasses both report and dialog.
 */
#include "sales/counter/counterprints.h"

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/textreportoutput.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/dataset.h"
#include "platform/device/printerport.h"
#include "platform/settings/inifile.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "sales/counter/counterdata.h"
#include "sales/counter/orderticket.h"

using namespace Qt::StringLiterals;

namespace {

// The order of the tests matters: a closed dataset is never asked whether it is empty.
bool hasRow(const Dataset& d) { return d.isActive() && !d.isEmpty(); }
// Gives an empty string when there is no row to read, so a missing company, customer or payment
// form prints as blank.
QString text(const Dataset& d, const QString& column) {
    return hasRow(d) ? d.fieldByName(column).asString() : QString();
}

// Runs one query per call. An empty answer differs from "N", so such a form counts as not on
// account.
bool onAccountForm(int form) {
    return dmvend->juxdados->value(u"select fpg_credito from formapg where fpg_codigo = :fpg"_s, {{u"fpg"_s, form}})
               .toString() == u"N";
}

QString shelf(int product) {
    return dmvend->juxdados->value(u"select local from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}})
        .toString();
}

}  // namespace

void openPrintDatasets() {
    const QVariant company = counterHeader().fieldByName(u"EMP_CODIGO"_s).value();
    Dataset& empresa = *dmvend->tblempresa;
    if (!empresa.isActive()) empresa.open();
    // A document whose company has no row falls back to the first company, so the page heads are
    // still filled.
    if (!empresa.locate(u"EMP_EMPRESA"_s, company)) empresa.first();
    // Reopened on every call, unlike the other tables here, because their rows depend on the
    // document's company and number.
    for (Dataset* rows : {dmvend->tblorcapg, dmvend->tblpagamento}) {
        rows->reopen({{u"emp"_s, company}, {u"orc"_s, counterHeader().fieldByName(u"ORC_NUMERO"_s).value()}});
    }
    // Only opened, not positioned: readOrderPrintData looks up the document's salesperson itself.
    Dataset& people = *dmvend->tblvendedor;
    if (!people.isActive()) people.open();
    if (!dmvend->tblformas->isActive()) dmvend->tblformas->open();
}

OrderPrintData companyPrintData() {
    const Dataset& company = *dmvend->tblempresa;
    OrderPrintData t;
    t.fantasia = text(company, u"EMP_FANTASIA"_s);
    t.telefone = text(company, u"EMP_TELEFONE"_s);
    t.descricao = text(company, u"EMP_DESCRICAO"_s);
    t.endereco = text(company, u"EMP_ENDERECO"_s);
    t.numeroEndereco = text(company, u"EMP_NUMERO"_s);
    t.bairro = text(company, u"EMP_BAIRRO"_s);
    t.cgc = text(company, u"EMP_CGC"_s);
    t.ie = text(company, u"EMP_IE"_s);
    t.mensagem = text(company, u"EMP_MENSAGEM"_s);
    t.mensagem1 = text(company, u"EMP_MENSAGEM1"_s);
    // Empty or non-numeric text becomes 0.
    t.carencia = text(company, u"EMP_CARENCIA"_s).toInt();
    return t;
}

// Builds on the company block, then adds the header, the looked-up names, and the item, payment
// and instalment rows. The three row loops leave their datasets past the last row, so a caller
// that needs a current row must position it again.
OrderPrintData readOrderPrintData(const Dataset& formas, const SaleOutcome& outcome) {
    const auto headerText = [](const QString& column) { return counterHeader().fieldByName(column).asString(); };
    OrderPrintData t = companyPrintData();
    // Taken from the outcome, not from a dataset; 0 marks a quote.
    t.pedido = outcome.numeroPedido;
    t.numero = counterHeader().fieldByName(u"ORC_NUMERO"_s).asInteger();
    t.data = counterHeader().fieldByName(u"ORC_DATA"_s).asDate();
    t.hora = headerText(u"ORC_HORA"_s);
    t.cliente = counterHeader().fieldByName(u"CLI_CODIGO"_s).asInteger();
    t.nome = headerText(u"ORC_NOME"_s);
    t.clienteEndereco = headerText(u"ORC_ENDERECO"_s);
    t.clienteBairro = headerText(u"ORC_BAIRRO"_s);
    t.clienteTelefone = headerText(u"ORC_TELEFONE"_s);
    t.cnpjCpf = headerText(u"ONF_CNPJCPF"_s);
    t.inscrEst = headerText(u"ONF_INSCREST"_s);
    t.desconto = counterHeader().fieldByName(u"ORC_DESCONTO"_s).asCurrency();
    t.observacoes = headerText(u"ORC_PEDOBS"_s);
    // These two come from the current row of tblcliente, not from the document's header, so that
    // dataset must stand on the document's customer.
    t.cpf = text(*dmvend->tblcliente, u"CLI_CPF"_s);
    t.tipoVenda = text(*dmvend->tblcliente, u"CLI_TIPOVENDA"_s);
    Dataset& people = *dmvend->tblvendedor;
    // Without a match the name stays empty; the same holds for the city below.
    if (people.locate(u"FUN_CODIGO"_s, counterHeader().fieldByName(u"FUN_CODIGO"_s).value()))
        t.vendedor = people.fieldByName(u"FUN_NOME"_s).asString();
    Dataset& city = *dmvend->tblcidade;
    // openPrintDatasets does not open the city table, so it is opened here on first use.
    if (!city.isActive()) city.open();
    if (city.locate(u"CID_CODIGO"_s, counterHeader().fieldByName(u"CID_CODIGO"_s).value()))
        t.cidade = city.fieldByName(u"CID_NOME"_s).asString();

    Dataset& items = *dmvend->tblitensorca;
    // shelf runs a query for each item, so the time taken grows with the number of rows.
    for (items.first(); !items.eof(); items.next()) {
        const int product = items.fieldByName(u"PRO_CODIGO"_s).asInteger();
        t.items.push_back({product, items.fieldByName(u"PRO_DESCRICAO"_s).asString(),
                           items.fieldByName(u"ITE_QUANTIDADE"_s).asCurrency(),
                           items.fieldByName(u"ITE_UNITARIO"_s).asCurrency(),
                           items.fieldByName(u"ITE_TOTAL"_s).asCurrency(),
                           items.fieldByName(u"ITE_DESCONTO"_s).asCurrency(), shelf(product)});
    }
    Dataset& payments = *dmvend->tblorcapg;
    for (payments.first(); !payments.eof(); payments.next()) {
        // Sums OPG_VALOR while the printed row carries OPG_REAL: rows with OPG_VALOR 30 and 20
        // give recebido 50 whatever their OPG_REAL.
        t.recebido += payments.fieldByName(u"OPG_VALOR"_s).asCurrency();
        t.payments.push_back(
            {payments.fieldByName(u"OPG_DESCRICAO"_s).asString(), payments.fieldByName(u"OPG_REAL"_s).asCurrency(),
             payments.fieldByName(u"FPG_AUTORIZA"_s).asString(), payments.fieldByName(u"FPG_CARTAO"_s).asString(),
             payments.fieldByName(u"FPG_NSU"_s).asString()});
    }
    Dataset& instalments = *dmvend->tblpagamento;
    // The on-account mark is looked up from each instalment's own form, separately from
    // t.onAccount, which follows the sale's form in `formas`.
    for (instalments.first(); !instalments.eof(); instalments.next())
        t.instalments.push_back({instalments.fieldByName(u"PAG_VENCIMENTO"_s).asDate(),
                                 instalments.fieldByName(u"PAG_VALOR"_s).asCurrency(),
                                 onAccountForm(instalments.fieldByName(u"FPG_CODIGO"_s).asInteger()),
                                 instalments.fieldByName(u"PAG_ORDEM"_s).asInteger()});
    t.twoColumns = gPedido2Colunas == u"N";
    t.formaPagamento = text(formas, u"FPG_DESCRICAO"_s);
    t.onAccount = text(formas, u"FPG_CREDITO"_s) == u"N";
    t.troco = outcome.troco;
    return t;
}

// The order number alone decides the wording: pedido 0 with quoteNumber 123 gives "Orçamento
// 000123", while pedido 45 gives "Pedido 000045" and ignores quoteNumber.
ReportMailPresets orderMailPresets(int pedido, int quoteNumber, const QString& nome) {
    ReportMailPresets presets{.greeting = u"Prezado Sr(a) "_s + nome};
    if (pedido < 1) {
        presets.subject = u"Orçamento "_s + formatFloat(u"000000", Currency(quoteNumber));
        presets.message = u"Em anexo seu orçamento conforme combinado"_s;
    } else {
        presets.subject = u"Pedido "_s + formatFloat(u"000000", Currency(pedido));
        presets.message = u"Em anexo seu pedido conforme combinado"_s;
    }
    return presets;
}

namespace {

// The counters' text report as the screen holds it: 66 lines of 132
// columns at 20 characters per inch, accents printed as plain letters.
TextReportSettings orderReportSettings() {
    TextReportSettings settings;
    settings.pageLines = 66;
    settings.columns = 132;
    settings.defaultStyle = TextStyle::Cpi20;
    settings.title = u"Orçamento/Pedido"_s;
    settings.plainLetters = true;
    return settings;
}

// The print dialog first, starting on `port`; false when it was cancelled.
bool sendOrderReport(TextReport& report, const QString& port) {
    // Only handed over here; nothing reaches the printer before close, whose result tells the
    // caller whether the operator went on.
    report.setPrintDialog(chooseTextPrinter);
    PrinterPort printer(programPorts());
    printer.setPortName(port);
    return report.close(printer);
}

}  // namespace

// FullPage with ped4 1 gives 46-line pages through impedido3; any other non-zero ped4 also takes
// impedido3, but with pageLines 1. FullPage with ped4 0 takes impedido1, and Ticket takes umavia
// whatever ped4 is.
bool printTextOrder(const OrderPrintData& sale, TextOrder kind, int ped4, const TextOrderLayout& layout,
                    const QString& port) {
    const bool fullPage = kind == TextOrder::FullPage;
    // Starts from the common settings to keep their title and plain letters; only page length,
    // width and style are replaced.
    TextReportSettings settings = orderReportSettings();
    settings.pageLines = fullPage && ped4 == 1 ? 46 : 1;
    settings.columns = fullPage ? 132 : 60;
    settings.defaultStyle = fullPage ? TextStyle::Cpi20 : TextStyle::Cpi17;
    TextReport report(settings);
    if (!fullPage) umavia(report, sale, layout);
    else if (ped4 != 0) impedido3(report, sale, layout);
    else impedido1(report, sale);
    return sendOrderReport(report, port);
}

bool printLinesOnPages(const QStringList& lines, const QString& port) {
    TextReport report(orderReportSettings());
    const int pageLines = report.settings().pageLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // With 66 lines a page, index 65 prints on row 66 and index 66 starts a new page at row 1.
        // The test for i > 0 avoids an empty page in front of the first line.
        if (i > 0 && i % pageLines == 0) report.newPage();
        report.print(int(i % pageLines) + 1, 1, lines[i]);
    }
    return sendOrderReport(report, port);
}

// The bytes go out as given, without the plain-letter conversion or styles of a text report, so
// the caller must supply them ready for the device.
void writeToPort(const QString& port, const QByteArray& bytes) {
    PrinterPort printer(programPorts());
    printer.setPortName(port);
    printer.open();
    printer.send(bytes);
    printer.close();
}

// Counting starts at 2 because the first copy is the caller's. With copies 3 the questions are for
// 02 and 03; a No skips that copy but not the next question, and below 2 nothing is asked.
void printFurtherCopies(int copies, const std::function<void()>& print) {
    for (int copy = 2; copy <= copies; ++copy)
        if (dialogs().ask(u"Deseja imprimir a via "_s + formatFloat(u"00", Currency(copy)) + u'?', u"Pedido"_s,
                          DialogButtons::YesNo) == Answer::Yes)
            print();
}
