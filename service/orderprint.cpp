/*
 * Builds the printed pages of a service order and shows them in a preview that can also mail them.
 * The layout name selects one of three forms; the order, its client, company and receivables are
 * read into one OrderData, while the item rows stay in a dataset the report walks through. Builder
 * functions then turn these into title, order, solution, item and summary bands, placed by offsets
 * from the printable width, so page size and margins must be set before any band is built. Reads
 * go through the global dmvend, which must be set up before a call.
 */
#include "service/orderprint.h"

#include "app/datamodule.h"
#include "app/frmsendmail.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/report/datasetdata.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/text/currency.h"
#include "service/orderitems.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Client is the full print with payments and signature, and the fallback for other names. Cost
// shows cost amounts in place of prices and leaves out discount, payments and solution. Roll is
// the narrow form, with fields stacked one below another.
enum class Layout { Client, Cost, Roll };

// Column names become upper case, so look-ups must be written that way: the alias responsavel is
// found as RESPONSAVEL. An empty result gives an empty map, whose look-ups yield null values.
QVariantMap firstRow(const ResultSet& result) {
    QVariantMap row;
    if (result.rows.isEmpty()) return row;
    for (int i = 0; i < result.columns.size(); ++i) row.insert(result.columns.at(i).name.toUpper(), result.rows[0][i]);
    return row;
}

// Everything one print reads of the order, its client, company and document.
struct OrderData {
    // Keyed by upper-case column name, joined columns and aliases included.
    QVariantMap order;
    QVariantMap company;
    QVariant pedido;  // ORC_PEDIDO; null without a document
    // Sums of prices or, for the cost layout, of costs; each stays zero when the order has no such
    // items.
    Currency services, parts;
    QString paymentForm;
    // Empty without receivables; otherwise a blank line and a heading come before the instalments.
    QStringList paymentLines;

    // Trimmed so that a column holding just blanks passes for empty in the isEmpty checks that
    // hide fields.
    QString text(const char* column) const { return toText(order.value(QLatin1String(column))).trimmed(); }
};

// A missing or invalid date prints as nothing.
QString dateText(const QVariant& value) {
    const QDate date = toDate(value);
    return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString();
}

// Drops the dots, so a text of 1.234,50 becomes 1234,50, then pads with blanks on the left up to
// width; the default 0 pads nothing.
QString number(Currency value, int width = 0) { return value.format(2).remove(u'.').rightJustified(width); }

