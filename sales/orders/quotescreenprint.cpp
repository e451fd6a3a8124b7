// The quote screens' prints: the order after its closing (form, dot-matrix
// report or receipt roll), the quote after its saving, the boletos and the
// payment booklet of the order's receivables.

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/textreportoutput.h"
#include "boleto/screens/salesboletos.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/device/mp2032.h"
#include "platform/device/printerport.h"
#include "platform/settings/inifile.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "sales/orders/balcao1prints.h"
#include "sales/orders/orderprints.h"
#include "sales/orders/quotebematech.h"
#include "sales/orders/quotebooklet.h"
#include "sales/orders/quoteboletos.h"
#include "sales/orders/quoteprintdata.h"
#include "sales/orders/quoterdprint.h"
#include "sales/orders/quoterolls.h"
#include "sales/orders/quotescreen.h"

#include "platform/ui/dblookupcombobox.h"
#include "platform/clock/shopclock.h"

#include <QCheckBox>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace {

// Reads the current row of tblempresa, so the print methods first locate the company of the
// document.
QString companyText(const char16_t* column) {
    return dmvend->tblempresa->fieldByName(QString::fromUtf16(column)).asString();
}
int companyNumber(const char16_t* column) {
    return dmvend->tblempresa->fieldByName(QString::fromUtf16(column)).asInteger();
}

// Anything but "N" in gPedido2Linhas, an empty text included, turns the first option on.
RollOptions rollOptions() { return {gPedido2Linhas != u"N", gViasBobina}; }

void showBematechFailure(const QString& message) { dialogs().error(message); }

}  // namespace

// Reads the document again at each call, by the three print keys of the screen, which must be set
// before a print starts.
QuotePrintData QuoteScreen::printData() const {
    return readQuotePrintData(*dmvend->juxdados, EmpresaImpressao, NumeroImpressao, PedidoImpressao);
}

// Runs the prints in turn: the order, the boletos, the booklet. Each has its own condition, so
// declining the order does not stop the others.
void QuoteScreen::ImprimePedido() {
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, EmpresaImpressao);
    auto printOrder = [this] {
        if (companyNumber(u"EMP_TIPOPEDIDO") == 3) printRoll(printData());
        else ImprimeFormulario();
    };
    // The furniture screen's closing has asked already, and offers its booklet itself.
    if (policy_.variant == QuoteVariant::Furniture) return printOrder();
    const QString soNota = companyText(u"SONOTA");
    // Other values of SONOTA skip the question and the order's print, but not what follows.
    if ((soNota == u"N" || soNota == u"P") && dialogs().ask(u"Deseja imprimir o pedido?"_s, u"Confirmação"_s,
                                                            DialogButtons::YesNo, DialogIcon::Question) == Answer::Yes)
        printOrder();
    if (companyText(u"EMP_BOLNANOTA") != u"N") ImprimeBoletos();
    const QString credito = dmvend->juxdados
                                ->value(
                                    u"select f.fpg_credito from orcamento o join formapg f on f.fpg_codigo = "
                                    "o.orc_formapg where o.emp_codigo = :emp and o.orc_numero = :orca"_s,
                                    {{u"emp"_s, EmpresaImpressao}, {u"orca"_s, NumeroImpressao}})
                                .toString();
    // The booklet is for forms marked "N" in FPG_CREDITO. An order without a matching form gives
    // an empty text and so no booklet.
    if (companyText(u"EMP_CARNE") == u"S" && credito == u"N" &&
        dialogs().ask(u"Deseja emitir o Carnê de pagamentos?"_s, u"Carnê de pagamento"_s, DialogButtons::YesNo,
                      DialogIcon::Question) == Answer::Yes) {
        if (companyNumber(u"EMP_TIPOPEDIDO") == 3) GeraCarneBobina();
        else GeraCarne();
    }
    // The company is located again because the position after a refresh is not to be relied on.
    dmvend->tblempresa->refresh();
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, EmpresaImpressao);
}

// Outside the furniture screen the kind of print follows EMP_TIPOPEDIDO, while EMP_TIPOORCA sets
// just the page length: 33 lines for 1, otherwise 66. The furniture screen chooses its roll by
// EMP_TIPOORCA.
void QuoteScreen::printQuote() {
    dmvend->tblempresa->locate(u"EMP_EMPRESA"_s, EmpresaImpressao);
    const int tipoOrca = companyNumber(u"EMP_TIPOORCA");
    if (policy_.variant == QuoteVariant::Furniture) {
        if (tipoOrca == 3) printRoll(printData());
        else ImprimeFormulario();
        return;
    }
    const int tipoPedido = companyNumber(u"EMP_TIPOPEDIDO");
    const bool a4 = CheckBox1->isChecked();
    // A ticked CheckBox1 overrides the roll and the report and opens the form. Unticked, type 3
    // goes to the roll, type 2 to the form unless the shop is "MADE", and the rest to the report.
    if (tipoPedido == 3 && !a4) printRoll(printData());
    else if ((tipoPedido == 2 && gTipoLoja != u"MADE") || a4) openPrintForm(u"Tfrmpedido"_s);
    else printRd(printData(), tipoOrca == 1 ? 33 : 66, true);
    dblempresa->setFocus();
}

