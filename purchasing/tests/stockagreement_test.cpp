// The stock reports agree with the stock and read as a buyer reads them: a
// week of every kind of movement on one product, in figures of eight digits
// and more, made by the program's own routines in the order a shop makes
// them (a receipt; sales closed; a count; a service-order part; a sale
// cancelled after its closing; an item returned; a transfer; a loss; a
// conditional partly brought back), and a day of the undoings that move
// nothing on another (a transfer taken back, sales given up, a note saved
// without stock, a sale only marked cancelled). The printed extract, read
// back line by line, lists each movement once in the order it was made and
// its running balance, reset by the count, ends at "Saldo Atual", the stock;
// the conference, the retroactive and the analytic inventories and the
// purchase suggestion end at the stock too.

#include "app/globals.h"
#include "app/settings.h"
#include "app/stockmovement.h"
#include "platform/clock/shopclock.h"
#include "nfe/screens/acoesdocumento.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/screens.h"
#include "purchasing/analyticinventory.h"
#include "purchasing/frmexpro.h"
#include "purchasing/purchasesuggestion.h"
#include "purchasing/receiptheader.h"
#include "purchasing/receiptitems.h"
#include "purchasing/receiptkey.h"
#include "purchasing/registration.h"
#include "purchasing/retroactiveinventory.h"
#include "purchasing/stockconference.h"
#include "purchasing/stockcount.h"
#include "purchasing/stockmovements.h"
#include "purchasing/tests/extractreading.h"
#include "purchasing/tests/transferfixture.h"
#include "purchasing/textpagewriter.h"
#include "purchasing/transferconfirm.h"
#include "purchasing/transferdocument.h"
#include "purchasing/transferitems.h"
#include "sales/orders/conditionalsales.h"
#include "service/orderitems.h"

#include <QDateEdit>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

Currency readFigure(const QString& text) {
    return Currency::parse(QString(text).remove(u'.').trimmed()).value_or(Currency(-999));
}

