// The A4 order forms: one report built from the layout of each member.

#include "app/datamodule.h"
#include "app/settings.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/report/datasetdata.h"
#include "platform/text/numberformat.h"
#include "sales/orders/orderprintparts.h"
#include "sales/orders/orderprints.h"

#include <QDate>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace orderprint;
using L = A4OrderLayout;

// The members, as they differ from one another.
const A4OrderLayout referenceLayout{.header = L::Header::Company,
                                    .client = L::Client::Address,
                                    .clientRow = L::ClientRow::Reloaded,
                                    .cpfCnpj = true,
                                    .serviceOrder = L::ServiceOrder::OrQuoteNumber,
                                    .wholesale = true,
                                    .items = L::Items::Reference,
                                    .freightAndDiscount = true,
                                    .payments = L::Payments::Grid,
                                    .closing = L::Closing::Framed,
                                    .salespersonCodeForAgro = false,
                                    .gutterFitterForCalha = false,
                                    .draftPrint = false};
// A document without an order number ends after the instalments here, since the closing band
// prints once ORC_PEDIDO is set; the heading switches between the two numbers by the same test.
const A4OrderLayout largeTitleLayout{.header = L::Header::LargeTitle,
                                     .client = L::Client::AddressAndContact,
                                     .clientRow = L::ClientRow::Current,
                                     .cpfCnpj = false,
                                     .serviceOrder = L::ServiceOrder::None,
                                     .wholesale = false,
                                     .items = L::Items::SizeAndPieces,
                                     .freightAndDiscount = true,
                                     .payments = L::Payments::ThreePerLine,
                                     .closing = L::Closing::OrdersWithTotal,
                                     .salespersonCodeForAgro = true,
                                     .gutterFitterForCalha = true,
                                     .draftPrint = true};
// With ClientRow::Unread nothing printed here depends on the client row: the mobile number is left
// out, and the tax number, e-mail, contact and wholesale column are off. Turning one of those on
// means choosing another clientRow value too.
const A4OrderLayout paymentTextLayout{.header = L::Header::Company,
                                      .client = L::Client::Address,
                                      .clientRow = L::ClientRow::Unread,
                                      .cpfCnpj = false,
                                      .serviceOrder = L::ServiceOrder::Only,
                                      .wholesale = false,
                                      .items = L::Items::Reference,
                                      .freightAndDiscount = true,
                                      .payments = L::Payments::Text,
                                      .closing = L::Closing::FramedOrderNumber,
                                      .salespersonCodeForAgro = true,
                                      .gutterFitterForCalha = false,
                                      .draftPrint = false};
// Line totals have the item discount added back, and the footer's amounts come from the sum
// gathered while the lines print, not from ONF_TOTAL. No payment or observation block follows, and
// the closing sits in the page footer.
const A4OrderLayout grossValuesLayout{.header = L::Header::LargeTitle,
                                      .client = L::Client::AddressAndContact,
                                      .clientRow = L::ClientRow::Current,
                                      .cpfCnpj = false,
                                      .serviceOrder = L::ServiceOrder::None,
                                      .wholesale = true,
                                      .items = L::Items::Gross,
                                      .freightAndDiscount = true,
                                      .payments = L::Payments::None,
                                      .closing = L::Closing::PageFooter,
                                      .salespersonCodeForAgro = true,
                                      .gutterFitterForCalha = false,
                                      .draftPrint = false};
// The short form: clientRows returns two rows whatever the other client options say, and without
// freight and discount the footer holds just the product total.
const A4OrderLayout transferLayout{.header = L::Header::NameAndPaymentForm,
                                   .client = L::Client::NameAndResponsible,
                                   .clientRow = L::ClientRow::Unread,
                                   .cpfCnpj = false,
                                   .serviceOrder = L::ServiceOrder::OrQuoteNumber,
                                   .wholesale = false,
                                   .items = L::Items::Reference,
                                   .freightAndDiscount = false,
                                   .payments = L::Payments::Notes,
                                   .closing = L::Closing::Framed,
                                   .salespersonCodeForAgro = false,
                                   .gutterFitterForCalha = false,
                                   .draftPrint = false};

Tfrmpedido::Tfrmpedido(QWidget* parent) : A4OrderForm(referenceLayout, parent) {}
Tfrmpedido1::Tfrmpedido1(QWidget* parent) : A4OrderForm(largeTitleLayout, parent) {}
Tfrmpedido2::Tfrmpedido2(QWidget* parent) : A4OrderForm(paymentTextLayout, parent) {}
Tfrmpedidocheio::Tfrmpedidocheio(QWidget* parent) : A4OrderForm(grossValuesLayout, parent) {}
Tfrmimptransf::Tfrmimptransf(QWidget* parent) : A4OrderForm(transferLayout, parent) {}