// Type 2 opens a print form chosen by screen and shop; the other types print the report. A "MADE"
// shop outside the furniture screen matches no form and falls through to the report, at 66 lines.
void QuoteScreen::ImprimeFormulario() {
    const int tipoPedido = companyNumber(u"EMP_TIPOPEDIDO");
    if (tipoPedido == 2) {
        if (policy_.variant == QuoteVariant::Furniture) {
            openPrintForm(gTipoLoja == u"MADE" ? u"Tfrmpedido1"_s : u"Tfrmpedido"_s);
            return;
        }
        if (gTipoLoja == u"RECO") return openPrintForm(u"Tfrmpedido2"_s);
        if (gTipoLoja != u"MADE") return openPrintForm(u"Tfrmpedido"_s);
    }
    printRd(printData(), tipoPedido == 1 ? 33 : 66, false);
}

// The document is opened before the form that shows it. The callback given in the "enviar"
// property holds this screen, which must therefore outlive its use, and its type must stay the one
// the form reads back.
void QuoteScreen::openPrintForm(const QString& className) {
    openDocumentForPrintForms(EmpresaImpressao, NumeroImpressao);
    openScreen(className, this, [this](Form& form) {
        form.setProperty(
            "enviar",
            QVariant::fromValue(OrderPrintForm::Send([this](const PageModel& pages) { RLPreviewSetup1Send(pages); })));
    });
}

// The reseller's mail also carries the company's name and telephone, taken from the current row of
// tblempresa.
void QuoteScreen::RLPreviewSetup1Send(const PageModel& pages) {
    ReportMailPresets presets{.text = u"Prezado Cliente, em anexo orçamento conforme solicitação!"_s};
    if (policy_.variant == QuoteVariant::Reseller) {
        presets.message = companyText(u"EMP_FANTASIA");
        presets.greeting = companyText(u"EMP_TELEFONE");
    }
    Tfrmsendmail::EnviaRelatorio(pages, presets);
}

// The dot-matrix report: the order's printer and model when set, the print
// dialog, the preview.
void QuoteScreen::printRd(const QuotePrintData& d, int pageLines, bool quote) {
    TextReport report(quoteReportSettings(pageLines));
    const bool reseller = policy_.variant == QuoteVariant::Reseller;
    // "1" stands for a printer or model that is not set. The reseller's model counts only together
    // with a printer, and a model name that is not recognised leaves the report's kind as it was.
    if (gImpPedido != u"1") report.selectPrinter(gImpPedido);
    if (gImpPedidoModelo != u"1" && (!reseller || gImpPedido != u"1"))
        if (const auto kind = textPrinterKindNamed(gImpPedidoModelo)) report.setPrinterKind(*kind);
    if (quote) ImprimeRDOrcamento(report, d, companyText(u"EMP_DIGITO") == u"S");
    else ImprimeRDPedido(report, d, policy_.variant, gTipoLoja == u"MADE");
    sendTextReport(report);
}

// The order of the tests matters: "EPSON" is served first, for the furniture screen too, which
// otherwise has its own layout, one list of lines for each copy. "BEMA" goes through the printer's
// library, and other models are printed as text, twice.
void QuoteScreen::printRoll(const QuotePrintData& d) {
    if (gBobinaM == u"EPSON") {
        writeTextPrint(gBobina, ImprimeBobinaEpson(d, policy_.variant, rollOptions()));
        return;
    }
    if (policy_.variant == QuoteVariant::Furniture) {
        for (const QStringList& copy : ImprimeBobinaMoveis(d, rollOptions())) writeTextPrint(gBobina, copy);
        return;
    }
    const QStringList lines = ImprimeBobina(d, gBobinaM);
    if (gBobinaM == u"BEMA") {
        Mp2032 library(programPorts());
        bematech::printRoll(library, gBobinaUsb, lines, gViasBobina, showBematechFailure);
        return;
    }
    ImprimeTexto(lines);
    ImprimeTexto(lines);
}

void QuoteScreen::ImprimeTexto(const QStringList& lines) {
    constexpr int PageLines = 66;
    TextReportSettings settings;
    settings.pageLines = PageLines;
    settings.columns = 80;
    // Widens the page beyond 80 columns when a line needs it, so that the longest one fits.
    for (const QString& line : lines) settings.columns = std::max(settings.columns, int(line.size()));
    settings.printerKind = TextPrinterKind::Grafico;
    settings.printerName = QPrinterInfo::defaultPrinterName();
    settings.title = u"Pedido/Orçamento"_s;
    settings.showProgress = false;
    TextReport report(settings);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && i % PageLines == 0) report.newPage();
        report.print(int(i % PageLines) + 1, 1, lines[i]);
    }
    PrinterPort port(programPorts());
    // Without a default printer the name is empty, and the error is shown without trying to print.
    if (settings.printerName.isEmpty() || !report.close(port)) dialogs().error(u"Erro ao imprimir"_s);
}

