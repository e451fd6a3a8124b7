/*
 * Numbers the receivables of an order and turns them into payment sheets, either as a report on
 * pre-printed forms or as lines of text for the roll. bookletSheets reads and labels the rows
 * without changing them; storeBookletLabels writes the labels back as a separate step. GeraCarne
 * takes its positions from the ini section through CarneLayout, while GeraCarneBobina has a fixed
 * layout. Both print the instalment from the sheet's own numbers, not from the stored label.
 */
#include "sales/orders/quotebooklet.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/settings/inifile.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Instalment 1 of 3 gives "01/03".
QString instalmentOf(const BookletSheet& s) {
    return zeroPadded(s.instalment, 2) + u"/"_s + zeroPadded(s.instalments, 2);
}

QString downPaymentLabel(QuoteVariant variant) {
    return variant == QuoteVariant::Furniture ? u"ENTRADA"_s : u"Entrada"_s;
}

// The positions of section [CARNE]; a key that is missing reads "1".
class CarneLayout {
public:
    explicit CarneLayout(const IniFile& ini) : ini_(ini) {}

    // Surrounding spaces are accepted, so " 12 " reads as 12, but text such as "12a" throws with
    // the offending text in the message. Zero and negative numbers are not rejected here.
    int value(const QString& key) const {
        const QString text = ini_.readString(u"CARNE", key, u"1"_s);
        bool whole = false;
        const int number = text.trimmed().toInt(&whole);
        if (!whole) throw std::runtime_error(u"'%1' não é um número inteiro válido"_s.arg(text).toStdString());
        return number;
    }
    int line(const QString& field) const { return value(field + u"LIN"_s); }
    int column(const QString& field) const { return value(field + u"COL"_s); }
    // The text is compared exactly as read: only "6" selects six lines per inch, and any other
    // value, or a missing key, leaves eight.
    bool sixLinesPerInch() const { return ini_.readString(u"CARNE", u"LPP", u"1"_s) == u"6"; }

private:
    // Held by reference, so the ini file must outlive the layout; GeraCarne keeps its layout only
    // for the length of the call.
    const IniFile& ini_;
};

}  // namespace

// Pads on both sides with 20 less half the text's length. Ten characters get 15 spaces on each
// side, 40 in all; from 40 characters up nothing is left to pad and the trimmed text is returned
// uncut.
QString CentralizaLinha(const QString& text) {
    const QString trimmed = text.trimmed();
    const int side = 40 / 2 - int(trimmed.size()) / 2;
    if (side <= 0) return trimmed;
    const QString spaces(side, u' ');
    return spaces + trimmed + spaces;
}

QList<BookletSheet> bookletSheets(Connection& db, int empresa, int numero, QuoteVariant variant) {
    const Params key{{u"emp"_s, empresa}, {u"orca"_s, numero}};
    // An order without receivables gives a null maximum, which becomes 0; the list below is then
    // empty as well.
    const int instalments = db.value(
                                  u"select max(ctr_ordem) from receber where emp_codigo = :emp "
                                  "and orc_numero = :orca"_s,
                                  key)
                                .toInt();
    QList<BookletSheet> sheets;
    int next = 0;
    for (const QVariantList& r :
         db.query(u"select ctr_ordem, ctr_lcto, ctr_data, ctr_vencto, ctr_debito from receber "
                  "where emp_codigo = :emp and orc_numero = :orca order by ctr_ordem, ctr_lcto"_s,
                  key)
             .rows) {
        BookletSheet sheet;
        sheet.receivable = {r[0].toInt(),    r[1].toInt(), {}, r[2].toDateTime().date(), r[3].toDateTime().date(),
                            toCurrency(r[4])};
        // The counter moves only for rows with a positive CTR_ORDEM, so the down payment takes no
        // number: orders 0, 1 and 2 become sheets 0, 1 and 2, labelled "Entrada", "01/02" and
        // "02/02".
        sheet.instalment = sheet.receivable.ordem > 0 ? ++next : 0;
        sheet.instalments = instalments;
        // Set after the two numbers above, because both isDownPayment and instalmentOf read them.
        sheet.receivable.titular = sheet.isDownPayment() ? downPaymentLabel(variant) : instalmentOf(sheet);
        sheets << sheet;
    }
    return sheets;
}

void storeBookletLabels(Connection& db, int empresa, const QList<BookletSheet>& sheets) {
    // One transaction covers all the sheets, so the order does not end up with only some of its
    // labels renewed.
    TransactionGuard transaction(db);
    for (const BookletSheet& sheet : sheets)
        db.execute(u"update receber set ctr_titular = :titular where emp_codigo = :emp and ctr_lcto = :lcto"_s,
                   {{u"titular"_s, sheet.receivable.titular}, {u"emp"_s, empresa}, {u"lcto"_s, sheet.receivable.lcto}});
    transaction.commit();
}

