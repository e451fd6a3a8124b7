/*
 * Lays out the warranty terms of one client as a single title band and shows them in a modal
 * preview. output() is what opening the form runs: it calls pages(), which points the shared
 * client dataset at the client, fetches the company's name and places each text at a fixed
 * position. The client, company and dates must be set before that, since pages() reads them as it
 * runs. A value that cannot be found prints as blank after its caption.
 */
#include "sales/orders/frmtermo.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "sales/orders/rtftext.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// A missing or unreadable TERMO.RTF gives empty text, so the page still comes out with its heading
// and client lines but no terms.
QString termsText() {
    QFile file(QDir(gPastaSistema).filePath(u"TERMO.RTF"_s));
    return file.open(QIODevice::ReadOnly) ? rtfPlainText(file.readAll()) : QString();
}

// Checking for a row first lets an unknown client code yield empty strings, where there would be
// no current row to read.
QString field(const Dataset& dataset, const QString& name) {
    return dataset.isActive() && !dataset.isEmpty() ? dataset.fieldByName(name).asString().trimmed() : QString();
}

ReportElement text(const QString& name, QRectF rect, const QString& value, int size = 10, bool bold = false) {
    ReportElement element = ReportElement::label(name, rect, value);
    element.font = QFont(u"DejaVu Sans"_s, size, bold ? QFont::Bold : QFont::Normal);
    return element;
}

}  // namespace

Tfrmtermo::Tfrmtermo(QWidget* parent) : ReportForm(parent) {
    setObjectName(u"frmtermo"_s);
    setWindowTitle(u"Termo de Garantia"_s);
}

PageModel Tfrmtermo::pages() {
    Dataset& clients = *dmvend->tblcliente;
    // The statement is replaced, not just the parameter, and the dataset is shared: both this SQL
    // and the client's row stay in it after pages() returns.
    clients.close();
    clients.setSql(u"select * from cliente where cli_codigo = :cli_codigo"_s);
    clients.setParam(u"cli_codigo"_s, cliente);
    clients.open();
    // The order's company, read by its code: the shared company row may
    // stand on any company.
    const QString companyName =
        dmvend->juxdados->value(u"select emp_descricao from empresa where emp_empresa = :emp"_s, {{u"emp"_s, empresa}})
            .toString()
            .trimmed();

    Report report;
    report.title = u"Termo de Garantia"_s;
    const double width = report.printableWidth();
    ReportBand band(BandType::Title, u"TitleBand1"_s, 80);
    ReportElement heading = text(u"QRLabel1"_s, {0, 0, width, 7}, companyName, 12, true);
    heading.alignment = Qt::AlignCenter;
    band.add(heading);
    ReportElement title = text(u"QRLabel2"_s, {0, 10, width, 8}, u"TERMO DE GARANTIA"_s, 14, true);
    title.alignment = Qt::AlignCenter;
    band.add(title);
    band.add(text(u"QRLabel3"_s, {0, 24, width, 6}, u"Cliente: "_s + field(clients, u"CLI_NOME"_s)));
    // Number and district bring their own separators, added only when filled: "Rua A", "10",
    // "Centro" gives "Rua A, 10 - Centro", and without the number "Rua A - Centro".
    QString address = field(clients, u"CLI_ENDERECO"_s);
    if (!field(clients, u"CLI_ENDNUMERO"_s).isEmpty()) address += u", "_s + field(clients, u"CLI_ENDNUMERO"_s);
    if (!field(clients, u"CLI_BAIRRO"_s).isEmpty()) address += u" - "_s + field(clients, u"CLI_BAIRRO"_s);
    band.add(text(u"QRLabel4"_s, {0, 30, width, 6}, u"Endereço: "_s + address));
    // The CPF wins when both are filled; CLI_CGC is printed only for a client with a blank CPF.
    const QString document =
        field(clients, u"CLI_CPF"_s).isEmpty() ? field(clients, u"CLI_CGC"_s) : field(clients, u"CLI_CPF"_s);
    band.add(text(u"QRLabel5"_s, {0, 36, width, 6}, u"CPF/CNPJ: "_s + document));
    band.add(text(u"QRLabel6"_s, {0, 44, width, 6}, u"Período da garantia: "_s + inicio + u" A "_s + fim, 10, true));
    ReportElement terms = ReportElement::memo(u"QRRichText1"_s, {0, 54, width, 10}, termsText());
    terms.font = QFont(u"DejaVu Sans"_s, 10);
    band.add(terms);
    report.titleBand = band;
    // Everything is in the title band, so the detail refuses its first record and adds nothing.
    report.detail.onDataRecord = [](int) { return false; };
    return layoutReport(report);
}

void Tfrmtermo::output() {
    ReportPreview preview(pages());
    preview.resize(800, 600);
    preview.showModal();
}
