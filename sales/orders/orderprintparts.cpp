/*
 * Feeds the order print forms with values from the data module's shared datasets and with preset
 * report elements. The current row of tblorca is the key: company, client, city and payment form
 * are looked up from it or from codes the caller passes. The readers take whatever row is current,
 * so locateCompany() and reloadClient() must run for each document before its company or client is
 * read. The lookups move those shared datasets and do not put them back.
 */
#include "sales/orders/orderprintparts.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/text/numberformat.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace orderprint {

Dataset& orca() { return *dmvend->tblorca; }
Dataset& cliente() { return *dmvend->tblcliente; }

QString text(Dataset& d, const QString& column) {
    return d.isActive() && !d.isEmpty() ? d.fieldByName(column).asString() : QString();
}
Currency money(Dataset& d, const QString& column) {
    return d.isActive() && !d.isEmpty() ? d.fieldByName(column).asCurrency() : Currency();
}
int number(Dataset& d, const QString& column) {
    return d.isActive() && !d.isEmpty() ? d.fieldByName(column).asInteger() : 0;
}
QString six(int value) { return formatFloat(u"000000", Currency(value)); }
QString amount(Currency value) { return formatFloat(u"###,##0.00", value); }

// Matches the document's EMP_CODIGO against EMP_EMPRESA; company() then reads the row this leaves
// current.
void locateCompany() {
    Dataset& empresa = *dmvend->tblempresa;
    if (!empresa.isActive()) empresa.open();
    empresa.locate(u"EMP_EMPRESA"_s, orca().fieldByName(u"EMP_CODIGO"_s).value());
}
QString company(const QString& column) { return text(*dmvend->tblempresa, column); }

// Only the :cli value is supplied here, so the statement already in the dataset must take a
// parameter of that name, as the one set by openDocumentForPrintForms() does.
void reloadClient() { cliente().reopen({{u"cli"_s, orca().fieldByName(u"CLI_CODIGO"_s).value()}}); }

// Both strings are taken out before returning, so a second call for another city moves the dataset
// without changing the first result.
std::pair<QString, QString> city(const QVariant& code) {
    Dataset& cidade = *dmvend->tblcidade;
    if (!cidade.isActive()) cidade.open();
    if (!cidade.locate(u"CID_CODIGO"_s, code)) return {};
    return {text(cidade, u"CID_NOME"_s), text(cidade, u"CID_ESTADO"_s)};
}

// An ORC_PEDIDO of 0 means the document is not an order yet: 123 prints as "Solicitação:" 000123,
// while 0 falls back to the quote's number.
std::pair<QString, QString> documentCaption() {
    const int pedido = number(orca(), u"ORC_PEDIDO"_s);
    if (pedido != 0) return {u"Solicitação:"_s, six(pedido)};
    return {u"Orçamento..:"_s, six(number(orca(), u"ORC_NUMERO"_s))};
}

// tblpagamento must already be on this document, since its having rows is what makes the result
// empty. A form code that is not found gives an empty result too.
QString paymentFormWithoutInstalments() {
    Dataset& pagamento = *dmvend->tblpagamento;
    if (pagamento.isActive() && !pagamento.isEmpty()) return {};
    Dataset& formas = *dmvend->tblformas;
    if (!formas.isActive()) formas.open();
    return formas.locate(u"FPG_CODIGO"_s, orca().fieldByName(u"ORC_FORMAPG"_s).value())
               ? text(formas, u"FPG_DESCRICAO"_s)
               : QString();
}

// A file that exists but cannot be decoded also gives a null image, so testing for null covers
// both cases.
QImage logo() {
    const QString path = QDir(gPastaSistema).filePath(u"logo.jpg"_s);
    return QFile::exists(path) ? QImage(path) : QImage();
}

// The number's parameter is passed by name because the statements differ: the items take :orca and
// the instalments :orc.
void reopenOnDocument(Dataset& d, const QString& numberParam) {
    d.reopen({{u"emp"_s, orca().fieldByName(u"EMP_CODIGO"_s).value()},
              {numberParam, orca().fieldByName(u"ORC_NUMERO"_s).value()}});
}

// Records count from 1, so the first call grants one record and the second ends the section.
std::function<bool(int)> once() {
    return [](int record) { return record == 1; };
}

// Five instalments at two a line give rows of 2, 2 and 1. perLine must be above zero, as it
// divides the cell count, and the dataset is left at its end.
QString instalmentLines(int perLine, const std::function<QString(const QDate&, Currency)>& cell) {
    QStringList rows;
    QString row;
    int cells = 0;
    Dataset& pagamento = *dmvend->tblpagamento;
    for (pagamento.first(); !pagamento.eof(); pagamento.next()) {
        row += cell(pagamento.fieldByName(u"PAG_VENCIMENTO"_s).asDate(),
                    pagamento.fieldByName(u"PAG_VALOR"_s).asCurrency());
        // The exchange moves the full row into the list and empties it for the next cell in one
        // step.
        if (++cells % perLine == 0) rows << std::exchange(row, QString());
    }
    // Keeps the last row when the count is not a multiple of perLine.
    if (!row.isEmpty()) rows << row;
    return rows.join(u'\n');
}

ReportElement label(const QString& name, QRectF where, const QString& caption, bool bold, Qt::Alignment alignment,
                    int points) {
    ReportElement e = ReportElement::label(name, where, caption);
    e.font.setBold(bold);
    e.font.setPointSize(points);
    e.alignment = alignment;
    return e;
}

ReportElement field(const QString& column, QRectF where, const QString& mask, Qt::Alignment alignment, int points) {
    ReportElement e = ReportElement::data(column, where, column, mask);
    e.font.setPointSize(points);
    e.alignment = alignment;
    return e;
}

// A name the band does not have is ignored, so one call can serve bands with different elements.
void setText(ReportBand& band, const QString& name, const QString& value) {
    if (ReportElement* e = band.element(name)) e->text = value;
}

void showElement(ReportBand& band, const QString& name, bool visible) {
    if (ReportElement* e = band.element(name)) e->visible = visible;
}

// The band must already hold an element named "complemento". The text is trimmed first, so a
// complement of spaces alone counts as none and takes no height.
void showComplement(ReportBand& band, double height) {
    const QString extra = text(*dmvend->tblitensorca, u"ITE_COMPLEMENTO"_s).trimmed();
    ReportElement* memo = band.element(u"complemento"_s);
    memo->text = extra;
    memo->visible = !extra.isEmpty();
    memo->rect.setHeight(extra.isEmpty() ? 0 : height);
}

}  // namespace orderprint
