#include "sales/orders/orderprints.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/report/datasetdata.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/text/numberformat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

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

ReportElement label(const QString& name, QRectF where, const QString& caption = {}, bool bold = false,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, int points = 9) {
    ReportElement e = ReportElement::label(name, where, caption);
    e.font.setBold(bold);
    e.font.setPointSize(points);
    e.alignment = alignment;
    return e;
}
ReportElement field(const QString& column, QRectF where, const QString& mask = {},
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, int points = 9) {
    ReportElement e = ReportElement::data(column, where, column, mask);
    e.font.setPointSize(points);
    e.alignment = alignment;
    return e;
}
void setText(ReportBand& band, const QString& name, const QString& value) {
    if (ReportElement* e = band.element(name)) e->text = value;
}
void setVisible(ReportBand& band, const QString& name, bool visible) {
    if (ReportElement* e = band.element(name)) e->visible = visible;
}

// The company of the document, as the forms find it themselves.
void locateCompany() {
    Dataset& empresa = *dmvend->tblempresa;
    if (!empresa.isActive()) empresa.open();
    empresa.locate(u"EMP_EMPRESA"_s, orca().fieldByName(u"EMP_CODIGO"_s).value());
}
QString company(const QString& column) { return text(*dmvend->tblempresa, column); }

void reloadClient() {
    cliente().close();
    cliente().setParam(u"cli"_s, orca().fieldByName(u"CLI_CODIGO"_s).value());
    cliente().open();
}

QString cityName() {
    Dataset& cidade = *dmvend->tblcidade;
    if (!cidade.isActive()) cidade.open();
    return cidade.locate(u"CID_CODIGO"_s, orca().fieldByName(u"CID_CODIGO"_s).value()) ? text(cidade, u"CID_NOME"_s)
                                                                                       : QString();
}

// "Solicitação:" with the order number, or "Orçamento..:" with the document's.
std::pair<QString, QString> documentCaption() {
    const int pedido = number(orca(), u"ORC_PEDIDO"_s);
    if (pedido != 0) return {u"Solicitação:"_s, six(pedido)};
    return {u"Orçamento..:"_s, six(number(orca(), u"ORC_NUMERO"_s))};
}

// A document without instalments names its payment form under the company.
QString paymentFormWithoutInstalments() {
    Dataset& pagamento = *dmvend->tblpagamento;
    if (pagamento.isActive() && !pagamento.isEmpty()) return {};
    Dataset& formas = *dmvend->tblformas;
    if (!formas.isActive()) formas.open();
    return formas.locate(u"FPG_CODIGO"_s, orca().fieldByName(u"ORC_FORMAPG"_s).value())
               ? text(formas, u"FPG_DESCRICAO"_s)
               : QString();
}

QImage logo() {
    const QString path = QDir(gPastaSistema).filePath(u"logo.jpg"_s);
    return QFile::exists(path) ? QImage(path) : QImage();
}

// Reopens the items and instalments on the document being printed, so that
// each document of tblorca prints its own.
void reopenOnDocument(Dataset& d, const QString& numberParam) {
    d.close();
    d.setParam(u"emp"_s, orca().fieldByName(u"EMP_CODIGO"_s).value());
    d.setParam(numberParam, orca().fieldByName(u"ORC_NUMERO"_s).value());
    d.open();
}

std::function<bool(int)> once() {
    return [](int record) { return record == 1; };
}

}  // namespace

OrderPrintForm::OrderPrintForm()
    : documents_(std::make_unique<DatasetData>(*dmvend->tblorca)),
      items_(std::make_unique<DatasetData>(*dmvend->tblitensorca)),
      instalments_(std::make_unique<DatasetData>(*dmvend->tblpagamento)),
      payments_(std::make_unique<DatasetData>(*dmvend->tblorcapg)) {
    RLReport1.title = u"Pedido/Orçamento"_s;
    RLReport1.detail.name = u"dtsorca"_s;
    RLReport1.detail.data = documents_.get();
}

OrderPrintForm::~OrderPrintForm() = default;

PageModel OrderPrintForm::pages() { return layoutReport(RLReport1); }

void OrderPrintForm::preview(const std::function<void(const PageModel&)>& send) {
    ReportPreview window(pages());
    window.setWindowTitle(u"Pedido/Orçamento"_s);
    window.setPdfInfo({RLReport1.title, {}, {}});
    if (send) window.setSendHandler(send);
    window.showModal();
}