namespace {

constexpr double Row = 5;  // mm, one line of the client block and of the items

bool wholesaleClient() { return text(cliente(), u"CLI_TIPO"_s) == u"R"; }

// "Pedido" with the order number, or "Proposta Comercial" with the document's.
std::pair<QString, QString> largeTitle() {
    // ORC_PEDIDO 0 means the document is not an order yet: with ORC_PEDIDO 0 and ORC_NUMERO 57 the
    // heading is "Proposta Comercial" and 57.
    const int pedido = number(orca(), u"ORC_PEDIDO"_s);
    if (pedido != 0) return {u"Pedido"_s, six(pedido)};
    return {u"Proposta Comercial"_s, six(number(orca(), u"ORC_NUMERO"_s))};
}

// One text for each heading label, in label order. The counts of 4, 5 and 2 have to agree with
// `lines` in addHeader: a missing text prints blank, and an extra one has no label.
QStringList companyLines(A4OrderLayout::Header header) {
    const QString name = company(u"EMP_FANTASIA"_s);
    const QString address =
        company(u"EMP_ENDERECO"_s) + u", "_s + company(u"EMP_NUMERO"_s) + u" - "_s + company(u"EMP_BAIRRO"_s);
    switch (header) {
    case A4OrderLayout::Header::Company: {
        const QString form = paymentFormWithoutInstalments();
        // A payment form takes the place of address, tax numbers and e-mail; the two empty texts
        // keep the list at four, one for each label.
        if (!form.isEmpty()) return {name, form, {}, {}};
        return {
            name, address,
            company(u"EMP_TELEFONE"_s) + u" - CNPJ "_s + company(u"EMP_CGC"_s) + u" - I.E. "_s + company(u"EMP_IE"_s),
            company(u"EMP_EMAIL"_s)};
    }
    case A4OrderLayout::Header::LargeTitle: {
        const auto [cityName, state] = city(dmvend->tblempresa->fieldByName(u"CID_CODIGO"_s).value());
        return {name, address, company(u"EMP_CEP"_s) + u" - "_s + cityName + u" - "_s + state, company(u"EMP_EMAIL"_s),
                u"CNPJ "_s + company(u"EMP_CGC"_s) + u" - Telefone "_s + company(u"EMP_TELEFONE"_s)};
    }
    case A4OrderLayout::Header::NameAndPaymentForm:
        return {name, paymentFormWithoutInstalments()};
    }
    return {};
}

// The rows of the client block, each one or two pairs of caption and value.
struct ClientPair {
    // The name serves as the element name of the value and, with "Caption" added, of its caption.
    // The client band's print handler finds both by these names, so a pair renamed here must be
    // renamed there too.
    QString name, caption;
};
// The order here is the order on paper. The reference layout gives seven rows, the payment text
// layout six (no tax number row) and the transfer layout two, and addItems works out the height of
// the block from that count.
std::vector<std::vector<ClientPair>> clientRows(const A4OrderLayout& layout) {
    const ClientPair seller{u"vendedor"_s, u"Vendedor"_s};
    if (layout.client == A4OrderLayout::Client::NameAndResponsible)
        return {{{u"cliente"_s, u"Cliente"_s}}, {{u"vendedor"_s, u"Responsável"_s}}};
    std::vector<std::vector<ClientPair>> rows{{{u"cliente"_s, u"Cliente"_s}}};
    if (layout.client == A4OrderLayout::Client::AddressAndContact)
        rows.push_back({{u"email"_s, u"e-mail"_s}, {u"contato"_s, u"Contato"_s}});
    else if (layout.cpfCnpj) rows.push_back({{u"documento"_s, u"CPF/CNPJ"_s}});
    rows.push_back({{u"endereco"_s, u"Endereço"_s}});
    rows.push_back({{u"bairro"_s, u"Bairro "_s}});
    // The mobile number comes from the client row, so a layout that leaves the row unread gets the
    // telephone alone, with the wider value cell.
    if (layout.clientRow == A4OrderLayout::ClientRow::Unread) rows.push_back({{u"telefone"_s, u"Telefone"_s}});
    else rows.push_back({{u"telefone"_s, u"Telefone"_s}, {u"celular"_s, u"Celular"_s}});
    rows.push_back({{u"cidade"_s, u"Cidade"_s}});
    rows.push_back({seller});
    return rows;
}

// The shop type is looked at on printing. COMPA_CALHA would win over the "Responsável" caption if
// a layout asked for both, and an AGRO shop prints the seller's code in place of the name where
// the layout allows it.
std::pair<QString, QString> salesperson(const A4OrderLayout& layout) {
    Dataset& vendedor = *dmvend->tblvendedor;
    const QString caption = layout.gutterFitterForCalha && gTipoLoja == u"COMPA_CALHA"   ? u"Calheiro"_s
                            : layout.client == A4OrderLayout::Client::NameAndResponsible ? u"Responsável"_s
                                                                                         : u"Vendedor"_s;
    if (layout.salespersonCodeForAgro && gTipoLoja == u"AGRO") return {caption, text(vendedor, u"FUN_CODIGO"_s)};
    return {caption, text(vendedor, u"FUN_NOME"_s)};
}

ReportSection once(const QString& name, ReportBand band) {
    ReportSection section;
    section.name = name;
    // The qualifier is needed: unqualified, the name would find this function first, which hides
    // the one in orderprint.
    section.onDataRecord = orderprint::once();
    section.detail = std::move(band);
    return section;
}

ReportElement memo(const QString& name, QRectF where) {
    ReportElement e = ReportElement::memo(name, where, {});
    e.font.setPointSize(9);
    return e;
}

// The receipt lines in a frame, with a caption and a number at the right.
ReportBand framedClosing(BandType type, double width, std::function<std::pair<QString, QString>()> caption) {
    ReportBand closing(type, u"RLBand7"_s, 20);
    closing.add(ReportElement::rectangle({0, 1, width, 18}, 0.5));
    closing.add(label(u"recebido"_s, {2, 3, 140, 6},
                      u"Material recebido por: _________________________________________________"_s));
    closing.add(label(u"assinatura"_s, {2, 11, 140, 6},
                      u"Data ____/____/_____   Assinatura:  ______________________________________"_s));
    closing.add(label(u"titulo"_s, {145, 7, 22, 5}, {}, true));
    closing.add(label(u"numero"_s, {167, 7, width - 169, 5}, {}, true, Right));
    // The caption is asked for at print time, because the band is built with the form while the
    // number belongs to the document being printed. The function is moved into the handler, which
    // outlives this call.
    closing.beforePrint = [caption = std::move(caption)](ReportBand& band) {
        const auto [title, value] = caption();
        setText(band, u"titulo"_s, title);
        setText(band, u"numero"_s, value);
        return true;
    };
    return closing;
}

}  // namespace