TextReport GeraCarne(const IniFile& ini, const QList<BookletSheet>& sheets, const QuotePrintData& d,
                     QuoteVariant variant) {
    const CarneLayout layout(ini);
    TextReportSettings settings;
    settings.pageLines = layout.value(u"LINHAS"_s);
    settings.columns = layout.value(u"COLUNAS"_s);
    settings.linesPerInch = layout.sixLinesPerInch() ? 6 : 8;
    settings.preview = true;
    settings.title = u"Carnê de pagamento"_s;
    TextReport report(settings);
    // Each field name is looked up twice, with LIN and COL added: "VAL1" reads VAL1LIN and
    // VAL1COL. A bad value therefore throws while the pages are being written.
    auto at = [&](const QString& field, const QString& text, int style = 0) {
        report.print(layout.line(field), layout.column(field), text, style);
    };
    // Only the start of the date is configurable. Month and year sit at fixed distances from it: a
    // column of 10 puts the day at 10, the month at 18 and the year at 27.
    auto dueDate = [&](const QString& field, const QDate& date) {
        const int line = layout.line(field), column = layout.column(field);
        report.print(line, column, zeroPadded(date.day(), 2));
        report.print(line, column + 8, zeroPadded(date.month(), 2));
        report.print(line, column + 17, zeroPadded(date.year(), 4));
    };
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        if (i > 0) report.newPage();
        const BookletSheet& sheet = sheets[i];
        const auto& r = sheet.receivable;
        const QString lcto = zeroPadded(r.lcto, 6);
        const QString value = formatFloat(u"#,###,##0.00", r.debito);
        at(u"NOME1"_s, d.nome + u" - "_s + zeroPadded(d.cliente, 5));
        at(u"LOJA1"_s, d.loja);
        at(u"PRESTA1"_s, sheet.isDownPayment() ? u"ENTRADA"_s : instalmentOf(sheet));
        at(u"VAL1"_s, value);
        dueDate(u"VENC1"_s, r.vencimento);
        at(u"BARRAS"_s, lcto);
        at(u"NOME2"_s, d.nome, TextStyle::Cpi10);
        at(u"COD"_s, zeroPadded(d.cliente, 5), TextStyle::Cpi10);
        // The positions of this field are read only when there is a number to print, so an order
        // without one leaves the box blank.
        if (d.nota > 0) at(u"NF"_s, zeroPadded(d.nota, 6), TextStyle::Cpi10);
        at(u"LOJA2"_s, d.loja);
        // The second stub follows the variant in the down payment's wording, whereas the first one
        // above is in capitals on every screen.
        at(u"PRESTA2"_s, (sheet.isDownPayment() ? downPaymentLabel(variant) : instalmentOf(sheet)) + u" - "_s + lcto);
        at(u"VAL2"_s, value, TextStyle::Cpi10);
        dueDate(u"VENC2"_s, r.vencimento);
    }
    return report;
}

// Returns the lines without printing them, so the caller chooses the printer and the copies.
QStringList GeraCarneBobina(const BookletSheet& sheet, const QuotePrintData& d, const QString& model) {
    const QString upper = model.toUpper();
    const QString rule = u"______________________________________"_s;
    const auto& r = sheet.receivable;
    QStringList out;
    // The first element holds only the printer's control bytes, chosen by model regardless of
    // case; an unlisted model gets the last sequence. Whatever is sent to the printer must keep
    // this element first.
    out << (upper == u"BEMAX" ? u"\x1b\t"_s : upper == u"B_EMA" ? u"\x0f"_s : u"\x1b!\t"_s);
    out << CentralizaLinha(d.fantasia) << CentralizaLinha(d.empEndereco.left(40) + u" "_s + d.empNumero.trimmed())
        << CentralizaLinha(d.empTelefone) << rule;
    const QString name = d.nome.trimmed();
    const QString client = u"Cliente:"_s + zeroPadded(d.cliente, 5) + u"-"_s;
    // The prefix "Cliente:00012-" takes 14 characters, hence the 14 spaces that align the second
    // line under the name. A name of 30 characters splits into 24 and 6; anything past 48 is
    // dropped.
    if (name.size() > 24) out << client + name.left(24) << QString(14, u' ') + name.mid(24, 24);
    else out << client + name;
    out << u"Compra: "_s + printDate(r.data) + u"  Vencimento: "_s + printDate(r.vencimento) << u" "_s;
    out << u"Parcela   : "_s + (sheet.isDownPayment() ? u"ENTRADA"_s : instalmentOf(sheet));
    out << u"Valor     : "_s + formatFloat(u"##,###,##0.00", r.debito) << u"Cod. Baixa: "_s + zeroPadded(r.lcto, 6);
    // bematech::printBookletSheet leaves off a sheet's last three lines for the store's copy. Here
    // those are two of the blanks and the rule, so the copy ends one blank after "Cod. Baixa";
    // changing the number of lines here moves that cut.
    out << u" "_s << u" "_s << u" "_s << rule;
    return out;
}