bool OrderPrintForm::print(bool printDialog) { return printPages(pages(), {.showSetup = printDialog}); }

// ---- Tfrmpedido -----------------------------------------------------------------

Tfrmpedido::Tfrmpedido() {
    const double width = RLReport1.printableWidth();
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    ReportBand& head = RLReport1.detail.detail;
    head = ReportBand(BandType::Detail, u"RLBand1"_s, 26);
    head.add(ReportElement::rectangle({0, 0, width, 25}, 0.5));
    head.add(ReportElement::image(u"logo"_s, {1, 1, 33, 22}, {}));
    for (int line = 0; line < 4; ++line)
        head.add(label(u"linha%1"_s.arg(line), {36, 1.5 + line * 5.5, width - 37, 5.5}, {}, line == 0, centre,
                       line == 0 ? 12 : 9));
    head.beforePrint = [this, width](ReportBand& band) {
        beforeDocument();
        const QImage picture = logo();
        ReportElement* image = band.element(u"logo"_s);
        image->picture = picture;
        image->visible = !picture.isNull();
        const double left = picture.isNull() ? 17 : 36;
        QStringList lines{
            company(u"EMP_FANTASIA"_s),
            company(u"EMP_ENDERECO"_s) + u", "_s + company(u"EMP_NUMERO"_s) + u" - "_s + company(u"EMP_BAIRRO"_s),
            company(u"EMP_TELEFONE"_s) + u" - CNPJ "_s + company(u"EMP_CGC"_s) + u" - I.E. "_s + company(u"EMP_IE"_s),
            company(u"EMP_EMAIL"_s)};
        const QString form = paymentFormWithoutInstalments();
        if (!form.isEmpty()) lines = {company(u"EMP_FANTASIA"_s), form, {}, {}};
        for (int line = 0; line < 4; ++line) {
            ReportElement* e = band.element(u"linha%1"_s.arg(line));
            e->text = lines[line];
            e->rect.setLeft(left);
            e->rect.setWidth(width - left - 1);
        }
        return true;
    };

    ReportSection itemsSection;
    itemsSection.name = u"dtsitensorca"_s;
    itemsSection.data = items_.get();
    itemsSection.beforeOpen = [] { reopenOnDocument(*dmvend->tblitensorca, u"orca"_s); };
    ReportBand client(BandType::GroupHeader, u"RLBand2"_s, 42);
    const auto pair = [&](const QString& name, const QString& caption, double x, double y, double w) {
        client.add(label(name + u"Caption"_s, {x, y, 22, 5}, caption, true));
        client.add(label(name, {x + 22, y, w, 5}));
    };
    pair(u"cliente"_s, u"Cliente"_s, 0, 1, 100);
    pair(u"documento"_s, u"CPF/CNPJ"_s, 0, 6, 60);
    pair(u"endereco"_s, u"Endereço"_s, 0, 11, 100);
    pair(u"bairro"_s, u"Bairro "_s, 0, 16, 60);
    pair(u"telefone"_s, u"Telefone"_s, 0, 21, 40);
    pair(u"celular"_s, u"Celular"_s, 65, 21, 40);
    pair(u"cidade"_s, u"Cidade"_s, 0, 26, 60);
    pair(u"vendedor"_s, u"Vendedor"_s, 0, 31, 80);
    client.add(label(u"titulo"_s, {130, 1, 28, 5}, {}, true));
    client.add(label(u"numero"_s, {158, 1, 30, 5}, {}, true, right));
    client.add(label(u"titulo2"_s, {130, 6, 28, 5}, {}, true));
    client.add(label(u"numero2"_s, {158, 6, 30, 5}, {}, false, right));
    client.add(label(u"emissaoCaption"_s, {130, 11, 28, 5}, u"Emissão"_s, true));
    client.add(label(u"emissao"_s, {158, 11, 30, 5}, {}, false, right));
    ReportElement strip = ReportElement::rectangle({0, 36.5, width, 5.5});
    strip.filled = true;
    strip.color = QColor(220, 220, 220);
    client.add(strip);
    client.add(label(u"Produto"_s, {1, 37, 20, 5}, u"Produto"_s, true));
    client.add(label(u"Descricao"_s, {22, 37, 80, 5}, u"Descricao"_s, true));
    client.add(label(u"Quantidade"_s, {100, 37, 22, 5}, u"Quantidade"_s, true, right));
    client.add(label(u"Unitario"_s, {123, 37, 22, 5}, u"Unitário"_s, true, right));
    client.add(label(u"TotVarejo"_s, {146, 37, 22, 5}, u"Tot.Varejo"_s, true, right));
    client.add(label(u"Total"_s, {168, 37, width - 169, 5}, u"Total"_s, true, right));
    client.beforePrint = [](ReportBand& band) {
        const int code = number(orca(), u"CLI_CODIGO"_s);
        setText(band, u"cliente"_s, six(code) + u" "_s + text(orca(), u"ORC_NOME"_s));
        const QString cgc = text(cliente(), u"CLI_CGC"_s).trimmed();
        const QString cpf = text(cliente(), u"CLI_CPF"_s).trimmed();
        const QString document = cgc.size() >= 11 ? cgc : cpf.size() >= 9 ? cpf : QString();
        setText(band, u"documento"_s, document);
        setVisible(band, u"documento"_s, !document.isEmpty());
        setVisible(band, u"documentoCaption"_s, !document.isEmpty());
        setText(band, u"endereco"_s, text(orca(), u"ORC_ENDERECO"_s) + u", "_s + text(orca(), u"ORC_ENDNUMERO"_s));
        setText(band, u"bairro"_s, text(orca(), u"ORC_BAIRRO"_s));
        setText(band, u"telefone"_s, text(orca(), u"ORC_TELEFONE"_s));
        setText(band, u"celular"_s, text(cliente(), u"CLI_CELULAR"_s));
        setText(band, u"cidade"_s, cityName());
        setText(band, u"vendedor"_s, text(*dmvend->tblvendedor, u"FUN_NOME"_s));
        const auto [caption, value] = documentCaption();
        setText(band, u"titulo"_s, caption);
        setText(band, u"numero"_s, value);
        const int os = number(orca(), u"ORD_NUMERO"_s);
        const bool order = number(orca(), u"ORC_PEDIDO"_s) != 0;
        setText(band, u"titulo2"_s, os >= 1 ? u"Ordem Serv.:"_s : order ? u"Orçamento..:"_s : QString());
        setText(band, u"numero2"_s, os >= 1 ? six(os) : order ? six(number(orca(), u"ORC_NUMERO"_s)) : QString());
        setText(band, u"emissao"_s, QDate::currentDate().toString(u"dd/MM/yyyy"_s));
        const bool wholesale = text(cliente(), u"CLI_TIPO"_s) == u"R";
        setText(band, u"Unitario"_s, wholesale ? u"Atacado"_s : u"Unitário"_s);
        setVisible(band, u"TotVarejo"_s, wholesale);
        return true;
    };
    itemsSection.header = client;
    ReportBand& line = itemsSection.detail;
    line = ReportBand(BandType::Detail, u"RLBand4"_s, 5);
    line.add(field(u"PRO_CODIGO"_s, {1, 0, 20, 5}));
    line.add(field(u"PRO_DESCRICAO"_s, {22, 0, 78, 5}));
    line.add(field(u"ITE_QUANTIDADE"_s, {100, 0, 22, 5}, u"#,##0.000"_s, right));
    line.add(field(u"ITE_UNITARIO"_s, {123, 0, 22, 5}, u"###,##0.00"_s, right));
    line.add(field(u"ITE_TOTV"_s, {146, 0, 22, 5}, u"###,##0.00"_s, right));
    line.add(field(u"ITE_TOTAL"_s, {168, 0, width - 169, 5}, u"###,##0.00"_s, right));
    ReportElement complement = ReportElement::memo(u"complemento"_s, {22, 5, 146, 0}, {});
    line.add(complement);
    line.beforePrint = [](ReportBand& band) {
        const QString extra = text(*dmvend->tblitensorca, u"ITE_COMPLEMENTO"_s).trimmed();
        ReportElement* memo = band.element(u"complemento"_s);
        memo->text = extra;
        memo->visible = !extra.isEmpty();
        memo->rect.setHeight(extra.isEmpty() ? 0 : 4);
        setVisible(band, u"ITE_TOTV"_s, text(cliente(), u"CLI_TIPO"_s) == u"R");
        return true;
    };
    ReportBand summary(BandType::GroupFooter, u"RLBand3"_s, 32);
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    const auto total = [&](const QString& name, const QString& caption, double y, bool sum = false) {
        summary.add(label(name + u"Caption"_s, {120, y, 40, 5}, caption, true));
        ReportElement value = sum ? ReportElement::sum(name, {160, y, width - 160, 5}, u"ITE_TOTAL"_s, u"###,##0.00"_s)
                                  : label(name, {160, y, width - 160, 5}, {}, false, right);
        value.alignment = right;
        summary.add(value);
    };
    total(u"produtos"_s, u"Total dos Produtos"_s, 1, true);
    total(u"frete"_s, u"Frete"_s, 6);
    total(u"descontos"_s, u"Descontos"_s, 11);
    total(u"apagar"_s, u"Total a pagar"_s, 16);
    ReportElement retail = ReportElement::sum(u"varejo"_s, {80, 1, 35, 5}, u"ITE_TOTV"_s, u"###,##0.00"_s);
    retail.alignment = right;
    summary.add(label(u"varejoCaption"_s, {45, 1, 35, 5}, u"Tot.Varejo"_s, true));
    summary.add(retail);
    summary.add(label(u"RLBand5"_s, {0, 25, width, 6}, u"Pagamentos"_s, true, Qt::AlignCenter, 11));
    summary.beforePrint = [](ReportBand& band) {
        const Currency frete = money(orca(), u"ONF_VALORFRETE"_s), desconto = money(orca(), u"ORC_DESCONTO"_s);
        setText(band, u"frete"_s, amount(frete));
        setText(band, u"descontos"_s, amount(desconto));
        setText(band, u"apagar"_s, amount(money(orca(), u"ONF_TOTAL"_s)));
        for (const QString& name : {u"frete"_s, u"freteCaption"_s}) setVisible(band, name, frete > Currency());
        for (const QString& name : {u"descontos"_s, u"descontosCaption"_s})
            setVisible(band, name, desconto > Currency());
        const bool wholesale = text(cliente(), u"CLI_TIPO"_s) == u"R";
        for (const QString& name : {u"varejo"_s, u"varejoCaption"_s}) setVisible(band, name, wholesale);
        return true;
    };
    itemsSection.footer = summary;
    RLReport1.detail.subDetails.push_back(std::move(itemsSection));

    ReportSection instalmentsSection;
    instalmentsSection.name = u"dtspagamento"_s;
    instalmentsSection.onDataRecord = once();
    ReportBand grid(BandType::Detail, u"RLBand6"_s, 12);
    grid.add(ReportElement::memo(u"parcelas"_s, {0, 0, width, 4}, {}));
    grid.add(label(u"prazoCaption"_s, {0, 5, 32, 5}, u"Prazo de Entrega:"_s, true));
    grid.add(label(u"prazo"_s, {32, 5, 60, 5}));
    grid.add(ReportElement::memo(u"observacoes"_s, {0, 10, width, 2}, {}));
    grid.beforePrint = [](ReportBand& band) {
        reopenOnDocument(*dmvend->tblpagamento, u"orc"_s);
        QStringList rows;
        QString row;
        int cells = 0;
        Dataset& pagamento = *dmvend->tblpagamento;
        for (pagamento.first(); !pagamento.eof(); pagamento.next()) {
            row += pagamento.fieldByName(u"PAG_VENCIMENTO"_s).asDate().toString(u"dd/MM/yyyy"_s) + u"  "_s +
                   amount(pagamento.fieldByName(u"PAG_VALOR"_s).asCurrency()).rightJustified(12) + u"        "_s;
            if (++cells % 4 == 0) rows << std::exchange(row, QString());
        }
        if (!row.isEmpty()) rows << row;
        setText(band, u"parcelas"_s, rows.join(u'\n'));
        setText(band, u"prazo"_s, text(orca(), u"ORC_PRAZOENT"_s));
        setText(band, u"observacoes"_s, text(orca(), u"ORC_PEDOBS"_s));
        return true;
    };
    instalmentsSection.detail = grid;
    RLReport1.detail.subDetails.push_back(std::move(instalmentsSection));

    ReportSection closingSection;
    closingSection.name = u"RLBand7"_s;
    closingSection.onDataRecord = once();
    ReportBand closing(BandType::Detail, u"RLBand7"_s, 20);
    closing.add(ReportElement::rectangle({0, 1, width, 18}, 0.5));
    closing.add(label(u"recebido"_s, {2, 3, 140, 6},
                      u"Material recebido por: _________________________________________________"_s));
    closing.add(label(u"assinatura"_s, {2, 11, 140, 6},
                      u"Data ____/____/_____   Assinatura:  ______________________________________"_s));
    closing.add(label(u"titulo"_s, {145, 7, 22, 5}, {}, true));
    closing.add(label(u"numero"_s, {167, 7, width - 169, 5}, {}, true, right));
    closing.beforePrint = [](ReportBand& band) {
        const auto [caption, value] = documentCaption();
        setText(band, u"titulo"_s, caption);
        setText(band, u"numero"_s, value);
        return true;
    };
    closingSection.detail = closing;
    RLReport1.detail.subDetails.push_back(std::move(closingSection));
}