// Builds the bands without reading a document; the beforePrint handlers fetch the values. Apart
// from a page footer, the blocks print in the order in which addItems, addPayments and addClosing
// append their sections, so swapping these calls swaps the blocks on paper.
A4OrderForm::A4OrderForm(const A4OrderLayout& layout, QWidget* parent) : OrderPrintForm(parent), layout_(layout) {
    draftPrint_ = layout.draftPrint;
    addHeader();
    addItems();
    addPayments();
    addClosing();
}

// Run by the heading's print handler, ahead of the bands that use what it prepares. The item rows
// are not opened here: their own section does that in beforeOpen.
void A4OrderForm::beforeDocument() {
    locateCompany();
    if (layout_.clientRow == A4OrderLayout::ClientRow::Reloaded) reloadClient();
    reopenOnDocument(*dmvend->tblpagamento, u"orc"_s);
    // Without this a second printing from the same form would go on adding: gross lines of 100.00
    // would show as 200.00 the second time.
    gross_ = {};
}

// The company, framed, with the logo when there is one.
void A4OrderForm::addHeader() {
    const double width = RLReport1.printableWidth();
    const bool large = layout_.header == A4OrderLayout::Header::LargeTitle;
    const int lines = large ? 5 : layout_.header == A4OrderLayout::Header::Company ? 4 : 2;
    const double lineHeight = large ? 5.2 : 5.5;
    const double titleWidth = large ? 60 : 0;  // the large title at the right
    ReportBand& head = RLReport1.detail.detail;
    head = ReportBand(BandType::Detail, u"RLBand1"_s, large ? 30 : 26);
    ReportElement frame = ReportElement::rectangle({0, 0, width, head.height - 1}, 0.5);
    frame.name = u"moldura"_s;
    head.add(frame);
    head.add(ReportElement::image(u"logo"_s, large ? QRectF(1, 1, 54, 26) : QRectF(1, 1, 33, 22), {}));
    // Left edge and width stay 0 until the handler knows whether there is a logo to make room for.
    // The first line, the company's name, is bold and larger.
    for (int line = 0; line < lines; ++line)
        head.add(label(u"linha%1"_s.arg(line), {0, 1.5 + line * lineHeight, 0, lineHeight}, {}, line == 0,
                       Qt::AlignCenter, line == 0 ? 12 : 9));
    if (large) {
        head.add(label(u"tituloGrande"_s, {width - titleWidth, 5, titleWidth - 2, 9}, {}, true, Qt::AlignCenter, 14));
        head.add(label(u"numeroGrande"_s, {width - titleWidth, 15, titleWidth - 2, 8}, {}, true, Qt::AlignCenter, 14));
    }
    head.beforePrint = [this, width, lines, lineHeight, large, titleWidth](ReportBand& band) {
        // Comes first, so that the company row is in place before companyLines reads it.
        beforeDocument();
        const QImage picture = logo();
        ReportElement* image = band.element(u"logo"_s);
        image->picture = picture;
        image->visible = !picture.isNull();
        // Pixels of the form at 96 dpi: 232 or 133 beside the large logo, 136 or 64 beside the small one.
        const double left = large ? (picture.isNull() ? 35 : 61) : (picture.isNull() ? 17 : 36);
        const double logoBottom = picture.isNull() ? 0 : image->rect.bottom() + 1;
        // The tallest need wins. Four lines with a logo: the text needs 1.5 + 22 + 2 = 25.5 and
        // the logo 23 + 1 + 1 = 25, so 25.5. Two lines take 14.5 without a logo and 25 with one.
        // Five lines of 5.2 give 29.5 either way.
        band.height = std::max({1.5 + lines * lineHeight + 2, logoBottom + 1, large ? 26.0 : 0.0});
        band.element(u"moldura"_s)->rect.setHeight(band.height - 1);
        const QStringList texts = companyLines(layout_.header);
        for (int line = 0; line < lines; ++line) {
            ReportElement* e = band.element(u"linha%1"_s.arg(line));
            e->text = texts.value(line);
            // setLeft keeps the right edge and so changes the width, which is why setWidth has to
            // come after it. With a printable width of 190, a large title and a logo, the line
            // gets 190 - 60 - 61 - 1 = 68 mm.
            e->rect.setLeft(left);
            e->rect.setWidth(width - titleWidth - left - 1);
        }
        if (large) {
            const auto [title, value] = largeTitle();
            setText(band, u"tituloGrande"_s, title);
            setText(band, u"numeroGrande"_s, value);
        }
        return true;
    };
}

