// The stock reports agree with the stock: a day of every kind of movement,
// made by the program's own routines (a receipt, a transfer confirmed and
// taken back, a loss, sales given up, a count between two sales, a
// service-order part, a sale cancelled with its note, one only marked
// cancelled, a note saved without stock), after which the stock movement
// rule, the movement extract screen, the conference, the retroactive
// inventory at today's date and the purchase suggestion each end at the
// stock the products hold.

#include "app/globals.h"
#include "app/settings.h"
#include "app/stockmovement.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/screens.h"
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
#include "purchasing/tests/transferfixture.h"
#include "purchasing/textpagewriter.h"
#include "purchasing/transferconfirm.h"
#include "purchasing/transferdocument.h"
#include "purchasing/transferitems.h"
#include "service/orderitems.h"

#include <QDateEdit>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

QString formatStock(Currency stock) { return formatFloat(u"##,##0.000", stock); }

class StockAgreement : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        gTrgEstoque = u"N"_s;
        registerPurchasing();
        db->execute(u"insert into fornecedor (for_codigo, for_nome) values (7, 'DISTRIBUIDORA')"_s);
        db->execute(u"update produtos set marca = 'ACME', ativo = 'N'"_s);
        receive();
        transferTakenBack();
        loss();
        givenUp(60, Rice);
        givenUp(61, Rice);
        closedSale(70, Beans, 1);
        recordStockCount(*db, startOf(shopToday()), Beans, Currency(20), {});
        closedSale(71, Beans, 3);  // sold after the count, on the count's day
        servicePart();
        cancelledWithItsNote(72, Rice, 2);
        savedWithoutStock(73, Beans, 4);
        closedSale(74, Rice, 1);
        db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = 74"_s);  // only marked
    }

    // 15 beans received on invoice 1001.
    void receive() {
        const ReceiptKey key{Company, 7, u"1001"_s, u"1"_s};
        createReceipt(*db, key);
        commitReceiptLine(*db, key,
                          {{u"PRO_CODIGO"_s, Beans},
                           {u"ICO_ITEM"_s, 1},
                           {u"ICO_QUANTIDADE"_s, currencyValue(Currency(15))},
                           {u"ICO_UNITARIO"_s, currencyValue(Currency(4))},
                           {u"ICO_TOTAL"_s, currencyValue(Currency(60))}},
                          {Currency(), Currency(), QDateTime(shopToday(), QTime())});
    }
    // `quantity` of the product sent to the branch on a document of the
    // payment form, confirmed; answers its number.
    int confirmed(int product, int quantity, int paymentForm) {
        const int number = *startTransfer(*db, Company);
        db->execute(u"update orcamento set cli_codigo = 20, orc_nome = 'FILIAL RIO' where orc_numero = :n"_s,
                    {{u"n"_s, number}});
        postTransferLine(*db, {Company, number, 1, product, u"ITEM"_s, Currency(quantity), Currency(5), {}, {}, {}});
        confirmTransfer(*dmvend->juxdados, {Company, number, paymentForm, false, u"N"_s, 1, {}},
                        [&] { moveDocument(number, true); });
        return number;
    }
    // 5 beans transferred, taken back.
    void transferTakenBack() {
        const int number = confirmed(Beans, 5, AtCash);
        reopenTransfer(*dmvend->juxdados, Company, number, u"N"_s, [&] { moveDocument(number, false); });
    }
    // 2 rice lost.
    void loss() { confirmed(Rice, 2, AtCost); }
    // A counter sale of 1 given up before it was closed, as the counter leaves it.
    void givenUp(int number, int product) {
        document(number, 0);
        item(number, product, 1);
        db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date), orc_pedido = 0 where orc_numero = :n"_s,
                    {{u"n"_s, number}});
    }
    void closedSale(int number, int product, int quantity) {
        document(number, number);
        item(number, product, quantity);
        moveDocument(number, true);
    }
    // A sale cancelled with its note, as the cancellation leaves it: its
    // stock back, its order number gone.
    void cancelledWithItsNote(int number, int product, int quantity) {
        closedSale(number, product, quantity);
        moveDocument(number, false);
        db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date), orc_pedido = null, orc_estoque = 'N' "
                    "where orc_numero = :n"_s,
                    {{u"n"_s, number}});
    }
    // A note saved on the invoice screen without moving stock.
    void savedWithoutStock(int number, int product, int quantity) {
        document(number, number);
        item(number, product, quantity);
        db->execute(u"update orcamento set orc_estoque = 'N' where orc_numero = :n"_s, {{u"n"_s, number}});
    }
    // One rice on a service order.
    void servicePart() {
        db->execute(u"insert into ordemserv (emp_codigo, ord_numero, ord_status, ord_data) values (1, 5, '0', "
                    "cast(shop_now() as date))"_s);
        postServiceItem(*db, {5, Rice, 1, u"ARROZ 5KG"_s, Currency(1), Currency(3), Currency(2)});
    }

    void document(int number, int order) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, orc_pedido, cli_codigo) values "
            "(1, :n, cast(shop_now() as date), 'O', :ped, 20)"_s,
            {{u"n"_s, number}, {u"ped"_s, order}});
    }
    void item(int number, int product, int quantity) {
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, ite_quantidade, ite_unitario) "
            "values (1, :n, 1, :pro, :qtd, 5)"_s,
            {{u"n"_s, number}, {u"pro"_s, product}, {u"qtd"_s, quantity}});
    }
    // The document's stock written off (or given back) as every sale moves it.
    void moveDocument(int number, bool writeOff) {
        dmvend->tblitensorca->reopen({{u"emp"_s, Company}, {u"orca"_s, number}});
        if (writeOff) BaixaEstoque();
        else EstornaEstoque();
    }
};