class StockAgreement : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        gTrgEstoque = u"N"_s;
        registerPurchasing();
        db->execute(u"insert into fornecedor (for_codigo, for_nome) values (7, 'DISTRIBUIDORA')"_s);
        db->execute(
            u"insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo) values ('5102', 'VENDA DE MERCADORIA', "
            "'S')"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (21, 'JOAO DA SILVA')"_s);
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (14, 'CONDICIONAL', "
            "'C')"_s);
        db->execute(u"update produtos set marca = 'ACME', ativo = 'N'"_s);
        riceWeek();
        beansDay();
    }

    // Rice: 10 registered; every kind of movement, in this order.
    void riceWeek() {
        receive(Rice, 12345678, Currency::fromUnits(1019980));  // at 101,998
        closedSale(70, {{Rice, 1000000}});
        closedSale(71, {{Rice, 2}});
        recordStockCount(*db, startOf(shopToday()), Rice, Currency(11345690), u"CONTAGEM"_s);
        servicePart(Rice, 1);
        cancelAfterClosing(71);
        closedSale(72, {{Rice, 3}, {Beans, 1}});
        ::DevolveItem(*dmvend->juxdados, Company, 72, Rice, 1, true);
        confirmed(Rice, 10, AtCash);  // to the branch
        confirmed(Rice, 5, AtCost);  // lost
        closedSale(73, {{Rice, 3}, {Rice, 1}}, 14);  // on approval
        markReturnedLine(*db, Company, 73, Rice, 1);  // the 3 brought back
        deleteReturnedLines(*db, Company, 73, true);
    }

    // Beans: 10 registered, 15 received; a transfer taken back, two sales
    // given up; 1 sold, a count of 20, 3 sold; a note saved without stock
    // and a sale only marked cancelled.
    void beansDay() {
        receive(Beans, 15, Currency(4));
        const int transfer = confirmed(Beans, 5, AtCash);
        reopenTransfer(*dmvend->juxdados, Company, transfer, u"N"_s, [&] { moveDocument(transfer, false); });
        for (const int number : {60, 61}) {
            openSale(number, {{Beans, 1}});
            db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = :n"_s,
                        {{u"n"_s, number}});
        }
        closedSale(80, {{Beans, 1}});
        recordStockCount(*db, startOf(shopToday()), Beans, Currency(20), {});
        closedSale(81, {{Beans, 3}});
        openSale(82, {{Beans, 4}});
        db->execute(u"update orcamento set orc_pedido = 82, orc_estoque = 'N' where orc_numero = 82"_s);
        closedSale(83, {{Beans, 1}});
        db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = 83"_s);  // only marked
    }

    void receive(int product, int quantity, Currency unit) {
        const ReceiptKey key{Company, 7, QString::number(1000 + product), u"1"_s};
        createReceipt(*db, key);
        commitReceiptLine(*db, key,
                          {{u"PRO_CODIGO"_s, product},
                           {u"ICO_ITEM"_s, 1},
                           {u"ICO_QUANTIDADE"_s, currencyValue(Currency(quantity))},
                           {u"ICO_UNITARIO"_s, currencyValue(unit)},
                           {u"ICO_TOTAL"_s, currencyValue(unit * Currency(quantity))}},
                          {Currency(), Currency(), QDateTime(shopToday(), QTime())});
    }
    // `quantity` of the product sent on a document of the payment form,
    // confirmed; answers its number.
    int confirmed(int product, int quantity, int paymentForm) {
        const int number = *startTransfer(*db, Company);
        db->execute(u"update orcamento set cli_codigo = 20, orc_nome = 'FILIAL RIO' where orc_numero = :n"_s,
                    {{u"n"_s, number}});
        postTransferLine(*db, {Company, number, 1, product, u"ITEM"_s, Currency(quantity), Currency(5), {}, {}, {}});
        confirmTransfer(*dmvend->juxdados, {Company, number, paymentForm, false, u"N"_s, 1, {}},
                        [&] { moveDocument(number, true); });
        return number;
    }
    // A sale typed at the counter: open, no order number yet.
    void openSale(int number, const QList<std::pair<int, int>>& items, int paymentForm = 1) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, orc_pedido, cli_codigo, cfo_codigo, "
            "orc_formapg) values (1, :n, cast(shop_now() as date), 'O', 0, 21, '5102', :fpg)"_s,
            {{u"n"_s, number}, {u"fpg"_s, paymentForm}});
        int item = 0;
        for (const auto& [product, quantity] : items)
            db->execute(
                u"insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, ite_quantidade, "
                "ite_unitario) values (1, :n, :item, :pro, :qtd, 5)"_s,
                {{u"n"_s, number}, {u"item"_s, ++item}, {u"pro"_s, product}, {u"qtd"_s, quantity}});
    }
    // Closed as the counter closes a sale: its order number, then its stock
    // written off.
    void closedSale(int number, const QList<std::pair<int, int>>& items, int paymentForm = 1) {
        openSale(number, items, paymentForm);
        db->execute(u"update orcamento set orc_pedido = :n, orc_dtpedido = cast(shop_now() as date) where orc_numero = :n"_s,
                    {{u"n"_s, number}});
        moveDocument(number, true);
    }
    // Cancelled from the documents browser: its stock back, its order number gone.
    void cancelAfterClosing(int number) {
        ExclusaoDocumento options;
        options.hoje = shopToday();
        options.estornaEstoque = [&] { moveDocument(number, false); };
        ASSERT_TRUE(ExcluiDocumento(*dmvend->juxdados, Company, number, options));
    }
    void servicePart(int product, int quantity) {
        db->execute(
            u"insert into ordemserv (emp_codigo, ord_numero, ord_status, ord_data) values (1, 5, '0', "
            "cast(shop_now() as date))"_s);
        postServiceItem(*db, {5, product, 1, u"PECA"_s, Currency(quantity), Currency(3), Currency(2)});
    }
    // The document's stock written off (or given back) as every sale moves it.
    void moveDocument(int number, bool writeOff) {
        dmvend->tblitensorca->reopen({{u"emp"_s, Company}, {u"orca"_s, number}});
        if (writeOff) BaixaEstoque();
        else EstornaEstoque();
    }

    // The extract of today, printed from its screen and read back.
    ExtractReading extract(int product) {
        const QDate today = shopToday();
        FormHandle<Tfrmexpro> form = openScreen<Tfrmexpro>();
        form->JvDateEdit1->setDate(today);
        form->JvDateEdit2->setDate(today);
        form->Edit2->setText(QString::number(product));
        EXPECT_TRUE(form->Edit2Exit());
        QString shown;
        {
            ScriptedDialogs answers{Answer::Ok};
            ScriptedModals preview{modalStep<TextPreview>([&](TextPreview& p) { shown = p.shownText(); })};
            form->btnimprimirClick();
        }
        return readExtract(shown);
    }
};