OrderData readOrder(Connection& db, int order, Layout layout) {
    OrderData data;
    const Params key{{u"ord"_s, order}};
    // Left joins keep the order printable when its employees, client or payment form are missing
    // from their tables.
    data.order =
        firstRow(db.query(u"select o.*, r.fun_nome as responsavel, f.fun_nome as recebido, c.cli_rg, "
                          "c.cli_cgc, c.cli_inscrest, c.cli_celular, fp.fpg_descricao "
                          "from ordemserv o left join funcionario r on r.fun_codigo = o.resp_codigo "
                          "left join funcionario f on f.fun_codigo = o.fun_codigo "
                          "left join cliente c on c.cli_codigo = o.cli_codigo "
                          "left join formapg fp on fp.fpg_codigo = o.ord_formapg "
                          "where o.ord_numero = :ord"_s,
                          key));
    // Uses the company stored on the order, so data.order must be filled first.
    data.company =
        firstRow(db.query(u"select e.*, c.cid_nome from empresa e left join cidade c "
                          "on c.cid_codigo = e.cid_codigo where e.emp_empresa = :emp"_s,
                          {{u"emp"_s, data.order.value(u"EMP_CODIGO"_s)}}));
    // Takes a single document even if the order has several; without one the value is null and
    // orderBand prints no number.
    data.pedido = db.value(u"select first 1 orc_pedido from orcamento where ord_numero = :ord"_s, key);
    // A column name cannot be bound as a parameter, so one of two fixed names is joined into the
    // statement.
    const QString amount = layout == Layout::Cost ? u"i.ite_totcusto"_s : u"i.ite_total"_s;
    // Gives at most two rows, flagged 1 for services and 0 for the rest. An item whose product or
    // group is not found falls under 0 and counts as a part.
    const ResultSet split =
        db.query(u"select case when g.gru_servico = 'S' then 1 else 0 end, sum(coalesce("_s + amount +
                     u", 0)) from itos i left join produtos p on p.pro_codigo = i.pro_codigo "
                     "left join grupo g on g.codigo = p.gru_codigo where i.ord_numero = :ord "
                     "group by 1"_s,
                 key);
    // The conditional picks the member to assign to: flag 1 fills services, flag 0 parts.
    for (const QVariantList& row : split.rows)
        (row.at(0).toInt() == 1 ? data.services : data.parts) = toCurrency(row.at(1));
    const ResultSet receivables =
        db.query(u"select ctr_vencto, ctr_debito, ctr_credito from receber where ord_numero = :ord"_s, key);
    // Stays as the caption when the order has no receivables.
    data.paymentForm = u"Pagamento"_s;
    if (!receivables.rows.isEmpty()) {
        data.paymentForm = u"Forma de pagamento: "_s + toText(data.order.value(u"FPG_DESCRICAO"_s));
        data.paymentLines << u" "_s << u"Vencimento   Parcela     Pagamento"_s;
        for (const QVariantList& row : receivables.rows) {
            // Ten characters of date, five blanks and an amount padded to ten put the payment
            // column at the same place on each line, provided the font is fixed-width; summaryBand
            // sets one.
            QString line = dateText(row.at(0)) + u"     "_s + number(toCurrency(row.at(1)), 10);
            // An instalment with nothing received ends after its amount.
            if (toCurrency(row.at(2)) > Currency()) line += u"         "_s + number(toCurrency(row.at(2)), 10);
            data.paymentLines << line;
        }
    }
    return data;
}