// The [CARNE] booklet; its sheets are numbered once the print dialog is confirmed.
void QuoteScreen::GeraCarne() {
    Connection& db = *dmvend->juxdados;
    const QList<BookletSheet> sheets = bookletSheets(db, EmpresaImpressao, NumeroImpressao, policy_.variant);
    // The leading :: calls the free function; without it the name would be this method's.
    TextReport report = ::GeraCarne(IniFile(settingsFilePath(gPastaSistema)), sheets, printData(), policy_.variant);
    if (gImpPedido != u"1") {
        report.selectPrinter(gImpCarne);
        if (const auto kind = textPrinterKindNamed(gImpCarneModelo)) report.setPrinterKind(*kind);
    }
    // Giving up the dialog returns false before the labels are stored.
    report.setPrintDialog([&](TextPrintChoice& choice) {
        if (!chooseTextPrinter(choice)) return false;
        storeBookletLabels(db, EmpresaImpressao, sheets);
        return true;
    });
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    report.close(port);
}

// There is no print dialog here, so the labels are stored sheet by sheet, just before each one is
// printed.
void QuoteScreen::GeraCarneBobina() {
    Connection& db = *dmvend->juxdados;
    const QuotePrintData d = printData();
    for (const BookletSheet& sheet : bookletSheets(db, EmpresaImpressao, NumeroImpressao, policy_.variant)) {
        const QStringList lines = ::GeraCarneBobina(sheet, d, gBobinaM);
        storeBookletLabels(db, EmpresaImpressao, {sheet});
        if (gBobinaM == u"BEMA") {
            Mp2032 library(programPorts());
            // Client and receivable, six digits each: client 123 and receivable 4567 give
            // "000123004567". The down payment's sheet has no barcode.
            const QString barcode =
                sheet.isDownPayment() ? QString() : zeroPadded(d.cliente, 6) + zeroPadded(sheet.receivable.lcto, 6);
            bematech::printBookletSheet(library, gBobinaUsb, lines, barcode, showBematechFailure);
            continue;
        }
        writeTextPrint(gBobina, lines);
        writeTextPrint(gBobina, lines);
        ImprimeTexto({u" "_s});
    }
}

// The order's boletos, issued on the account of its payment form's bank as
// every boleto of the account: printed and coded by the bank's engine ("L",
// when the account is configured) or written on pre-printed forms ("I").
void QuoteScreen::ImprimeBoletos() {
    const QString kind = companyText(u"EMP_BOLNANOTA").trimmed();
    if (kind != u"I" && kind != u"L") return;
    Connection& db = *dmvend->juxdados;
    const DocumentAccount account = documentAccount(db, EmpresaImpressao, NumeroImpressao);
    // Without a usable account both kinds stop, but only the pre-printed forms tell the user why.
    if (!account.conf) {
        if (kind == u"I") dialogs().error(account.missing);
        return;
    }
    // A boleto the bank would refuse is neither numbered nor printed.
    const QString refusal = kind == u"I" ? boletosRefusal(readQuoteBoletos(db, EmpresaImpressao, NumeroImpressao))
                                         : salesBoletosRefusal(db, EmpresaImpressao, NumeroImpressao);
    if (!refusal.isEmpty()) {
        dialogs().error(refusal);
        return;
    }
    // One moment is taken for the whole run, so the date written on the forms is the one the
    // boletos were issued with.
    const SalesBoletosRequest request{*account.conf, EmpresaImpressao, NumeroImpressao,
                                      shopNow()};
    if (kind == u"L") {
        BoletoEngines engines(gPastaSistema);
        // An empty text means success; otherwise it is the message to show.
        if (const QString failure = printSalesBoletos(db, engines, request); !failure.isEmpty())
            dialogs().error(failure);
        return;
    }
    // Numbered once the printer is chosen: a print given up takes no number.
    TextReport report(boletoFormSettings());
    // Declared outside the writer, which fills it, because the marking after the print needs the
    // same list.
    QList<BoletoToPrint> issued;
    report.setPrintDialog(chooseTextPrinter);
    report.setWriter([&](TextReport& forms) {
        // Issued first and read afterwards, so that the forms are filled from the boletos as they
        // stand after the numbering.
        issued = issueSalesBoletos(db, request);
        BoletoEngines engines(gPastaSistema);
        boletosOnForms(forms, readQuoteBoletos(db, EmpresaImpressao, NumeroImpressao),
                       printedNossoNumeros(engines, issued), request.runMark.date());
    });
    PrinterPort port(programPorts());
    port.setPortName(u"LPT1"_s);
    // The writer runs as part of the closing, so a failure while numbering also ends in this
    // dialog. The boletos are marked as printed only when close() reports success.
    try {
        if (report.close(port)) markSalesBoletosPrinted(db, issued);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}