// The client block with the column heads, the item lines and the totals.
void A4OrderForm::addItems() {
    const double width = RLReport1.printableWidth();
    const A4OrderLayout layout = layout_;
    const bool large = layout.header == A4OrderLayout::Header::LargeTitle;
    const bool sizes = layout.items == A4OrderLayout::Items::SizeAndPieces;
    const bool gross = layout.items == A4OrderLayout::Items::Gross;

    ReportSection section;
    section.name = u"dtsitensorca"_s;
    // The section gets a bare pointer; the form's items_ keeps the object and must live as long as
    // the report uses it.
    section.data = items_.get();
    // Opening the rows here, and not while building, gives each printing the items of the document
    // then current.
    section.beforeOpen = [] { reopenOnDocument(*dmvend->tblitensorca, u"orca"_s); };

    const auto rows = clientRows(layout);
    // At least three rows count, because the right-hand column runs down to 16 mm with the issue
    // date. The transfer layout's two rows thus give 3 * 5 + 1.5 = 16.5, and seven rows give 36.5.
    const double headsTop = double(std::max<size_t>(rows.size(), 3)) * Row + 1.5;
    ReportBand client(BandType::GroupHeader, u"RLBand2"_s, headsTop + 5.5);
    for (size_t row = 0; row < rows.size(); ++row)
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const ClientPair& pair = rows[row][column];
            // Two pairs share a row as 0 to 64 and 65 to 129 mm; a value alone in its row may run
            // to 124. Both stay clear of the right-hand column at 130.
            const double x = column == 0 ? 0 : 65, y = 1 + double(row) * Row;
            client.add(label(pair.name + u"Caption"_s, {x, y, 24, Row}, pair.caption, true));
            client.add(label(pair.name, {x + 24, y, column == 0 && rows[row].size() == 1 ? 100.0 : 40.0, Row}));
        }
    if (!large) {
        client.add(label(u"titulo"_s, {130, 1, 28, Row}, {}, true));
        client.add(label(u"numero"_s, {158, 1, 30, Row}, {}, true, Right));
        client.add(label(u"titulo2"_s, {130, 6, 28, Row}, {}, true));
        client.add(label(u"numero2"_s, {158, 6, 30, Row}, {}, false, Right));
    }
    // Under the document's captions, or on top where the large title holds them.
    const double issued = large ? 1 : 11;
    client.add(label(u"emissaoCaption"_s, {130, issued, 28, Row}, u"Emissão"_s, true));
    client.add(label(u"emissao"_s, {158, issued, 30, Row}, {}, false, Right));
    ReportElement strip = ReportElement::rectangle({0, headsTop - 0.5, width, 5.5});
    strip.filled = true;
    strip.color = QColor(220, 220, 220);
    client.add(strip);
    // The captions carry names of their own, so the handler can change or hide them. Their
    // positions and widths repeat those of the item fields below, and the two sets have to be
    // moved together.
    const auto head = [&](const QString& name, double x, double w, const QString& caption,
                          Qt::Alignment alignment = Right) {
        client.add(label(name, {x, headsTop, w, Row}, caption, true, alignment));
    };
    if (sizes) {
        head(u"Quantidade"_s, 1, 22, u"Quantidade"_s, Qt::AlignLeft | Qt::AlignVCenter);
        head(u"Descricao"_s, 25, 75, u"Descrição"_s, Qt::AlignLeft | Qt::AlignVCenter);
        head(u"Tamanho"_s, 100, 22, u"Tamanho"_s);
        head(u"Apar"_s, 123, 18, u"Apar."_s);
        head(u"Unitario"_s, 142, 24, u"Unitário"_s);
    } else {
        head(u"Produto"_s, 1, 20, u"Produto"_s, Qt::AlignLeft | Qt::AlignVCenter);
        head(u"Descricao"_s, 22, 78, u"Descrição"_s, Qt::AlignLeft | Qt::AlignVCenter);
        head(u"Quantidade"_s, 100, 22, u"Quantidade"_s);
        head(u"Unitario"_s, 123, 22, u"Unitário"_s);
        if (layout.wholesale) head(u"TotVarejo"_s, 146, 22, u"Tot.Varejo"_s);
    }
    head(u"Total"_s, 168, width - 169, u"Total"_s);
    // The handler sets more names than a single layout has, such as email or titulo, so it counts
    // on setText and showElement passing over names the band lacks.
    client.beforePrint = [layout](ReportBand& band) {
        const bool readsClient = layout.clientRow != A4OrderLayout::ClientRow::Unread;
        // Name, address, district, telephone and city come from the document itself; e-mail,
        // contact, tax number and mobile number come from the client row.
        setText(band, u"cliente"_s, six(number(orca(), u"CLI_CODIGO"_s)) + u" "_s + text(orca(), u"ORC_NOME"_s));
        if (layout.cpfCnpj) {
            const QString cgc = text(cliente(), u"CLI_CGC"_s).trimmed();
            const QString cpf = text(cliente(), u"CLI_CPF"_s).trimmed();
            // CLI_CGC wins when it has at least 11 characters, then CLI_CPF with at least 9;
            // anything shorter counts as not filled in. An 11-character CLI_CPF beside an empty
            // CLI_CGC is thus printed. With neither, caption and value are hidden and the row
            // stays blank, as the height was fixed on building.
            const QString document = cgc.size() >= 11 ? cgc : cpf.size() >= 9 ? cpf : QString();
            setText(band, u"documento"_s, document);
            showElement(band, u"documento"_s, !document.isEmpty());
            showElement(band, u"documentoCaption"_s, !document.isEmpty());
        }
        setText(band, u"email"_s, text(cliente(), u"CLI_EMAIL"_s));
        setText(band, u"contato"_s, text(cliente(), u"CLI_CONTATO"_s));
        setText(band, u"endereco"_s, text(orca(), u"ORC_ENDERECO"_s) + u", "_s + text(orca(), u"ORC_ENDNUMERO"_s));
        setText(band, u"bairro"_s, text(orca(), u"ORC_BAIRRO"_s));
        setText(band, u"telefone"_s, text(orca(), u"ORC_TELEFONE"_s));
        if (readsClient) setText(band, u"celular"_s, text(cliente(), u"CLI_CELULAR"_s));
        setText(band, u"cidade"_s, city(orca().fieldByName(u"CID_CODIGO"_s).value()).first);
        // Replaces the caption given by clientRows, since the wording depends on the shop type.
        const auto [sellerCaption, seller] = salesperson(layout);
        setText(band, u"vendedorCaption"_s, sellerCaption);
        setText(band, u"vendedor"_s, seller);
        const auto [caption, value] = documentCaption();
        setText(band, u"titulo"_s, caption);
        setText(band, u"numero"_s, value);
        const int os = number(orca(), u"ORD_NUMERO"_s);
        const bool order = number(orca(), u"ORC_PEDIDO"_s) != 0;
        const bool quoteNumber = layout.serviceOrder == A4OrderLayout::ServiceOrder::OrQuoteNumber && order;
        // A service order number goes before the quote number. ORD_NUMERO 12 prints "Ordem Serv.:"
        // with 12 even on an order; ORD_NUMERO 0 on an order prints ORC_NUMERO where the layout
        // allows it; on a quote without a service order both texts are empty.
        const bool serviceOrder = layout.serviceOrder != A4OrderLayout::ServiceOrder::None && os >= 1;
        setText(band, u"titulo2"_s, serviceOrder ? u"Ordem Serv.:"_s : quoteNumber ? u"Orçamento..:"_s : QString());
        setText(band, u"numero2"_s,
                serviceOrder  ? six(os)
                : quoteNumber ? six(number(orca(), u"ORC_NUMERO"_s))
                              : QString());
        // The day of printing by the shop's clock, not a date of the document: a reprint on
        // another day shows that day.
        setText(band, u"emissao"_s, shopToday().toString(u"dd/MM/yyyy"_s));
        const bool wholesale = layout.wholesale && wholesaleClient();
        if (wholesale) setText(band, u"Unitario"_s, u"Atacado"_s);
        showElement(band, u"TotVarejo"_s, wholesale);
        return true;
    };
    section.header = client;

    ReportBand& line = section.detail;
    line = ReportBand(BandType::Detail, u"RLBand4"_s, Row);
    if (sizes) {
        // The quantity without decimals, by its own mask: the shared field keeps its format.
        line.add(field(u"ITE_QUANTIDADE"_s, {1, 0, 22, Row}, u"#####0"_s));
        line.add(field(u"PRO_DESCRICAO"_s, {25, 0, 75, Row}));
        line.add(field(u"ITE_ALTURA"_s, {100, 0, 22, Row}, u"###,##0.00"_s, Right));
        line.add(field(u"ITE_ACRESCIMO"_s, {123, 0, 18, Row}, u"###,##0.00"_s, Right));
        line.add(field(u"ITE_UNITARIO"_s, {142, 0, 24, Row}, u"###,##0.00"_s, Right));
    } else {
        line.add(field(u"PRO_CODIGO"_s, {1, 0, 20, Row}));
        line.add(field(u"PRO_DESCRICAO"_s, {22, 0, 78, Row}));
        line.add(field(u"ITE_QUANTIDADE"_s, {100, 0, 22, Row}, u"#,##0.000"_s, Right));
        line.add(field(u"ITE_UNITARIO"_s, {123, 0, 22, Row}, u"###,##0.00"_s, Right));
        if (layout.wholesale) line.add(field(u"ITE_TOTV"_s, {146, 0, 22, Row}, u"###,##0.00"_s, Right));
    }
    if (gross) line.add(label(u"bruto"_s, {168, 0, width - 169, Row}, {}, false, Right));
    else line.add(field(u"ITE_TOTAL"_s, {168, 0, width - 169, Row}, u"###,##0.00"_s, Right));
    line.add(ReportElement::memo(u"complemento"_s, {22, Row, 146, 0}, {}));
    line.beforePrint = [this, layout, gross](ReportBand& band) {
        showComplement(band, 4);
        showElement(band, u"ITE_TOTV"_s, layout.wholesale && wholesaleClient());
        if (gross) {
            Dataset& item = *dmvend->tblitensorca;
            // The discount goes back onto the line total: 90.00 with a discount of 10.00 prints
            // 100.00.
            const Currency value = money(item, u"ITE_TOTAL"_s) + money(item, u"ITE_DESCONTO"_s);
            // The footer takes its sum from here, which relies on the handler running once for
            // each line and on the footer printing after the lines.
            gross_ += value;
            setText(band, u"bruto"_s, formatFloat(u"#####0.00", value));
        }
        return true;
    };

    // For these two the "Pagamentos" title belongs to the items' footer, so it prints even when no
    // instalment or payment text follows. ThreePerLine has its title in the payment band itself.
    const bool paymentsTitle =
        layout.payments == A4OrderLayout::Payments::Grid || layout.payments == A4OrderLayout::Payments::Text;
    const double totalsHeight = layout.freightAndDiscount ? 22 : 7;
    // Four totals end at 21 mm of 22, a single one at 6 of 7. The title, where there is one, takes
    // 10 more: below four totals it runs from 25 to 31 of 32 mm.
    ReportBand summary(BandType::GroupFooter, u"RLBand3"_s, totalsHeight + (paymentsTitle ? 10 : 0));
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    // With `sum` the report adds up ITE_TOTAL; without it the element is a plain label that the
    // footer's handler fills.
    const auto total = [&](const QString& name, const QString& caption, double y, bool sum = false) {
        summary.add(label(name + u"Caption"_s, {120, y, 40, Row}, caption, true));
        ReportElement value =
            sum ? ReportElement::sum(name, {160, y, width - 160, Row}, u"ITE_TOTAL"_s, u"###,##0.00"_s)
                : label(name, {160, y, width - 160, Row});
        value.alignment = Right;
        summary.add(value);
    };
    total(u"produtos"_s, u"Total dos Produtos"_s, 1, !gross);
    if (layout.freightAndDiscount) {
        total(u"frete"_s, u"Frete"_s, 6);
        total(u"descontos"_s, u"Descontos"_s, 11);
        total(u"apagar"_s, u"Total a pagar"_s, 16);
    }
    if (layout.wholesale) {
        summary.add(label(u"varejoCaption"_s, {45, 1, 35, Row}, u"Tot.Varejo"_s, true));
        ReportElement retail = ReportElement::sum(u"varejo"_s, {80, 1, 35, Row}, u"ITE_TOTV"_s, u"###,##0.00"_s);
        retail.alignment = Right;
        summary.add(retail);
    }
    if (paymentsTitle)
        summary.add(label(u"RLBand5"_s, {0, totalsHeight + 3, width, 6}, u"Pagamentos"_s, true, Qt::AlignCenter, 11));
    summary.beforePrint = [this, layout, gross](ReportBand& band) {
        const Currency frete = money(orca(), u"ONF_VALORFRETE"_s), desconto = money(orca(), u"ORC_DESCONTO"_s);
        setText(band, u"frete"_s, amount(frete));
        setText(band, u"descontos"_s, amount(desconto));
        if (gross) {
            setText(band, u"produtos"_s, formatFloat(u"#####0.00", gross_));
            // Worked out here: 200.00 gross with 15.00 freight and 20.00 discount gives 195.00.
            // The other layouts print the stored ONF_TOTAL and do not add up again.
            setText(band, u"apagar"_s, formatFloat(u"#####0.00", gross_ + frete - desconto));
        } else {
            setText(band, u"apagar"_s, amount(money(orca(), u"ONF_TOTAL"_s)));
        }
        // A zero or negative amount hides caption and value together; the lines below keep their
        // places.
        for (const QString& name : {u"frete"_s, u"freteCaption"_s}) showElement(band, name, frete > Currency());
        for (const QString& name : {u"descontos"_s, u"descontosCaption"_s})
            showElement(band, name, desconto > Currency());
        const bool wholesale = layout.wholesale && wholesaleClient();
        for (const QString& name : {u"varejo"_s, u"varejoCaption"_s}) showElement(band, name, wholesale);
        return true;
    };
    section.footer = summary;
    // Moved, so `section` is spent after this. It goes in first, ahead of the payment blocks.
    RLReport1.detail.subDetails.push_back(std::move(section));
}

