// Tfrmpedidobob: the 80 mm receipt, one continuous ticket with the payments,
// the change and, for a sale on account, its instalments.

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/report/datasetdata.h"
#include "platform/text/numberformat.h"
#include "sales/orders/orderprintparts.h"
#include "sales/orders/orderprints.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace orderprint;

// Lays out the bands once in the constructor and leaves the values to the beforePrint callbacks.
// The header callback runs beforeDocument to position the datasets and clear the running state;
// the items, the payments and the closing block follow in the order they are pushed into
// subDetails. That order matters: paid_ and onAccount_ are gathered row by row in the payments
// section and read afterwards by the change footer and the instalment text. The callbacks run
// after the constructor has ended, so they capture at most this and none of its local variables.
Tfrmpedidobob::Tfrmpedidobob(QWidget* parent) : OrderPrintForm(parent) {
    RLReport1.pageSize = {80, 400};
    RLReport1.growingPage = true;
    RLReport1.marginLeft = 2;
    RLReport1.marginTop = 2;
    RLReport1.marginRight = 7;
    RLReport1.marginBottom = 2;
    const double width = RLReport1.printableWidth();
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Right;
    constexpr int small = 7;
    // Captures the locals by reference, so it serves only while the constructor runs; the
    // callbacks reach a label later by its name, through setText or showElement.
    const auto small_label = [&](const QString& name, QRectF where, const QString& caption = {}, bool bold = false,
                                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
        return label(name, where, caption, bold, alignment, small);
    };

    // A reference to the report's own band: the new ReportBand is assigned before the labels are
    // added, because assigning it later would drop them.
    ReportBand& head = RLReport1.detail.detail;
    head = ReportBand(BandType::Detail, u"cabecalho"_s, 46);
    // Four rows of 3.8 take 0 to 15.2, which leaves them clear of the issue date at 16. The names
    // linha0 to linha3 are the ones the callback fills.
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
    head.add(small_label(u"Descricao"_s, {12, 41, 24, 3.8}, u"Descrição"_s, true));
    head.add(small_label(u"Quant"_s, {36, 41, 10, 3.8}, u"Quant."_s, true, right));
    head.add(small_label(u"Unit"_s, {46, 41, 12, 3.8}, u"Unit."_s, true, right));
    head.add(small_label(u"Total"_s, {58, 41, width - 58, 3.8}, u"Total"_s, true, right));
    head.beforePrint = [this](ReportBand& band) {
        // Has to come before any text is read, since it selects the company and client records and
        // clears what an earlier print left in paid_ and onAccount_.
        beforeDocument();
        QStringList lines{
            company(u"EMP_FANTASIA"_s),
            company(u"EMP_ENDERECO"_s) + u", "_s + company(u"EMP_NUMERO"_s) + u" - "_s + company(u"EMP_BAIRRO"_s),
            u"CNPJ "_s + company(u"EMP_CGC"_s) + u" - I.E. "_s + company(u"EMP_IE"_s),
            company(u"EMP_TELEFONE"_s) + u" - "_s + company(u"EMP_EMAIL"_s)};
        const QString form = paymentFormWithoutInstalments();
        // A payment form returned here takes the place of the address, tax and contact rows. The
        // list keeps four entries, two of them empty, because the loop below indexes 0 to 3.
        if (!form.isEmpty()) lines = {company(u"EMP_FANTASIA"_s), form, {}, {}};
        for (int line = 0; line < 4; ++line) setText(band, u"linha%1"_s.arg(line), lines[line]);
        setText(band, u"emissao"_s, u"Emissão "_s + shopNow().toString(u"dd/MM/yyyy HH:mm"_s));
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
        // The three address rows take 12 in height: without them the headings move from 41 to 29
        // and the band shrinks from 46 to 34. Both are worked out from the fixed figures on each
        // print, so shifts never add up and a named client gets the full layout back.
        const double shift = named ? 0 : 12;
        for (const QString& name : {u"endereco"_s, u"bairro"_s, u"telefone"_s}) showElement(band, name, named);
        for (const QString& name : {u"Produto"_s, u"Descricao"_s, u"Quant"_s, u"Unit"_s, u"Total"_s})
            band.element(name)->rect.moveTop(41 - shift);
        band.height = 46 - shift;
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
    // Starts with no height, just under the item's row; showComplement deals with it for each item
    // in the callback below.
    ReportElement complement = ReportElement::memo(u"complemento"_s, {12, 3.8, width - 12, 0}, {});
    complement.font.setPointSize(small);
    line.add(complement);
    line.beforePrint = [](ReportBand& band) {
        showComplement(band, 3.5);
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
        // The items footer prints before the first payment, so the sum of the payments starts from
        // zero here.
        paid_ = {};
        const Currency discount = money(orca(), u"ORC_DESCONTO"_s);
        setText(band, u"descontos"_s, amount(discount));
        setText(band, u"apagar"_s, amount(money(orca(), u"ONF_TOTAL"_s)));
        for (const QString& name : {u"descontos"_s, u"descontosCaption"_s, u"apagar"_s, u"apagarCaption"_s})
            showElement(band, name, discount > Currency());
        // With a discount the third row ends at 8.1 + 3.8 = 11.9, within 12. Without one only the
        // product total stays, ending at 4.3, and 4.5 is enough.
        band.height = discount > Currency() ? 12 : 4.5;
        return true;
    };
    // The footer is copied, so its elements and callback must be complete by now; later changes to
    // totals would not reach the section.
    itemsSection.footer = totals;
    // The section is moved away here, so neither itemsSection nor the line reference into it may
    // be used below.
    RLReport1.detail.subDetails.push_back(std::move(itemsSection));

    ReportSection paymentsSection;
    paymentsSection.name = u"dtsorcapg"_s;
    paymentsSection.data = payments_.get();
    paymentsSection.beforeOpen = [] { reopenOnDocument(*dmvend->tblorcapg, u"orc"_s); };
    ReportBand& payment = paymentsSection.detail;
    payment = ReportBand(BandType::Detail, u"pagamento"_s, 3.8);
    payment.add(field(u"OPG_DESCRICAO"_s, {0, 0, 45, 3.8}, {}, Qt::AlignLeft | Qt::AlignVCenter, small));
    // What each form paid of the sale; what was handed over, change
    // included, is summed for the change.
    payment.add(field(u"OPG_REAL"_s, {45, 0, width - 45, 3.8}, u"###,##0.00"_s, right, small));
    payment.beforePrint = [this](ReportBand&) {
        // Sums OPG_VALOR although the row prints OPG_REAL: when 100.00 is handed over for a sale
        // of 95.00, the row shows 95.00 and paid_ grows by 100.00.
        paid_ += money(*dmvend->tblorcapg, u"OPG_VALOR"_s);
        Dataset& formas = *dmvend->tblformas;
        // One payment whose form has "N" in FPG_CREDITO is enough to mark the ticket as on
        // account, since later rows never clear the flag. A closed tblformas or a form that is not
        // found leaves it unchanged.
        if (formas.isActive() &&
            formas.locate(u"FPG_CODIGO"_s, dmvend->tblorcapg->fieldByName(u"FPG_CODIGO"_s).value()) &&
            text(formas, u"FPG_CREDITO"_s) == u"N")
            onAccount_ = true;
        return true;
    };
    ReportBand change(BandType::GroupFooter, u"troco"_s, 7.6);
    change.add(small_label(u"recebidoCaption"_s, {0, 0, 40, 3.8}, u"Recebido"_s, true));
    change.add(small_label(u"recebido"_s, {40, 0, width - 40, 3.8}, {}, false, right));
    change.add(small_label(u"trocoCaption"_s, {0, 3.8, 40, 3.8}, u"Troco"_s, true));
    change.add(small_label(u"troco"_s, {40, 3.8, width - 40, 3.8}, {}, true, right));
    change.beforePrint = [this](ReportBand& band) {
        const Currency total = money(orca(), u"ONF_TOTAL"_s);
        setText(band, u"recebido"_s, amount(paid_));
        setText(band, u"troco"_s, amount(paid_ - total));
        // The footer prints only when there is change to give: 100.00 received for 95.00 shows
        // 5.00, while an exact payment leaves the band out.
        return paid_ > total;
    };
    paymentsSection.footer = change;
    RLReport1.detail.subDetails.push_back(std::move(paymentsSection));

    ReportSection endSection;
    endSection.name = u"fim"_s;
    // This section has no dataset behind it; once() supplies the single pass that prints its band.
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
        const QString grid = instalmentLines(2, [](const QDate& due, Currency value) {
            return due.toString(u"dd/MM/yyyy"_s) + u" "_s + amount(value).rightJustified(10) + u"   "_s;
        });
        // The payments have all been printed by now, so onAccount_ is final. A sale not on account
        // gets an empty text, which also clears what an earlier print put there.
        setText(band, u"parcelas"_s, onAccount_ ? u"Pagamentos\n"_s + grid : QString());
        setText(band, u"observacoes"_s, text(orca(), u"ORC_PEDOBS"_s));
        return true;
    };
    endSection.detail = end;
    RLReport1.detail.subDetails.push_back(std::move(endSection));
}

// Called from the header callback, so it runs for each print and not just when the form is
// created. The instalments are reopened here because the closing block has no beforeOpen of its
// own to do it.
void Tfrmpedidobob::beforeDocument() {
    locateCompany();
    reloadClient();
    reopenOnDocument(*dmvend->tblpagamento, u"orc"_s);
    onAccount_ = false;
    paid_ = {};
}

void Tfrmpedidobob::output() { print(true); }
