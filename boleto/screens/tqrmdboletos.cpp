/*
 * Builds the printed list of boletos that were sent, with a total of the live ones. The
 * constructor does nearly all the work: it turns the boletos into table rows, then places the page
 * header, detail and summary bands that read those rows by column name. Asking for pages or a
 * preview afterwards only lays out the finished report. Header and detail repeat the same
 * horizontal positions, so a column moved in one has to be moved in the other.
 */
#include "boleto/screens/tqrmdboletos.h"

#include "platform/clock/shopclock.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace {

// What went out; the total counts only the live ones.
std::vector<QVariantList> sentBoletoRows(const QList<StoredBoleto>& boletos) {
    // Values go in by position and must follow the order of the column names given to data_ in the
    // constructor. The amount goes in twice, once to be shown and once to be summed: a live boleto
    // of 100,00 and a dead one of 40,00 both show their amount, but the second adds zero and the
    // total is 100,00.
    std::vector<QVariantList> rows;
    rows.reserve(boletos.size());
    for (const StoredBoleto& b : boletos)
        if (b.BOL_ENVIO.isValid())
            rows.push_back({b.BOL_CODIGO, b.CLI_NOME, b.BOL_VENCTO.toString(u"dd/MM/yyyy"_s), boletoSituation(b),
                            QVariant::fromValue(b.BOL_VALOR),
                            QVariant::fromValue(outAndLive(b) ? b.BOL_VALOR : Currency())});
    return rows;
}

QFont bold(int size) {
    QFont font(u"DejaVu Sans"_s, size);
    font.setBold(true);
    return font;
}

}  // namespace

// The detail band will hold a pointer to data_, so a copy of this object would still read the rows
// of the first one.
TQRMDboletos::TQRMDboletos(const QList<StoredBoleto>& boletos, const QDate& de, const QDate& ate,
                           const QString& empresa)
    : data_({u"BOL_CODIGO"_s, u"cli_nome"_s, u"BOL_VENCTO"_s, u"SITUACAO"_s, u"BOL_VALOR"_s, u"VALOR_VIVO"_s},
            sentBoletoRows(boletos)) {
    report_.title = u"Relação de Boletos Enviados"_s;
    // Letter size in millimetres, set before the printable width is asked for, since the columns
    // below are measured from that width.
    report_.pageSize = {215.9, 279.4};
    const double width = report_.printableWidth();

    ReportBand header(BandType::PageHeader, u"cabecalho"_s, 30);
    ReportElement company = ReportElement::label(u"QRLabel1"_s, {0, 0, width, 6}, empresa);
    company.alignment = Qt::AlignCenter;
    company.font = bold(11);
    header.add(company);
    ReportElement title = ReportElement::label(u"QRLabel2"_s, {0, 7, 120, 6}, u"Relação de Boletos Enviados "_s);
    title.font = bold(10);
    header.add(title);
    // The period is only printed. No row is tested against these dates here, so the caller must
    // pass the boletos that belong to it.
    header.add(ReportElement::label(
        u"QRLabel3"_s, {0, 14, 140, 5},
        u"Emitidos de: "_s + de.toString(u"dd/MM/yyyy"_s) + u" até "_s + ate.toString(u"dd/MM/yyyy"_s)));
    // The time is read when the object is built, so every page carries the same one, and so does a
    // preview opened later.
    ReportElement now = ReportElement::label(u"QRSysData1"_s, {width - 50, 7, 50, 5},
                                             shopNow().toString(u"dd/MM/yyyy hh:mm:ss"_s));
    now.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(now);
    // The last two columns hang from the right margin. Situação starts at 119 and is width - 155
    // wide, so it ends at width - 36, one millimetre before Valor begins at width - 35.
    for (const auto& [name, x, w, text] :
         {std::tuple{u"QRLabel4"_s, 0.0, 20.0, u"Cliente"_s}, std::tuple{u"QRLabel5"_s, 22.0, 70.0, u"Nome"_s},
          std::tuple{u"QRLabel6"_s, 94.0, 24.0, u"Vencimento"_s},
          std::tuple{u"QRLabel9"_s, 119.0, width - 155, u"Situação"_s},
          std::tuple{u"QRLabel7"_s, width - 35, 35.0, u"Valor"_s}}) {
        ReportElement column = ReportElement::label(name, {x, 22, w, 5}, text);
        column.font = bold(9);
        if (text == u"Valor"_s) column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        header.add(column);
    }
    header.add(ReportElement::line({0, 28, width, 0}));
    report_.pageHeader = header;

    report_.detail.data = &data_;
    report_.detail.detail = ReportBand(BandType::Detail, u"detalhe"_s, 5);
    report_.detail.detail.add(ReportElement::data(u"QRDBText1"_s, {0, 0, 20, 5}, u"BOL_CODIGO"_s));
    report_.detail.detail.add(ReportElement::data(u"QRDBText2"_s, {22, 0, 70, 5}, u"cli_nome"_s));
    report_.detail.detail.add(ReportElement::data(u"QRDBText3"_s, {94, 0, 24, 5}, u"BOL_VENCTO"_s));
    report_.detail.detail.add(ReportElement::data(u"QRDBText5"_s, {119, 0, width - 155, 5}, u"SITUACAO"_s));
    ReportElement value = ReportElement::data(u"QRDBText4"_s, {width - 35, 0, 35, 5}, u"BOL_VALOR"_s, u"#####0.00"_s);
    value.alignment = Qt::AlignRight | Qt::AlignVCenter;
    report_.detail.detail.add(value);

    ReportBand summary(BandType::Summary, u"sumario"_s, 8);
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    ReportElement total = ReportElement::label(u"QRLabel8"_s, {width - 110, 2, 70, 5}, u"Total dos boletos válidos"_s);
    total.alignment = Qt::AlignRight | Qt::AlignVCenter;
    total.font = bold(9);
    summary.add(total);
    // Sums the hidden VALOR_VIVO column, not the BOL_VALOR printed above it, so the total can be
    // less than the printed amounts add up to.
    ReportElement sum = ReportElement::sum(u"QRExpr1"_s, {width - 35, 2, 35, 5}, u"VALOR_VIVO"_s, u"#####0.00"_s);
    sum.alignment = Qt::AlignRight | Qt::AlignVCenter;
    sum.font = bold(9);
    summary.add(sum);
    report_.summary = summary;
}

PageModel TQRMDboletos::pages() { return layoutReport(report_); }

void TQRMDboletos::preview() { outputPages(pages(), {.showSetup = true, .preview = true}); }