TEST_F(StockAgreement, TheExtractReadsTheWeekInTheOrderItWasMade) {
    // 10 + 12 345 678 received − 1 000 000 − 2 sold; counted 11 345 690;
    // − 1 on the service order, + 2 of the sale cancelled; 3 sold and
    // returned; − 10 transferred − 5 lost; 4 on approval, 3 brought back.
    ASSERT_EQ(stockOf(Rice), Currency(11345675));
    const ExtractReading read = extract(Rice);
    EXPECT_EQ(read.movements,
              (QStringList{u"CADASTRO DO PRODUTO +10,000"_s,
                           u"+12.345.678,000"_s,  // the receipt: its CFOP's nature, none here
                           u"VENDA DE MERCADORIA -1.000.000,000"_s, u"VENDA DE MERCADORIA -2,000"_s,
                           u"Ajuste do estoque =11.345.690,000"_s, u"ORDEM DE SERVICO -1,000"_s,
                           u"CANCELAMENTO +2,000"_s, u"VENDA DE MERCADORIA -3,000"_s, u"DEVOLUCAO +3,000"_s,
                           u"TRANSFERENCIA DE MER -10,000"_s, u"PERDA DE MERCADORIA -5,000"_s,
                           u"VENDA DE MERCADORIA -1,000"_s, u"VENDA DE MERCADORIA -3,000"_s, u"DEVOLUCAO +3,000"_s}))
        << read.movements.join(u'\n').toStdString();
    EXPECT_EQ(read.opening, Currency());
    EXPECT_EQ(read.running, read.current);
    EXPECT_EQ(read.current, stockOf(Rice));
    // Every figure stands apart from its neighbours, the unit price of the
    // receipt's eight figures too.
    EXPECT_EQ(read.crowded, QStringList());
    EXPECT_EQ(read.prices.value(1), u"101,998"_s);
}

TEST_F(StockAgreement, TheUndoingsThatMovedNothingEndAtTheStock) {
    // 10, 1 sold with the rice; 15 received; the transfer taken back out and
    // in again; 1 sold, counted 20, then 3 sold, 1 sold of the sale only
    // marked cancelled; the note saved without stock and the sales given up
    // moved nothing.
    ASSERT_EQ(stockOf(Beans), Currency(16));
    const ExtractReading read = extract(Beans);
    EXPECT_EQ(read.movements, (QStringList{u"CADASTRO DO PRODUTO +10,000"_s, u"VENDA DE MERCADORIA -1,000"_s,
                                           u"+15,000"_s, u"TRANSFERENCIA DE MER -5,000"_s, u"ESTORNO +5,000"_s,
                                           u"VENDA DE MERCADORIA -1,000"_s, u"Ajuste do estoque =20,000"_s,
                                           u"VENDA DE MERCADORIA -3,000"_s, u"VENDA DE MERCADORIA -1,000"_s}))
        << read.movements.join(u'\n').toStdString();
    EXPECT_EQ(read.running, read.current);
    EXPECT_EQ(read.current, stockOf(Beans));
}

TEST_F(StockAgreement, EveryReportEndsAtTheStock) {
    const QDate today = shopToday();
    for (const int product : {Rice, Beans})
        EXPECT_EQ(stockFromMovements(*db, product, today), stockOf(product)) << product;

    // The conference: what the movements imply is the stock.
    for (const ConferenceRow& row : conferenceRows(*db, today, today)) {
        if (row.product == Rice || row.product == Beans) {
            EXPECT_EQ(row.computed(), stockOf(row.product)) << row.product;
        }
    }

    // The retroactive inventory at today's date is the stock itself.
    TextReport report(retroactiveReportSettings());
    WholeReportWriter out(report);
    printRetroactiveInventory(out, *db, {today, std::nullopt, today, u"LOJA"_s});
    const QString pages = report.previewPages().join(u'\n');
    for (const int product : {Rice, Beans}) {
        const QString code = QString::number(product).rightJustified(6, u'0');
        QString row;
        for (const QString& line : pages.split(u'\n'))
            if (line.startsWith(code)) row = line;
        EXPECT_EQ(readFigure(row.mid(100, 14)), stockOf(product)) << row.toStdString();
    }

    // The suggestion counts what was sold and stayed sold: on the counter,
    // the service order and approval; no loss, transfer, cancelled or
    // returned sale, nor the note saved without stock.
    SuggestionCriteria criteria;
    criteria.first = today.addDays(-30);
    criteria.last = today;
    criteria.brands = {u"ACME"_s};
    for (const SuggestionLine& line : purchaseSuggestion(*db, criteria)) {
        if (line.product == Rice) {
            EXPECT_EQ(line.sold, Currency(1000002));
        }
        if (line.product == Beans) {
            EXPECT_EQ(line.sold, Currency(5));
        }
    }
}

