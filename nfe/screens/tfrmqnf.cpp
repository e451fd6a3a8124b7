/*
 * Builds the invoice list as a report held in memory and hands it out as laid-out pages. The
 * constructor does all the work: it runs the query once, takes the totals from the full result,
 * cuts the rows down to the printed columns and assembles the bands around them. pages() and
 * preview() then only lay out what is ready, so later changes in the database do not reach an
 * existing object. The report refers to the row table by raw pointer, so both have to live equally
 * long.
 */
#include "nfe/screens/tfrmqnf.h"

#include "platform/clock/shopclock.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"
#include "platform/text/numberformat.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// The order counts: reportRows() puts its values in this order and TableData receives the same
// list, so name and value pair up by position. A field that Columns prints must be listed here
// too.
const QStringList Fields{u"ORC_DATA"_s, u"ONF_NOTA"_s,  u"CFO_CODIGO"_s,    u"ORC_NOME"_s,
                         u"ONF_ICMS"_s, u"ONF_TOTAL"_s, u"ORC_DATACANCEL"_s};

// Column positions are looked up once, then each row is copied in the order of Fields. The
// positions go into at() unchecked, so the query has to deliver all of these names.
std::vector<QVariantList> reportRows(const ResultSet& rows) {
    QList<int> columns;
    for (const QString& field : Fields) columns << rows.indexOf(field);
    std::vector<QVariantList> result;
    result.reserve(size_t(rows.rows.size()));
    for (const QVariantList& row : rows.rows) {
        QVariantList values;
        for (int column : columns) {
            const QVariant value = row.at(column);
            // Timestamps lose their time of day: 2024-03-05 14:30 becomes 2024-03-05. Other types
            // pass unchanged.
            values << (value.metaType().id() == QMetaType::QDateTime ? QVariant(value.toDate()) : value);
        }
        result.push_back(std::move(values));
    }
    return result;
}

QFont bold(int size) {
    QFont font(u"DejaVu Sans"_s, size);
    font.setBold(true);
    return font;
}

// One printed column, the source of both its caption and its value; x and width share the scale of
// printableWidth().
struct ListColumn {
    QString title;
    QString field;
    double x, width;
    QString mask;
    bool right = false;
};

// Each column starts 2 after the end of the one before: DATA ends at 22 and NUMERO starts at 24.
// The last ends at 164 + 26 = 190, which the page has to hold.
const ListColumn Columns[] = {
    {u"DATA"_s, u"ORC_DATA"_s, 0, 22, u"dd/mm/yyyy"_s},
    {u"NUMERO"_s, u"ONF_NOTA"_s, 24, 18, {}},
    {u"CFOP"_s, u"CFO_CODIGO"_s, 44, 14, {}},
    {u"Destinatário"_s, u"ORC_NOME"_s, 60, 58, {}},
    {u"ICMS"_s, u"ONF_ICMS"_s, 120, 18, u"#####0.00"_s, true},
    {u"Total"_s, u"ONF_TOTAL"_s, 140, 22, u"#####0.00"_s, true},
    {u"Cancelamento"_s, u"ORC_DATACANCEL"_s, 164, 26, u"dd/mm/yyyy"_s},
};

}  // namespace

Tfrmqnf::Tfrmqnf(Connection& db, const InvoiceListFilter& filter, const QString& empresa, const QString& ramo) {
    const ResultSet rows = invoiceListRows(db, filter);
    // The totals need the complete result set, before reportRows() reduces it to the columns of
    // Fields.
    totals_ = invoiceTotals(rows, cfoTypes(db));
    data_ = std::make_unique<TableData>(Fields, reportRows(rows));

    report_.title = u"Relatório de Notas Fiscais"_s;
    const double width = report_.printableWidth();

    ReportBand title(BandType::Title, u"RLBand1"_s, 24);
    ReportElement heading = ReportElement::label(u"RLLabel1"_s, {0, 0, width, 7}, u"NOTAS FISCAIS"_s);
    heading.alignment = Qt::AlignCenter;
    heading.font = bold(12);
    title.add(heading);
    ReportElement name = ReportElement::label(u"RLLabel2"_s, {0, 8, 140, 6}, empresa);
    name.font = bold(10);
    title.add(name);
    title.add(ReportElement::label(u"RLLabel3"_s, {0, 15, 140, 5}, ramo));
    // The date is fixed as text here, so a report laid out later still shows the day it was built.
    ReportElement printed = ReportElement::label(u"RLSystemInfo1"_s, {width - 45, 0, 45, 5},
                                                 shopToday().toString(u"dd/MM/yyyy"_s));
    printed.alignment = Qt::AlignRight | Qt::AlignVCenter;
    title.add(printed);
    title.add(ReportElement::pageNumber({width - 45, 6, 45, 5}, u"Pag: {page}"_s));
    report_.titleBand = title;

    ReportBand header(BandType::ColumnHeader, u"RLBand2"_s, 7);
    ReportBand detail(BandType::Detail, u"RLBand3"_s, 5);
    for (const ListColumn& column : Columns) {
        ReportElement caption =
            ReportElement::label(u"lbl"_s + column.field, {column.x, 0, column.width, 5}, column.title);
        caption.font = bold(9);
        ReportElement value =
            ReportElement::data(u"txt"_s + column.field, {column.x, 0, column.width, 5}, column.field, column.mask);
        // Caption and figures share the alignment, so a right-aligned heading stands over its
        // numbers.
        if (column.right) caption.alignment = value.alignment = Qt::AlignRight | Qt::AlignVCenter;
        header.add(caption);
        detail.add(value);
    }
    header.add(ReportElement::line({0, 6, width, 0}));
    report_.columnHeader = header;
    // Only borrowed: data_ keeps the ownership and must not be replaced without setting this
    // pointer again.
    report_.detail.data = data_.get();
    report_.detail.detail = detail;

    ReportBand summary(BandType::Summary, u"RLBand4"_s, 20);
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    // Same x and width as the Total column, so the sum stands directly below the figures it adds.
    ReportElement sum = ReportElement::sum(u"RLDBResult1"_s, {140, 2, 22, 5}, u"ONF_TOTAL"_s, u"#####0.00"_s);
    sum.alignment = Qt::AlignRight | Qt::AlignVCenter;
    sum.font = bold(9);
    summary.add(sum);
    const struct {
        QString caption;
        Currency value;
        double y;
    } lines[] = {{u"Total das Saídas"_s, totals_.saidas, 8}, {u"Total das Entradas"_s, totals_.entradas, 14}};
    for (const auto& line : lines) {
        ReportElement caption = ReportElement::label(u"lbl"_s + line.caption, {60, line.y, 60, 5}, line.caption);
        caption.font = bold(9);
        ReportElement value =
            ReportElement::label(u"val"_s + line.caption, {120, line.y, 42, 5}, formatFloat(u"######0.00", line.value));
        value.alignment = Qt::AlignRight | Qt::AlignVCenter;
        value.font = bold(9);
        summary.add(caption).add(value);
    }
    report_.summary = summary;
}

PageModel Tfrmqnf::pages(const std::function<bool(int page)>& onPage) { return layoutReports({&report_}, onPage); }

// Lays the report out afresh, without a page callback that could stop it.
void Tfrmqnf::preview() { outputPages(pages(), {.showSetup = true, .preview = true}); }