TEST_F(StockAgreement, EveryReportEndsAtTheStock) {
    // 10 + 15 received; the transfer taken back moves nothing; 1 sold, then
    // counted 20, then 3 sold; a note saved without stock moves nothing.
    // Rice: 10 − 2 lost − 1 on the service order − 1 sold and only marked
    // cancelled; the sale cancelled with its note gave its 2 back.
    ASSERT_EQ(stockOf(Beans), Currency(17));
    ASSERT_EQ(stockOf(Rice), Currency(6));
    const QDate today = shopToday();
    for (const int product : {Rice, Beans})
        EXPECT_EQ(stockFromMovements(*db, product, today), stockOf(product)) << product;

    // The extract screen at today's date.
    for (const int product : {Rice, Beans}) {
        FormHandle<Tfrmexpro> form = openScreen<Tfrmexpro>();
        form->JvDateEdit1->setDate(today);
        form->JvDateEdit2->setDate(today);
        form->Edit2->setText(QString::number(product));
        ASSERT_TRUE(form->Edit2Exit());
        QString shown;
        {
            ScriptedDialogs answers{Answer::Ok};
            ScriptedModals preview{modalStep<TextPreview>([&](TextPreview& p) { shown = p.shownText(); })};
            form->btnimprimirClick();
        }
        QString last;
        for (const QString& line : shown.split(u'\n'))
            if (line.contains(u"Saldo Atual"_s)) last = line.trimmed();
        EXPECT_TRUE(last.endsWith(formatStock(stockOf(product)))) << shown.toStdString();
        // Only what changed the stock is listed: the loss, the sale marked
        // cancelled and the two sales closed, neither the transfer taken
        // back, the sales given up, the sale cancelled with its note nor the
        // note saved without stock (all of them the branch's).
        EXPECT_EQ(shown.count(u"FILIAL RIO"_s), 2) << shown.toStdString();
    }

    // The conference: what the movements imply is the stock.
    for (const ConferenceRow& row : conferenceRows(*db, today, today))
        if (row.product == Rice || row.product == Beans) EXPECT_EQ(row.computed(), stockOf(row.product)) << row.product;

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
        EXPECT_TRUE(row.mid(104, 10).trimmed() == formatStock(stockOf(product))) << row.toStdString();
    }

    // The suggestion counts the rice sold on the service order, not the loss,
    // the sales given up or cancelled, nor the note saved without stock.
    SuggestionCriteria criteria;
    criteria.first = today.addDays(-30);
    criteria.last = today;
    criteria.brands = {u"ACME"_s};
    for (const SuggestionLine& line : purchaseSuggestion(*db, criteria)) {
        if (line.product == Rice) EXPECT_EQ(line.sold, Currency(1));
        if (line.product == Beans) EXPECT_EQ(line.sold, Currency(4));
    }
}

}  // namespace