QFont font(double size, bool bold = false) {
    QFont f(u"DejaVu Sans"_s);
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

// Makes a label and replaces its font and alignment; the fixed texts of the bands below come
// through here.
ReportElement text(const QString& name, QRectF rect, const QString& value, double size = 8, bool bold = false,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    ReportElement element = ReportElement::label(name, rect, value);
    element.font = font(size, bold);
    element.alignment = alignment;
    return element;
}

// The band starts with height 0 and gets its real height at the end, once the logo and the lines
// are placed.
ReportBand titleBand(const OrderData& data, Layout layout, double width) {
    const bool roll = layout == Layout::Roll;
    ReportBand band(BandType::Title, u"title"_s, 0);
    auto company = [&data](const char* column) { return toText(data.company.value(QLatin1String(column))).trimmed(); };
    const QStringList lines{
        company(roll ? "EMP_FANTASIA" : "EMP_DESCRICAO"),
        u"CNPJ: "_s + company("EMP_CGC") + u"      Inscr. Estadual: "_s + company("EMP_IE"),
        company("EMP_ENDERECO") + u' ' + company("EMP_NUMERO") + u"  "_s + company("EMP_TELEFONE"),
        company("EMP_BAIRRO") + u' ' + company("CID_NOME"),
        company("EMP_RAMO"),
    };
    const QString logoPath = serviceOrderLogo();
    const QImage logo = logoPath.isEmpty() ? QImage() : QImage(logoPath);
    double left = 2, top = 2, lineWidth = width - 4;
    // An image file that exists but cannot be loaded is treated like no logo, and the lines keep
    // the full width.
    if (!logo.isNull()) {
        if (roll) {
            // Centred: on a width of 70 the logo runs from 20 to 50. It is 14 high, so the lines
            // start below it at 15.
            band.add(ReportElement::image(u"logo"_s, {width / 2 - 15, 0, 30, 14}, logo));
            top = 15;
        } else {
            band.add(ReportElement::image(u"logo"_s, {2, 2, 40, 24}, logo));
            // The logo ends at 42; starting at 44 with width - 46 leaves a gap of 2 on both sides
            // of the text.
            left = 44;
            lineWidth = width - 46;
        }
    }
    const double lineHeight = roll ? 3.6 : 4.6;
    for (int i = 0; i < lines.size(); ++i) {
        // The company's name and its EMP_RAMO line, first and last, are bold.
        const bool strong = i == 0 || i == lines.size() - 1;
        band.add(text(u"title%1"_s.arg(i + 1), {left, top + i * lineHeight, lineWidth, lineHeight}, lines.at(i),
                      roll ? 6.5 : (i == lines.size() - 1 ? 10 : 8.5), strong, Qt::AlignHCenter | Qt::AlignVCenter));
    }
    // Beside a logo that ends at 26 the band needs at least 28, as five lines take just 2 + 23 + 2
    // = 27. On the roll the logo stands above the lines, so top already allows for it.
    band.height = std::max(logo.isNull() || roll ? 0.0 : 28.0, top + lines.size() * lineHeight + 2);
    // Comes after the height is known, since the frame takes it.
    if (!roll) band.add(ReportElement::rectangle({0, 0, width, band.height}));
    return band;
}

// Order 123 prints as 000123, under the quote title when its stored status is "2".
QString heading(const OrderData& data) {
    const QString title = data.text("ORD_STATUS") == QuoteStatus ? u"ORÇAMENTO"_s : u"ORDEM DE SERVIÇO"_s;
    return title + u"  "_s + QString::number(data.order.value(u"ORD_NUMERO"_s).toInt()).rightJustified(6, u'0');
}

// The order band of the two A4 prints and the roll's order and service bands.
ReportBand orderBand(const OrderData& data, Layout layout, double width) {
    ReportBand band(BandType::GroupHeader, u"order"_s, 0);
    // The running position of the current row. Code below must advance it by h after a row, or the
    // next fields print on top of it.
    double y = 1;
    const double h = layout == Layout::Roll ? 3.8 : 4.8;
    const double size = layout == Layout::Roll ? 7 : 8.5;
    // Draws caption and value at the current y, the caption taking the first 32 of w. With show
    // false it draws nothing, but the caller still moves y, so a hidden field leaves its space
    // blank.
    auto pair = [&](const QString& name, const QString& caption, const QString& value, double x, double w,
                    bool bold = false, bool show = true) {
        if (!show) return;
        band.add(text(name + u"Caption"_s, {x, y, 32, h}, caption, size, bold));
        band.add(text(name, {x + 32, y, w - 32, h}, value, size, bold));
    };
    // Takes 60% of the width and leaves the other 40% for the document number.
    band.add(text(u"heading"_s, {0, y, width * 0.6, h + 1.5}, heading(data), layout == Layout::Cost ? 12 : 10, true));
    if (layout != Layout::Cost && !data.pedido.isNull())
        band.add(text(u"pedido"_s, {width * 0.6, y, width * 0.4, h + 1.5}, u"Pedido "_s + toText(data.pedido), 10, true,
                      Qt::AlignRight | Qt::AlignVCenter));
    y += h + 2;
    // On the roll a half is the whole width, so the pairs that share a row on A4 are stacked
    // there; the extra steps of y taken for the roll further down go with this.
    const double half = layout == Layout::Roll ? width : width / 2;
    pair(u"data"_s, u"Data da Entrada:"_s, dateText(data.order.value(u"ORD_DATA"_s)), 0, half);
    y += h;
    pair(u"cliente"_s, u"Cliente:"_s, data.text("ORD_CLIENTE"), 0, width, layout != Layout::Cost);
    y += h;
    if (layout == Layout::Client) {
        // The C.P.F. pair ends at width / 4 + 10 and the next text starts 2 further on. That text
        // keeps its place when the C.P.F. is empty.
        if (!data.text("ORD_CPF").isEmpty()) pair(u"cpf"_s, u"C.P.F:"_s, data.text("ORD_CPF"), 0, width / 4 + 10, true);
        band.add(text(u"ids"_s, {width / 4 + 12, y, width * 3 / 4 - 12, h},
                      u"R.G. %1   CNPJ: %2   I.E.: %3"_s.arg(data.text("CLI_RG"), data.text("CLI_CGC"),
                                                             data.text("CLI_INSCREST")),
                      size, true));
        y += h;
        pair(u"endereco"_s, u"Endereço:"_s, data.text("ORD_ENDERECO"), 0, half);
        pair(u"bairro"_s, u"Bairro"_s, data.text("ORD_BAIRRO"), half, half);
        y += h;
        pair(u"cidade"_s, u"Cidade:"_s, data.text("ORD_CIDADE") + u' ' + data.text("ORD_ESTADO"), 0, half);
        band.add(text(u"fones"_s, {half, y, half, h},
                      u"Telefone: %1   Celular: %2"_s.arg(data.text("ORD_TELEFONE"), data.text("CLI_CELULAR")), size));
        y += h;
    } else if (layout == Layout::Cost) {
        pair(u"telefone"_s, u"Telefone:"_s, data.text("ORD_TELEFONE"), 0, half);
        y += h;
        pair(u"manutencao"_s, u"Manutenção:"_s, data.text("ORD_EQUIPAMENTO"), 0, width);
        y += h;
    }
    // The cost layout has already printed ORD_EQUIPAMENTO in its own branch and shows none of
    // these people or readings.
    if (layout != Layout::Cost) {
        const bool roll = layout == Layout::Roll;
        pair(u"recebido"_s, roll ? u"Recepcionado"_s : u"Recepcionado por"_s, data.text("RECEBIDO"), 0, half, false,
             !data.text("RECEBIDO").isEmpty());
        if (roll) y += h;
        pair(u"solicitante"_s, u"Solicitante"_s, data.text("ORD_SOLICITANTE"), roll ? 0 : half, half, false,
             !data.text("ORD_SOLICITANTE").isEmpty());
        y += h;
        pair(u"responsavel"_s, u"Responsável"_s, data.text("RESPONSAVEL"), 0, half);
        if (roll) y += h;
        pair(u"local"_s, roll ? u"Local Manut."_s : u"Loc. Manutenção"_s, data.text("ORD_EQUIPAMENTO"), roll ? 0 : half,
             half);
        y += h;
        pair(u"identificacao"_s, u"Identificação"_s, data.text("ORD_NSERIE"), 0, half);
        if (roll) y += h;
        pair(u"medicao"_s, u"Medição"_s, data.text("ORD_KM"), roll ? 0 : half, half);
        y += h;
    }
    band.add(text(u"defeitoCaption"_s, {0, y, width, h}, u"Defeito Sinalizado"_s, size, true));
    y += h;
    // Kept as the band's last element, so no field stands below it for a longer text to run into;
    // the height counted for it is one line.
    ReportElement defect = ReportElement::memo(u"defeito"_s, {0, y, width, h}, data.text("ORD_SINALIZADO"));
    defect.font = font(size);
    band.add(defect);
    band.height = y + h + 1;
    return band;
}

ReportBand solutionBand(const OrderData& data, Layout layout, double width) {
    const double size = layout == Layout::Roll ? 7 : 8.5;
    ReportBand band(BandType::Detail, u"solution"_s, 10);
    band.add(text(u"solucaoCaption"_s, {0, 0.5, width, 4.5}, u"Solução"_s, size, true));
    ReportElement memo = ReportElement::memo(u"solucao"_s, {0, 5, width, 4.5}, data.text("ORD_SOLUCAO"));
    memo.font = font(size);
    band.add(memo);
    // Answers false for an order without a solution. It holds its own copy of the text, because it
    // is called later, during layout, and must not depend on data.
    band.beforePrint = [solution = data.text("ORD_SOLUCAO")](ReportBand&) { return !solution.isEmpty(); };
    return band;
}

// Fills the section's header and detail bands. The field names must match columns of the item
// query in serviceOrderPages, including its computed unitcusto.
void addItems(ReportSection& section, Layout layout, double width) {
    const double size = layout == Layout::Roll ? 7 : 8;
    const QString total = layout == Layout::Cost ? u"ITE_TOTCUSTO"_s : u"ITE_TOTAL"_s;
    const QString unit = layout == Layout::Cost ? u"UNITCUSTO"_s : u"ITE_UNITARIO"_s;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    section.header = ReportBand(BandType::GroupHeader, u"itemsHeader"_s, layout == Layout::Roll ? 8 : 5);
    // Refers to the band inside section.header, so assign that member before taking the reference
    // and not again afterwards.
    ReportBand& header = *section.header;
    // The field name serves as the element's name too.
    auto dataAt = [size](const QString& field, QRectF rect, const QString& mask, Qt::Alignment alignment,
                         bool bold = false) {
        ReportElement element = ReportElement::data(field, rect, field, mask);
        element.font = font(size, bold);
        element.alignment = alignment;
        return element;
    };
    // Each item takes two lines of 4, hence the heights of 8: code and description above, then
    // quantity, unit and total in equal thirds.
    if (layout == Layout::Roll) {
        header.add(text(u"h1"_s, {0, 0, 15, 4}, u"Código"_s, size, true))
            .add(text(u"h2"_s, {15, 0, width - 15, 4}, u"Produto"_s, size, true))
            .add(text(u"h3"_s, {0, 4, width / 3, 4}, u"Quantidade"_s, size, true, right))
            .add(text(u"h4"_s, {width / 3, 4, width / 3, 4}, u"Unitário"_s, size, true, right))
            .add(text(u"h5"_s, {2 * width / 3, 4, width / 3, 4}, u"Total"_s, size, true, right));
        section.detail = ReportBand(BandType::Detail, u"item"_s, 8);
        section.detail.add(dataAt(u"PRO_CODIGO"_s, {0, 0, 15, 4}, u"00000"_s, Qt::AlignLeft | Qt::AlignVCenter, true))
            .add(dataAt(u"PRO_DESCRICAO"_s, {15, 0, width - 15, 4}, {}, Qt::AlignLeft | Qt::AlignVCenter, true))
            .add(dataAt(u"ITE_QUANTIDADE"_s, {0, 4, width / 3, 4}, u"#####0.000"_s, right, true))
            .add(dataAt(unit, {width / 3, 4, width / 3, 4}, u"####0.00"_s, right, true))
            .add(dataAt(total, {2 * width / 3, 4, width / 3, 4}, u"####0.00"_s, right, true));
        return;
    }
    // Left edges of the five columns, the last three 26 wide. On a width of 190 they are 0, 18,
    // 112, 138 and 164, which leaves 94 for the description. Header and detail share them, so
    // headings stay above their values.
    const double c[] = {0, 18, width - 78, width - 52, width - 26};
    header.add(text(u"h1"_s, {c[0], 0, 18, 5}, u"Código"_s, size, true))
        .add(text(u"h2"_s, {c[1], 0, c[2] - c[1], 5}, u"Produto"_s, size, true))
        .add(text(u"h3"_s, {c[2], 0, 26, 5}, u"Quantidade"_s, size, true, right))
        .add(text(u"h4"_s, {c[3], 0, 26, 5}, u"Unitário"_s, size, true, right))
        .add(text(u"h5"_s, {c[4], 0, 26, 5}, u"Total"_s, size, true, right))
        .add(ReportElement::line({0, 5, width, 0}));
    section.detail = ReportBand(BandType::Detail, u"item"_s, 4.5);
    section.detail.add(dataAt(u"PRO_CODIGO"_s, {c[0], 0, 18, 4.5}, u"00000"_s, Qt::AlignLeft | Qt::AlignVCenter))
        .add(dataAt(u"PRO_DESCRICAO"_s, {c[1], 0, c[2] - c[1], 4.5}, {}, Qt::AlignLeft | Qt::AlignVCenter))
        .add(dataAt(u"ITE_QUANTIDADE"_s, {c[2], 0, 26, 4.5}, u"#####0.000"_s, right))
        .add(dataAt(unit, {c[3], 0, 26, 4.5}, u"####0.00"_s, right))
        .add(dataAt(total, {c[4], 0, 26, 4.5}, u"####0.00"_s, right));
}

ReportBand summaryBand(const OrderData& data, Layout layout, double width) {
    ReportBand band(BandType::Summary, u"summary"_s, 0);
    const double size = layout == Layout::Roll ? 7 : 8.5;
    const double h = layout == Layout::Roll ? 4 : 5;
    const double valueWidth = 25, captionWidth = 40;
    // On a width of 190 the totals start at 123 and end at 188.
    const double x = width - valueWidth - captionWidth - 2;  // clear of the frame
    const Currency discount = toCurrency(data.order.value(u"ORD_DESCONTO"_s));
    const bool discounted = layout != Layout::Cost && discount > Currency();
    // With services of 100, parts of 50 and a discount of 20, the stored ORD_TOTAL of 130 is
    // printed. Without a discount, or in the cost layout, the total is the sum of the two lines
    // above it, 150.
    const Currency total = discounted ? toCurrency(data.order.value(u"ORD_TOTAL"_s)) : data.services + data.parts;
    double y = 1;
    // Prints one caption and amount and moves y down, so the order of the calls is the order on
    // paper.
    auto line = [&](const QString& name, const QString& caption, Currency value, bool bold = false) {
        band.add(
            text(name + u"Caption"_s, {x, y, captionWidth, h}, caption, size, bold, Qt::AlignRight | Qt::AlignVCenter));
        band.add(text(name, {x + captionWidth, y, valueWidth, h}, number(value), size, bold,
                      Qt::AlignRight | Qt::AlignVCenter));
        y += h;
    };
    line(u"servicos"_s, u"Total de Serviços R$"_s, data.services);
    line(u"pecas"_s, u"Total de Peças R$"_s, data.parts);
    if (discounted) line(u"desconto"_s, u"Desconto R$"_s, discount);
    band.add(ReportElement::line({x, y + 0.5, captionWidth + valueWidth, 0}));
    y += 1;
    line(u"total"_s, u"Total R$"_s, total, true);
    // The left column starts again from the top, beside the totals; its width of x - 4 stops it 2
    // short of them.
    if (layout == Layout::Client) {
        band.add(text(u"entregue"_s, {2, 1, x - 4, h},
                      u"Entregue em: "_s + dateText(data.order.value(u"ORD_ENTREGUE"_s)), size));
        band.add(text(u"pagamento"_s, {2, 1 + h, x - 4, h}, data.paymentForm, size, true));
        // Below the delivery and payment captions: with h at 5 the first line stands at 11, and
        // each further one 4 lower.
        double py = 1 + 2 * h;
        for (int i = 0; i < data.paymentLines.size(); ++i, py += 4) {
            ReportElement payment = text(u"parcela%1"_s.arg(i), {2, py, x - 4, 4}, data.paymentLines.at(i), 8);
            // Replaces the proportional font text() set, so the amounts padded in readOrder line
            // up.
            payment.font = QFont(u"DejaVu Sans Mono"_s, 8);
            band.add(payment);
        }
        // The longer column decides where the signature goes, with 8 left free for signing. Three
        // instalments make five lines and end at 31, the totals without discount at 17, so the
        // rule is drawn at 39.
        y = std::max(y, py) + 8;
        band.add(ReportElement::line({width / 4, y, width / 2, 0}));
        band.add(text(u"assinatura"_s, {width / 4, y + 0.5, width / 2, h}, u"Assinatura do Cliente"_s, size, false,
                      Qt::AlignHCenter | Qt::AlignVCenter));
        y += h + 1;
        band.height = y;
        band.add(ReportElement::rectangle({0, 0, width, y}));
        return band;
    }
    band.height = y + 1;
    return band;
}

// Case is ignored, and a name that matches neither gives the client print.
Layout layoutOf(const QString& name) {
    if (name.compare(u"Tfrmoscusto"_s, Qt::CaseInsensitive) == 0) return Layout::Cost;
    if (name.compare(u"Tfrmordembob"_s, Qt::CaseInsensitive) == 0) return Layout::Roll;
    return Layout::Client;
}

}  // namespace