// The analytic inventory of the week: the stock at the period's start under
// its own title (not today's stock twice), the figures of eight digits and
// more apart from one another under their titles, the grand total in the
// column of the values.
TEST_F(StockAgreement, TheAnalyticInventoryReadsByItsTitles) {
    const QDate today = shopToday();
    const auto analytic = [&](const QDate& from) {
        AnalyticRequest request;
        request.from = from;
        request.to = from;
        request.today = today;
        request.company = u"LOJA"_s;
        TextReport report(analyticReportSettings());
        WholeReportWriter out(report);
        printAnalyticInventory(out, *db, request);
        return report.previewPages().join(u'\n').split(u'\n');
    };
    const auto rowOf = [](const QStringList& lines, int product) {
        for (const QString& line : lines)
            if (line.startsWith(QString::number(product).rightJustified(6, u'0'))) return line;
        return QString();
    };
    // Each title ends where its figures end.
    const QStringList week = analytic(today);
    const QString titles = week.value(3);
    const QString rice = rowOf(week, Rice);
    const struct {
        const char16_t* title;
        int end;  // the column its figures end on
    } columns[] = {{u"Saldo Ini.", 51},  {u"Estoque", 64}, {u"Qtd. Entr.", 88}, {u"Val. Entr.", 101},
                   {u"Qtd. Venda", 125}, {u"Custo", 138},  {u"Valor Est.", 156}};
    for (const auto& c : columns) {
        const QString title = QString::fromUtf16(c.title);
        EXPECT_EQ(titles.indexOf(title) + title.size(), c.end) << title.toStdString() << "\n" << titles.toStdString();
        EXPECT_NE(rice.mid(c.end - 1, 1), u" "_s) << title.toStdString() << "\n" << rice.toStdString();
        EXPECT_TRUE(rice.mid(c.end, 1).trimmed().isEmpty()) << title.toStdString() << "\n" << rice.toStdString();
    }
    // At the start of today the rice had nothing: it was registered today.
    EXPECT_EQ(readFigure(rice.mid(39, 12)), Currency()) << rice.toStdString();
    EXPECT_EQ(readFigure(rice.mid(52, 12)), Currency(11345675));
    EXPECT_EQ(readFigure(rice.mid(76, 12)), Currency(12345678));
    EXPECT_EQ(readFigure(rice.mid(89, 12)), *Currency::parsePlain(u"101.998"));
    EXPECT_EQ(readFigure(rice.mid(113, 12)), Currency(1000002));  // sold and kept sold today

    // From tomorrow on: today's stock is the start, valued at its cost.
    const QStringList next = analytic(today.addDays(1));
    const QString valued = rowOf(next, Rice);
    const Currency value = Currency(11345675) * *Currency::parsePlain(u"101.998");
    EXPECT_EQ(readFigure(valued.mid(39, 12)), Currency(11345675)) << valued.toStdString();
    EXPECT_EQ(readFigure(valued.mid(139, 17)), value) << valued.toStdString();
    QString grand;
    for (const QString& line : next)
        if (line.contains(u"Total Geral"_s)) grand = line;
    const Currency beans = Currency(16) * Currency(4);
    EXPECT_EQ(grand.indexOf(u"Total Geral"_s), 122) << grand.toStdString();
    EXPECT_EQ(grand.size(), 156) << grand.toStdString();
    EXPECT_EQ(readFigure(grand.mid(139, 17)), value + beans) << grand.toStdString();
}

}  // namespace