void Tfrmpedido::beforeDocument() {
    locateCompany();
    reloadClient();
    reopenOnDocument(*dmvend->tblpagamento, u"orc"_s);
}

// ---- Tfrmpedidobob ---------------------------------------------------------------

Tfrmpedidobob::Tfrmpedidobob() {
    RLReport1.pageSize = {80, 400};
    RLReport1.growingPage = true;
    RLReport1.marginLeft = 2;
    RLReport1.marginTop = 2;
    RLReport1.marginRight = 7;
    RLReport1.marginBottom = 2;
    const double width = RLReport1.printableWidth();
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    constexpr int small = 7;
    const auto small_label = [&](const QString& name, QRectF where, const QString& caption = {}, bool bold = false,
                                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
        return label(name, where, caption, bold, alignment, small);
    };

    ReportBand& head = RLReport1.detail.detail;
    head = ReportBand(BandType::Detail, u"cabecalho"_s, 46);
    for (int line = 0; line < 4; ++line)
        head.add(small_label(u"linha%1"_s.arg(line), {0, line * 3.8, width, 3.8}, {}, line == 0, centre));
    head.add(small_label(u"emissao"_s, {0, 16, 40, 3.8}));
    head.add(small_label(u"documento"_s, {36, 16, width - 36, 3.8}, {}, true, right));
    head.add(small_label(u"cliente"_s, {0, 20, width, 3.8}));
    head.add(small_label(u"vendedor"_s, {0, 24, width, 3.8}));
    head.add(small_label(u"endereco"_s, {0, 28, width, 3.8}));
    head.add(small_label(u"bairro"_s, {0, 32, width, 3.8}));
    head.add(small_label(u"telefone"_s, {0, 36, width, 3.8}));
    head.add(small_label(u"Produto"_s, {0, 41, 12, 3.8}, u"Produto"_s, true));
    head.add(small_label(u"Descricao"_s, {12, 41, 24, 3.8}, u"Descricao"_s, true));
    head.add(small_label(u"Quant"_s, {36, 41, 10, 3.8}, u"Quant."_s, true, right));
    head.add(small_label(u"Unit"_s, {46, 41, 12, 3.8}, u"Unit."_s, true, right));
    head.add(small_label(u"Total"_s, {58, 41, width - 58, 3.8}, u"Total"_s, true, right));
    head.beforePrint = [this, width](ReportBand& band) {
        beforeDocument();
        QStringList lines{
            company(u"EMP_FANTASIA"_s),
            company(u"EMP_ENDERECO"_s) + u", "_s + company(u"EMP_NUMERO"_s) + u" - "_s + company(u"EMP_BAIRRO"_s),
            u"CNPJ "_s + company(u"EMP_CGC"_s) + u" - I.E. "_s + company(u"EMP_IE"_s),
            company(u"EMP_TELEFONE"_s) + u" - "_s + company(u"EMP_EMAIL"_s)};
        const QString form = paymentFormWithoutInstalments();
        if (!form.isEmpty()) lines = {company(u"EMP_FANTASIA"_s), form, {}, {}};
        for (int line = 0; line < 4; ++line) setText(band, u"linha%1"_s.arg(line), lines[line]);
        setText(band, u"emissao"_s, u"Emissão "_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm"_s));
        const auto [caption, value] = documentCaption();
        setText(band, u"documento"_s, caption + value);
        setText(band, u"cliente"_s, u"Cliente "_s + text(orca(), u"ORC_NOME"_s));
        setText(band, u"vendedor"_s, u"Vendedor "_s + text(*dmvend->tblvendedor, u"FUN_NOME"_s));
        // The walk-in customer has no address.
        const bool named = number(orca(), u"CLI_CODIGO"_s) >= 2;
        setText(band, u"endereco"_s,
                u"Endereço "_s + text(orca(), u"ORC_ENDERECO"_s) + u", "_s + text(orca(), u"ORC_ENDNUMERO"_s));
        setText(band, u"bairro"_s, u"Bairro "_s + text(orca(), u"ORC_BAIRRO"_s));
        setText(band, u"telefone"_s,
                u"Telefone "_s + text(orca(), u"ORC_TELEFONE"_s) + u"  Celular "_s + text(cliente(), u"CLI_CELULAR"_s));
        const double shift = named ? 0 : 12;
        for (const QString& name : {u"endereco"_s, u"bairro"_s, u"telefone"_s}) setVisible(band, name, named);
        for (const QString& name : {u"Produto"_s, u"Descricao"_s, u"Quant"_s, u"Unit"_s, u"Total"_s})
            band.element(name)->rect.moveTop(41 - shift);
        band.height = 46 - shift;
        Q_UNUSED(width);
        return true;
    };

    ReportSection itemsSection;
    itemsSection.name = u"dtsitensorca"_s;
    itemsSection.data = items_.get();
    itemsSection.beforeOpen = [] { reopenOnDocument(*dmvend->tblitensorca, u"orca"_s); };
    ReportBand& line = itemsSection.detail;
    line = ReportBand(BandType::Detail, u"item"_s, 3.8);
    line.add(field(u"PRO_CODIGO"_s, {0, 0, 12, 3.8}, {}, Qt::AlignLeft | Qt::AlignVCenter, small));
    line.add(field(u"PRO_DESCRICAO"_s, {12, 0, 24, 3.8}, {}, Qt::AlignLeft | Qt::AlignVCenter, small));
    line.add(field(u"ITE_QUANTIDADE"_s, {36, 0, 10, 3.8}, u"###0.000"_s, right, small));
    line.add(field(u"ITE_UNITARIO"_s, {46, 0, 12, 3.8}, u"###,##0.00"_s, right, small));
    line.add(field(u"ITE_TOTAL"_s, {58, 0, width - 58, 3.8}, u"###,##0.00"_s, right, small));
    ReportElement complement = ReportElement::memo(u"complemento"_s, {12, 3.8, width - 12, 0}, {});
    complement.font.setPointSize(small);
    line.add(complement);
    line.beforePrint = [](ReportBand& band) {
        const QString extra = text(*dmvend->tblitensorca, u"ITE_COMPLEMENTO"_s).trimmed();
        ReportElement* memo = band.element(u"complemento"_s);
        memo->text = extra;
        memo->visible = !extra.isEmpty();
        memo->rect.setHeight(extra.isEmpty() ? 0 : 3.5);
        return true;
    };
    ReportBand totals(BandType::GroupFooter, u"totais"_s, 12);
    totals.add(ReportElement::line({0, 0.3, width, 0}));
    totals.add(small_label(u"produtosCaption"_s, {0, 0.5, 40, 3.8}, u"Total dos Produtos"_s, true));
    ReportElement sum = ReportElement::sum(u"produtos"_s, {40, 0.5, width - 40, 3.8}, u"ITE_TOTAL"_s, u"###,##0.00"_s);
    sum.font.setPointSize(small);
    sum.alignment = right;
    totals.add(sum);
    totals.add(small_label(u"descontosCaption"_s, {0, 4.3, 40, 3.8}, u"Descontos"_s, true));
    totals.add(small_label(u"descontos"_s, {40, 4.3, width - 40, 3.8}, {}, false, right));
    totals.add(small_label(u"apagarCaption"_s, {0, 8.1, 40, 3.8}, u"Total a pagar"_s, true));
    totals.add(small_label(u"apagar"_s, {40, 8.1, width - 40, 3.8}, {}, true, right));
    totals.beforePrint = [this](ReportBand& band) {
        paid_ = {};
        const Currency discount = money(orca(), u"ORC_DESCONTO"_s);
        setText(band, u"descontos"_s, amount(discount));
        setText(band, u"apagar"_s, amount(money(orca(), u"ONF_TOTAL"_s)));
        for (const QString& name : {u"descontos"_s, u"descontosCaption"_s, u"apagar"_s, u"apagarCaption"_s})
            setVisible(band, name, discount > Currency());
        band.height = discount > Currency() ? 12 : 4.5;
        return true;
    };
    itemsSection.footer = totals;
    RLReport1.detail.subDetails.push_back(std::move(itemsSection));

    ReportSection paymentsSection;
    paymentsSection.name = u"dtsorcapg"_s;
    paymentsSection.data = payments_.get();
    paymentsSection.beforeOpen = [] { reopenOnDocument(*dmvend->tblorcapg, u"orc"_s); };
    ReportBand& payment = paymentsSection.detail;
    payment = ReportBand(BandType::Detail, u"pagamento"_s, 3.8);
    payment.add(field(u"OPG_DESCRICAO"_s, {0, 0, 45, 3.8}, {}, Qt::AlignLeft | Qt::AlignVCenter, small));
    payment.add(field(u"OPG_VALOR"_s, {45, 0, width - 45, 3.8}, u"###,##0.00"_s, right, small));
    payment.beforePrint = [this](ReportBand&) {
        paid_ += money(*dmvend->tblorcapg, u"OPG_VALOR"_s);
        Dataset& formas = *dmvend->tblformas;
        if (formas.isActive() &&
            formas.locate(u"FPG_CODIGO"_s, dmvend->tblorcapg->fieldByName(u"FPG_CODIGO"_s).value()) &&
            text(formas, u"FPG_CREDITO"_s) == u"N")
            onAccount_ = true;
        return true;
    };
    ReportBand change(BandType::GroupFooter, u"troco"_s, 3.8);
    change.add(small_label(u"trocoCaption"_s, {0, 0, 40, 3.8}, u"Troco"_s, true));
    change.add(small_label(u"troco"_s, {40, 0, width - 40, 3.8}, {}, true, right));
    change.beforePrint = [this](ReportBand& band) {
        const Currency total = money(orca(), u"ONF_TOTAL"_s);
        setText(band, u"troco"_s, formatFloat(u"#####0.00", paid_ - total));
        return paid_ > total;
    };
    paymentsSection.footer = change;
    RLReport1.detail.subDetails.push_back(std::move(paymentsSection));

    ReportSection endSection;
    endSection.name = u"fim"_s;
    endSection.onDataRecord = once();
    ReportBand end(BandType::Detail, u"fim"_s, 16);
    ReportElement grid = ReportElement::memo(u"parcelas"_s, {0, 0, width, 3.8}, {});
    grid.font.setPointSize(small);
    end.add(grid);
    ReportElement notes = ReportElement::memo(u"observacoes"_s, {0, 4, width, 3.8}, {});
    notes.font.setPointSize(small);
    end.add(notes);
    end.add(small_label(u"assinatura"_s, {0, 10, width, 4},
                        u"Assinatura:  ________________________________________________"_s));
    end.beforePrint = [this](ReportBand& band) {
        QStringList rows;
        if (onAccount_) {
            rows << u"Pagamentos"_s;
            QString row;
            int cells = 0;
            Dataset& pagamento = *dmvend->tblpagamento;
            for (pagamento.first(); !pagamento.eof(); pagamento.next()) {
                row += pagamento.fieldByName(u"PAG_VENCIMENTO"_s).asDate().toString(u"dd/MM/yyyy"_s) + u" "_s +
                       amount(pagamento.fieldByName(u"PAG_VALOR"_s).asCurrency()).rightJustified(10) + u"   "_s;
                if (++cells % 2 == 0) rows << std::exchange(row, QString());
            }
            if (!row.isEmpty()) rows << row;
        }
        setText(band, u"parcelas"_s, rows.join(u'\n'));
        setText(band, u"observacoes"_s, text(orca(), u"ORC_PEDOBS"_s));
        return true;
    };
    endSection.detail = end;
    RLReport1.detail.subDetails.push_back(std::move(endSection));
}

void Tfrmpedidobob::beforeDocument() {
    locateCompany();
    reloadClient();
    reopenOnDocument(*dmvend->tblpagamento, u"orc"_s);
    onAccount_ = false;
    paid_ = {};
}
