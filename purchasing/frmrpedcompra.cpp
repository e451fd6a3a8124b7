/*
 * Lays out one purchase order for preview and mailing. pages() queries the company, the order
 * header and the items, then builds a title band with logo and addresses, a detail band for the
 * items and a summary with the total. preview() shows those pages and offers to send them by mail.
 * The queries run inside pages(), so each call reflects the database at that moment.
 */
#include "purchasing/frmrpedcompra.h"

#include "app/frmsendmail.h"
#include "app/globals.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "purchasing/reporttext.h"

#include <QFile>
#include <QImage>

#include <memory>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

constexpr double LineHeight = 5;

// The picture of the current folder's "logoos.jpg", else "logo.jpg".
QImage logo() {
    for (const QString& name : {u"logoos.jpg"_s, u"logo.jpg"_s})
        if (QFile::exists(name)) return QImage(name);
    return {};
}

struct PrintColumn {
    const char16_t* title;
    double left, width;
    bool right;
};
// One table for both the titles and the item cells, so a change of position moves them together.
// The order must match the cells array filled in beforePrint, and the summary repeats the last two
// positions as plain numbers.
const PrintColumn Columns[] = {{u"Produto", 0, 22, false},
                               {u"Descrição", 24, 92, false},
                               {u"Quantidade", 118, 22, true},
                               {u"Unitário", 142, 22, true},
                               {u"Total", 166, 24, true}};