// The instalments, the delivery term, the payment text and the observations,
// each block a band of its own so that a long one pushes the next down.
void A4OrderForm::addPayments() {
    const double width = RLReport1.printableWidth();
    auto& sections = RLReport1.detail.subDetails;
    // Called from the switch below at the place where the layout wants the observations: last in
    // Grid and Text, ahead of the instalments in ThreePerLine, not at all in None.
    const auto notes = [&] {
        ReportBand band(BandType::Detail, u"observacoes"_s, 6);
        band.add(memo(u"observacoes"_s, {0, 1, width, 4}));
        band.beforePrint = [](ReportBand& b) {
            setText(b, u"observacoes"_s, text(orca(), u"ORC_PEDOBS"_s));
            return true;
        };
        sections.push_back(once(u"observacoes"_s, band));
    };
    const auto captioned = [&](const QString& name, const QString& caption, const QString& column) {
        ReportBand band(BandType::Detail, name, 6);
        band.add(label(name + u"Caption"_s, {0, 0.5, 35, Row}, caption, true));
        band.add(label(name, {35, 0.5, width - 35, Row}));
        // The name and column parameters refer to arguments that are gone by the time the band
        // prints, so the handler takes copies.
        band.beforePrint = [name, column](ReportBand& b) {
            setText(b, name, text(orca(), column));
            return true;
        };
        sections.push_back(once(name, band));
    };
    switch (layout_.payments) {
    case A4OrderLayout::Payments::Grid: {
        ReportBand grid(BandType::Detail, u"RLBand6"_s, 5);
        grid.add(memo(u"parcelas"_s, {0, 0, width, 4}));
        grid.beforePrint = [](ReportBand& band) {
            // Each instalment becomes one piece of text, four to a line. The value is padded on
            // the left to 12 characters so that the pieces line up; a longer one is not cut.
            setText(band, u"parcelas"_s, instalmentLines(4, [](const QDate& due, Currency value) {
                        return due.toString(u"dd/MM/yyyy"_s) + u"  "_s + amount(value).rightJustified(12) +
                               u"        "_s;
                    }));
            return true;
        };
        sections.push_back(once(u"dtspagamento"_s, grid));
        captioned(u"prazo"_s, u"Prazo de Entrega:"_s, u"ORC_PRAZOENT"_s);
        notes();
        break;
    }
    case A4OrderLayout::Payments::ThreePerLine: {
        notes();
        ReportBand grid(BandType::Detail, u"RLBand6"_s, 10);
        grid.add(label(u"titulo"_s, {0, 4, width, Row}, u"PAGAMENTOS"_s, true));
        grid.add(memo(u"parcelas"_s, {0, 9.5, width, 0.5}));
        grid.beforePrint = [](ReportBand& band) {
            // Returning false leaves out the band together with its title. beforeDocument has
            // reopened the payments by now, so this tests the document being printed.
            if (dmvend->tblpagamento->isEmpty()) return false;
            setText(band, u"parcelas"_s, instalmentLines(3, [](const QDate& due, Currency value) {
                        return due.toString(u"dd/MM/yyyy"_s) + u" R$ "_s + formatFloat(u"###,##0.00", value) + u"   "_s;
                    }));
            return true;
        };
        sections.push_back(once(u"dtspagamento"_s, grid));
        break;
    }
    case A4OrderLayout::Payments::Text:
        captioned(u"prazo"_s, u"Prazo de Entrega"_s, u"ORC_PRAZOENT"_s);
        captioned(u"pagamento"_s, u"Pagamento"_s, u"PAGAMENTOS"_s);
        notes();
        break;
    case A4OrderLayout::Payments::Notes:
        notes();
        break;
    case A4OrderLayout::Payments::None:
        break;
    }
}