// Looks in the working directory, logoos.jpg before logo.jpg, and answers a full path, or an empty
// text when neither exists.
QString serviceOrderLogo() {
    for (const char* name : {"logoos.jpg", "logo.jpg"})
        if (QFileInfo::exists(QLatin1String(name))) return QDir::current().filePath(QLatin1String(name));
    return {};
}

PageModel serviceOrderPages(const QString& layoutName, int order) {
    const Layout layout = layoutOf(layoutName);
    const OrderData data = readOrder(*dmvend->juxdados, order, layout);

    Dataset items(dmvend->zcon.get());
    items.setSql(
        u"select i.*, case when i.ite_totcusto > 0 and i.ite_quantidade <> 0 "
        "then cast(i.ite_totcusto / i.ite_quantidade as numeric(18,2)) else 0 end as unitcusto "
        "from itos i where i.ord_numero = :ordem order by i.ite_nitem"_s);
    items.setParam(u"ordem"_s, order);
    items.open();
    // The items section keeps a pointer to this object, which reads from items; both must live
    // until layoutReport has returned.
    DatasetData itemRows(items);

    Report report;
    report.title = layout == Layout::Cost ? u"Custo da Ordem de Serviço"_s : u"Ordem de Serviço"_s;
    if (layout == Layout::Roll) {
        // A narrow, long page for the roll; the other two layouts keep the report's default size
        // and margins.
        report.pageSize = {80, 400};
        report.marginLeft = report.marginTop = report.marginRight = 5;
        report.marginBottom = 0;
    }
    // Read after the roll's size and margins are set, because the bands are all placed by it.
    const double width = report.printableWidth();
    report.titleBand = titleBand(data, layout, width);
    // One record, the order: its band, then the solution, then its items.
    report.detail.onDataRecord = [](int record) { return record == 1; };
    report.detail.header = orderBand(data, layout, width);
    // The cost print gets an empty band of height 0 in place of the solution.
    report.detail.detail =
        layout == Layout::Cost ? ReportBand(BandType::Detail, u"none"_s, 0) : solutionBand(data, layout, width);
    ReportSection itemsSection;
    itemsSection.name = u"items"_s;
    itemsSection.data = &itemRows;
    addItems(itemsSection, layout, width);
    // The section is moved away here, so it has to be complete by now.
    report.detail.subDetails.push_back(std::move(itemsSection));
    report.summary = summaryBand(data, layout, width);
    return layoutReport(report);
}

void previewServiceOrder(const QString& layout, int order, QWidget* parent) {
    // The pages are laid out before the window exists, so the preview shows the order as it was
    // read at this moment.
    ReportPreview preview(serviceOrderPages(layout, order), parent);
    preview.setPdfInfo({preview.model().title, {}, {}});
    // Captures just the order's number; the company's name for the subject is read when the user
    // sends.
    preview.setSendHandler([order](const PageModel& pages) {
        const QVariantMap company = firstRow(dmvend->juxdados->query(
            u"select e.emp_fantasia from ordemserv o join empresa e on e.emp_empresa = o.emp_codigo "
            "where o.ord_numero = :ord"_s,
            {{u"ord"_s, order}}));
        // Order 123 gives a subject ending in "OS 00123", padded to five digits where the printed
        // heading uses six.
        Tfrmsendmail::EnviaRelatorio(pages, {.subject = toText(company.value(u"EMP_FANTASIA"_s)).trimmed() +
                                                        u" - OS "_s + QString::number(order).rightJustified(5, u'0'),
                                             .text = u"Prezado Cliente, em anexo a Ordem de Serviço para sua "
                                                     "apreciação!"_s});
    });
    preview.showModal();
}