Qt::Alignment alignmentOf(const PrintColumn& c) {
    return (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

// Stores the order key and the choice of product code or reference; nothing is read until pages()
// runs.
Tfrmrpedcompra::Tfrmrpedcompra(Connection& db, const OrderKey& order, bool byReference)
    : db_(db), order_(order), byReference_(byReference) {}

PageModel Tfrmrpedcompra::pages() const {
    const ResultSet company = db_.query(
        u"select e.emp_fantasia, e.emp_endereco, e.emp_numero, e.emp_bairro, e.emp_cep, c.cid_nome, c.cid_estado, "
        "e.emp_telefone, e.emp_email from empresa e left join cidade c on c.cid_codigo = e.cid_codigo where "
        "e.emp_empresa = :emp"_s,
        {{u"emp"_s, order_.company}});
    // Nine null values, one per column of the company query, stand in when no row is found. The
    // order header uses the same list for its three columns, so indexing stays in range and the
    // texts come out empty.
    const QVariantList none(9);
    const QVariantList& e = company.rows.isEmpty() ? none : company.rows.first();
    auto at = [&e](int i) { return toText(e.at(i)); };
    const ResultSet header = db_.query(
        u"select pco_nome, pco_data, pco_numero from pedcompra where emp_codigo = :emp and pco_numero = :numero"_s,
        order_.params());
    // The left join keeps items whose product has been deleted. Columns are read by position
    // below: 0 is the item's own code, 5 the joined product code, which is null without a product,
    // and 6 the reference.
    const ResultSet lines = db_.query(
        u"select i.pro_codigo, i.pro_descricao, i.ipc_quantidade, i.ipc_unitario, i.ipc_total, "
        "p.pro_codigo, p.referencia from itpedcompra i left join produtos p on p.pro_codigo = i.pro_codigo "
        "where i.emp_codigo = :emp and i.pco_numero = :numero order by i.pro_codigo"_s,
        order_.params());

    Report report;
    report.title = u"Pedido de Compra"_s;
    const double width = report.printableWidth();
    ReportBand title(BandType::Title, u"cabecalho"_s, 0);
    const QImage picture = logo();
    // Without a logo file, or with one that cannot be loaded, the image is null and the heading
    // prints without it.
    if (!picture.isNull()) title.add(ReportElement::image(u"logo"_s, {0, 0, 30, 22}, picture));
    const QStringList companyLines{at(0), at(1) + u" "_s + at(2) + u" "_s + at(3),
                                   at(4) + u" "_s + at(5) + u" "_s + at(6) + u"  "_s + at(7), at(8)};
    // Four lines of height 5 end at 20, and the logo ends at 22, so both stay clear of the
    // supplier line at 24. The first line, the company's trade name, is bold.
    for (int i = 0; i < companyLines.size(); ++i)
        title.add(reportText(u"empresa%1"_s.arg(i), {0, i * LineHeight, width, LineHeight}, companyLines[i], i == 0,
                             Qt::AlignCenter));
    double y = 24;
    const QVariantList& h = header.rows.isEmpty() ? none : header.rows.first();
    title.add(reportText(u"fornecedor"_s, {0, y, width, LineHeight}, u"Fornecedor  "_s + toText(h.at(0)), true));
    y += LineHeight;
    title.add(reportText(u"emissao"_s, {0, y, 90, LineHeight},
                         u"Emissão  "_s + formatDateTime(u"dd/mm/yyyy", toDateTime(h.at(1)).date())));
    // The order number is padded to six digits: 42 prints as 000042.
    title.add(reportText(u"solicitacao"_s, {100, y, 90, LineHeight},
                         u"Solicitação  "_s + formatFloat(u"000000", Currency(int(toInt64(h.at(2)))))));
    y += LineHeight + 2;
    for (const PrintColumn& c : Columns)
        title.add(reportText(QString::fromUtf16(c.title), {c.left, y, c.width, LineHeight}, QString::fromUtf16(c.title),
                             true, alignmentOf(c)));
    y += LineHeight;
    title.add(ReportElement::line({0, y + 0.5, width, 0}));
    // With the values above, the supplier is at 24, the dates at 29, the column titles at 36 and
    // the rule at 41.5, so the band is 42.5 high. It is computed from y, so an added line pushes
    // the items down.
    title.height = y + 1.5;
    report.titleBand = title;

    ReportBand detail(BandType::Detail, u"itens"_s, LineHeight);
    for (const PrintColumn& c : Columns)
        detail.add(
            reportText(QString::fromUtf16(c.title), {c.left, 0, c.width, LineHeight}, {}, false, alignmentOf(c)));
    // Index of the item being printed, written by onDataRecord and read by beforePrint. It is
    // shared because each callback holds its own copy of the pointer.
    auto current = std::make_shared<int>(0);
    report.detail.name = u"itens"_s;
    report.detail.onDataRecord = [current, count = int(lines.rows.size())](int record) {
        *current = record - 1;
        return *current < count;
    };
    const bool byReference = byReference_;
    // The rows and the flag are captured by value, so the callback does not lean on the local
    // result set or on this object.
    detail.beforePrint = [current, rows = lines.rows, byReference](ReportBand& band) {
        const QVariantList& row = rows.at(*current);
        // References: a product no longer registered shows "000000".
        const QString product = !byReference         ? formatFloat(u"000000", Currency(int(toInt64(row.at(0)))))
                                : row.at(5).isNull() ? u"000000"_s
                                                     : toText(row.at(6));
        // Quantities print with three decimals, prices and totals with two. The five cells pair
        // with the five Columns by index.
        const QString cells[] = {product, toText(row.at(1)), formatFloat(u"#####0.000", toCurrency(row.at(2))),
                                 formatFloat(u"#####0.00", toCurrency(row.at(3))),
                                 formatFloat(u"#####0.00", toCurrency(row.at(4)))};
        for (int i = 0; i < 5; ++i) band.elements[size_t(i)].text = cells[i];
        return true;
    };
    report.detail.detail = detail;

    Currency total;
    // Adds up the stored item totals instead of multiplying quantity by price, so the sum agrees
    // with the amounts printed above it.
    for (const QVariantList& row : lines.rows) total += toCurrency(row.at(4));
    ReportBand summary(BandType::Summary, u"total"_s, LineHeight + 2);
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    summary.add(reportText(u"rotulo"_s, {142, 1, 22, LineHeight}, u"Total"_s, true, Qt::AlignRight | Qt::AlignVCenter));
    summary.add(reportText(u"total"_s, {166, 1, 24, LineHeight}, formatFloat(u"#####0.00", total), true,
                           Qt::AlignRight | Qt::AlignVCenter));
    report.summary = summary;
    PageModel model = layoutReport(report);
    model.title = u"Pedido de Compra"_s;
    return model;
}

void Tfrmrpedcompra::preview(QWidget* parent) const {
    ReportPreview window(pages(), parent);
    // Set before showModal, so the handler is already there while the window is open. It mails the
    // pages the preview passes in, without querying the order again.
    window.setSendHandler([](const PageModel& pages) {
        // A supplier's mail: no client's address is proposed.
        Tfrmsendmail::EnviaRelatorio(pages, {.text = u"Em anexo meu pedido de compra"_s, .recipients = QString()});
    });
    window.showModal();
}