void A4OrderForm::addClosing() {
    const double width = RLReport1.printableWidth();
    // Takes ORC_PEDIDO without a test, so a document that is not an order yet passes its 0 to six.
    const auto orderNumber = [] { return std::pair{u"Solicitação:"_s, six(number(orca(), u"ORC_PEDIDO"_s))}; };
    switch (layout_.closing) {
    case A4OrderLayout::Closing::Framed:
        RLReport1.detail.subDetails.push_back(
            once(u"RLBand7"_s, framedClosing(BandType::Detail, width, documentCaption)));
        break;
    case A4OrderLayout::Closing::FramedOrderNumber:
        RLReport1.detail.subDetails.push_back(once(u"RLBand7"_s, framedClosing(BandType::Detail, width, orderNumber)));
        break;
    case A4OrderLayout::Closing::PageFooter:
        // Not a section but a part of the report itself, so its place does not depend on the order
        // of calls in the constructor.
        RLReport1.pageFooter = framedClosing(BandType::PageFooter, width, orderNumber);
        break;
    case A4OrderLayout::Closing::OrdersWithTotal: {
        ReportBand closing(BandType::Detail, u"RLBand7"_s, 26);
        closing.add(ReportElement::rectangle({0, 1, width, 24}, 0.5));
        closing.add(label(u"recebido"_s, {2, 3, 120, 6}, u"Recebido por: __________________________________"_s));
        closing.add(label(u"identidade"_s, {2, 10, 120, 6}, u"Identidade: ______________________"_s));
        closing.add(label(u"assinatura"_s, {2, 17, 140, 6},
                          u"Data ____/____/_____   Assinatura:  ______________________________________"_s));
        closing.add(label(u"documento"_s, {140, 3, width - 142, 6}, {}, true, Right));
        closing.add(label(u"total"_s, {140, 10, width - 142, 6}, {}, true, Right));
        // Printed for orders only.
        closing.beforePrint = [](ReportBand& band) {
            const int pedido = number(orca(), u"ORC_PEDIDO"_s);
            if (pedido == 0) return false;
            setText(band, u"documento"_s, u"Pedido "_s + six(pedido));
            // The stored total, from the same field as "Total a pagar" in this layout's items
            // footer, so the two show the same amount.
            setText(band, u"total"_s, u"Total R$"_s + formatFloat(u"#####0.00", money(orca(), u"ONF_TOTAL"_s)));
            return true;
        };
        RLReport1.detail.subDetails.push_back(once(u"RLBand7"_s, closing));
        break;
    }
    }
}
