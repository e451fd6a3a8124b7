// The pharmacy counter's payment rules on a real database: conditions with
// interest and financing companies, the financing companies' receivables per
// due date, the card-fee payables and the closing.

#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/pharmacypayment.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/tests/counterfixture.h"

#include <QDateTime>
#include <QThread>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Comparing all amounts in one vector also catches a missing or extra instalment.
std::vector<Currency> rowAmounts(const std::vector<Instalment>& rows) {
    std::vector<Currency> result;
    for (const Instalment& row : rows) result.push_back(row.valor);
    return result;
}

TEST(PharmacyPaymentRules, TypedPlanWithDownPaymentInstalmentValueAndWholeUnits) {
    TypedPlan plan;
    plan.saleDate = QDate(2027, 3, 10);
    plan.firstDue = QDate(2027, 4, 10);
    plan.restante = Currency(200);
    plan.downPayment = Currency(50);
    plan.count = u"3"_s;
    plan.form = {1, u"CREDIARIO"_s, u"N"_s, 0, 0};
    const TypedPlanResult down = GeraParcelas(plan);
    // The down payment is part of the 200: 50 first, then 150 split in three.
    EXPECT_EQ(rowAmounts(down.rows), (std::vector<Currency>{Currency(50), Currency(50), Currency(50), Currency(50)}));
    // The down payment has ordem 0 and the instalments start at 1, so the third is due two months
    // after the first due date.
    EXPECT_EQ(down.rows.front().ordem, 0);
    EXPECT_EQ(down.rows.back().ordem, 3);
    EXPECT_EQ(down.rows.back().vencimento, QDate(2027, 6, 10));

    // "Valor das Parcelas" sets every instalment.
    plan.instalmentValue = Currency(60);
    // A typed value is taken as it is: 50 + 3 × 60 = 230, with nothing adjusted back to the 200.
    EXPECT_EQ(rowAmounts(GeraParcelas(plan).rows),
              (std::vector<Currency>{Currency(50), Currency(60), Currency(60), Currency(60)}));

    // "PGPX": whole units, the difference on the last one.
    plan.instalmentValue = {};
    plan.downPayment = {};
    plan.restante = Currency(100);
    plan.wholeUnits = true;
    EXPECT_EQ(rowAmounts(GeraParcelas(plan).rows), (std::vector<Currency>{Currency(33), Currency(33), Currency(34)}));
    plan.restante = Currency(200);
    // 200 / 3 is 66,67 and is cut, not rounded, to 66; the last one takes 200 - 132 = 68.
    EXPECT_EQ(rowAmounts(GeraParcelas(plan).rows), (std::vector<Currency>{Currency(66), Currency(66), Currency(68)}));
}

TEST(PharmacyPaymentRules, NoToleranceAndTheAutomaticDiscount) {
    // The third argument is the tolerance; at zero, a gap of 0,03 already leaves the sale unpaid.
    EXPECT_FALSE(paymentComplete(cents(9997), Currency(100), Currency()));
    EXPECT_TRUE(paymentComplete(Currency(100), Currency(100), Currency()));
    EXPECT_TRUE(paymentComplete(cents(9997), Currency(100)));  // the default counter's tolerance

    const AutoDiscount ten = autoDiscount(Currency(10), Currency(200), Currency(150), Currency(200));
    EXPECT_EQ(ten.percent, Currency(10));
    // A fixed percentage leaves the amount unset, for the caller to work out.
    EXPECT_FALSE(ten.amount);
    // 999.99: the difference between the price charged and the list price.
    const AutoDiscount list = autoDiscount(ListPriceDiscount, Currency(200), Currency(150), Currency(120));
    // (200 - 150) / 200 is 25 %, applied to the last argument: 25 % of 120 is 30.
    EXPECT_EQ(list.percent, Currency(25));
    EXPECT_EQ(list.amount, Currency(30));
    // A list price of zero cannot be divided by and gives no discount.
    EXPECT_EQ(autoDiscount(ListPriceDiscount, Currency(), Currency(10), Currency(10)).percent, Currency());
    // A charged price of -50 would come to 150 % off; it gives no discount at all.
    const AutoDiscount over = autoDiscount(ListPriceDiscount, Currency(100), Currency(-50), Currency(100));
    EXPECT_EQ(over.percent, Currency());
    EXPECT_EQ(over.amount, Currency());
}

TEST(PharmacyPaymentRules, ObservationsWithTheCompanyMessage) {
    // Message and phone share a line, but behind a message as short as OBR the phone is left out,
    // and without a message it is not printed either. The single space closes the list in all
    // three cases.
    EXPECT_EQ(pharmacyObservations(u"ENTREGAR"_s, u""_s, u"VOLTE SEMPRE"_s, u"3333-4444"_s),
              (QStringList{u"ENTREGAR"_s, u"VOLTE SEMPRE 3333-4444"_s, u" "_s}));
    EXPECT_EQ(pharmacyObservations({}, {}, u"OBR"_s, u"3333"_s), (QStringList{u"OBR"_s, u" "_s}));
    EXPECT_EQ(pharmacyObservations({}, {}, {}, u"3333"_s), (QStringList{QString(), u" "_s}));
}

// Sets up three ways to pay the same product: form 3 in instalments owed by the customer, form 4
// through financing company 90, and form 8 by card with a fee owed to supplier 70. A test makes a
// sale with sale(), then closes it through closing(), or calls the single steps itself.
class PharmacyPayment : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        db->execute(u"insert into categoria (codigo, descricao, ban_codigo) values ('VENDA', 'VENDAS', 4)"_s);
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values "
            "(20, 'JOAO', 'N', 0)"_s);
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values "
            "(90, 'FINANCEIRA', 'N', 0)"_s);
        // Condition 5: 3 instalments at 2 % each, 30 days, monthly.
        condition(5, 0, 3, 2, 30, 0, u"N"_s, 0);
        form(3, u"CREDIARIO"_s, u"N"_s, 5);
        // The financing company's condition: 2 instalments of 0,55 per unit financed.
        condition(1, 90, 2, 0, 30, 30, u"N"_s, 0.55);
        // The form names no condition of its own (0); company 90 is what links it to condition 1.
        form(4, u"FINANCIADO"_s, u"N"_s, 0, 90);
        // A card registered as supplier with a 3 % fee.
        condition(6, 0, 1, 0, 30, 0, u"N"_s, 0);
        form(8, u"CARTAO"_s, u"S"_s, 6);
        // The form helper does not fill in the fee fields, so supplier, category and percentage
        // are added afterwards.
        db->execute(
            u"update formapg set for_codigo = 70, for_categ = 'TAXAS', fpg_percartao = 3 "
            "where fpg_codigo = 8"_s);
        // Ten units in stock, the figure the tests count down from.
        addProduct({.code = 5, .preco = 100, .qtdatual = 10});
    }

    // Writes one payment condition. Company 0 means it belongs to no financing company; fator is
    // the instalment per unit financed and juros a percentage.
    void condition(int code, int company, int parcelas, double juros, int dia, int difdia, const QString& cheio,
                   double fator) {
        db->execute(
            u"insert into condicaopgto (con_codigo, cli_codigo, con_parcelas, con_juros, con_dia, con_difdia, "
            "con_jcheio, con_fator) values (:c, :cli, :p, :j, :d, :dd, :cheio, :f)"_s,
            {{u"c"_s, code},
             {u"cli"_s, company},
             {u"p"_s, parcelas},
             {u"j"_s, juros},
             {u"d"_s, dia},
             {u"dd"_s, difdia},
             {u"cheio"_s, cheio},
             {u"f"_s, fator}});
    }
    void form(int code, const QString& name, const QString& credito, int condition, int company = 0) {
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, con_codigo, cli_codigo, fpg_categ) "
            "values (:c, :n, :cr, :con, :cli, 'VENDA')"_s,
            {{u"c"_s, code}, {u"n"_s, name}, {u"cr"_s, credito}, {u"con"_s, condition}, {u"cli"_s, company}});
    }

    // A sale of `quantity` units of product 5 at 100,00 paid in full by `payment`.
    int sale(int payment, int quantity = 3, Currency financed = {}) {
        // The number comes from the sale's own generator, so a test can make several sales side by
        // side.
        const int number = int(db->nextGeneratorValue(u"orcamento_id"_s));
        const Currency total = Currency(100) * quantity;
        // Order number 0 marks the sale as not closed yet; tests read it again to see whether a
        // closing took effect.
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_tipo, orc_data, "
            "cfo_codigo, orc_vfinan, orc_vproprio) values (1, :orc, 20, 'JOAO', 0, 'O', :data, '5102', :fin, 0)"_s,
            {{u"orc"_s, number}, {u"data"_s, QDateTime(saleDate, QTime())}, {u"fin"_s, currencyValue(financed)}});
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
            "ite_total, ite_comissao) values (1, :orc, 5, 1, :q, 100, :total, 12)"_s,
            {{u"orc"_s, number}, {u"q"_s, quantity}, {u"total"_s, currencyValue(total)}});
        // Records the payment only. The instalments in PAGAMENTO come later, from
        // writeConditionPlan or from the closing itself.
        recordPayment(*db, number, paymentFormTerms(*db, payment), total, total);
        return number;
    }

    SaleClosingInput closing(int number) {
        SaleClosingInput in;
        in.number = number;
        in.date = saleDate;
        in.today = shopToday();
        in.customer = 20;
        in.nome = u"JOAO"_s;
        in.hora = u"10:00:00"_s;
        in.gravaRec = u"N"_s;  // the pharmacy writes receivables whatever it says
        in.trgEstoque = u"S"_s;  // and moves the stock whatever these say
        // Comes last on purpose: it overrides the settings filled in just above, which is what
        // lets tests show that they have no say here.
        preparePharmacyClosing(in);
        return in;
    }

    int rows(const QString& table, int number) {
        // A table name cannot be a bound parameter, so it goes into the text; the number is bound
        // as usual.
        return count(u"select count(*) from %1 where orc_numero = :orc"_s.arg(table), {{u"orc"_s, number}});
    }
    Currency stock() {
        return valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 5"_s));
    }

    // Read by both sale() and closing(). A test that needs fixed dates must set it before its
    // first sale.
    QDate saleDate = shopToday();
};

TEST_F(PharmacyPayment, ConditionsSplitEachPaymentWithInterestSpacingAndFinancing) {
    // 30 days before 20 January, so that the condition's 30 days put the first instalment exactly
    // on the 20th.
    saleDate = QDate(2027, 1, 20).addDays(-30);
    const int number = sale(3);
    ConditionPlanResult plan = writeConditionPlan(*db, number, saleDate);
    // 2 % for each of 3 instalments is 6 %: 300 becomes 318, or 106 each.
    EXPECT_EQ(rowAmounts(plan.rows), (std::vector<Currency>{Currency(106), Currency(106), Currency(106)}));
    EXPECT_EQ(plan.rows.front().vencimento, QDate(2027, 1, 20));
    EXPECT_EQ(plan.rows[1].vencimento, QDate(2027, 2, 20));
    EXPECT_EQ(plan.lastCondition.parcelas, 3);
    // The plan is stored as well as returned.
    EXPECT_EQ(
        count(u"select count(*) from pagamento where orc_numero = :orc and pag_valor = 106"_s, {{u"orc"_s, number}}),
        3);

    // CON_JCHEIO "T": the interest is the whole plan's; CON_DIFDIA 15 from the 20th gives the 5th.
    db->execute(u"update condicaopgto set con_jcheio = 'T', con_difdia = 15 where con_codigo = 5"_s);
    plan = writeConditionPlan(*db, number, saleDate);
    // Now 2 % once for the whole plan: 306 / 3 = 102.
    EXPECT_EQ(rowAmounts(plan.rows), (std::vector<Currency>{Currency(102), Currency(102), Currency(102)}));
    // 15 calendar days from 20 January would be the 4th; the 5th fits a month counted as 30 days,
    // 20 + 15 - 30 = 5.
    EXPECT_EQ(plan.rows[1].vencimento, QDate(2027, 2, 5));
    // Still three rows: writing a plan again replaces the earlier one instead of adding to it.
    EXPECT_EQ(rows(u"pagamento"_s, number), 3);

    // A financing company's condition: CON_FATOR × ORC_VFINAN each, and the header names the company.
    const int financed = sale(4, 2, Currency(200));
    plan = writeConditionPlan(*db, financed, saleDate);
    // 0,55 × 200 = 110 each, 220 in all against a sale of 200.
    EXPECT_EQ(rowAmounts(plan.rows), (std::vector<Currency>{Currency(110), Currency(110)}));
    EXPECT_EQ(value(u"select orc_financeira from orcamento where orc_numero = :orc"_s, {{u"orc"_s, financed}}).toInt(),
              90);

    // A condition without instalments makes none.
    db->execute(u"update condicaopgto set con_parcelas = 0 where con_codigo = 5"_s);
    EXPECT_TRUE(writeConditionPlan(*db, number, saleDate).rows.empty());
    // The rows of the earlier plan are gone too, so a sale does not keep instalments its condition
    // no longer makes.
    EXPECT_EQ(rows(u"pagamento"_s, number), 0);
}

TEST_F(PharmacyPayment, FinancedSalesOfOneDueDateShareTheCompanysReceivable) {
    // Both sales have the same date and condition, hence the same two due dates.
    const int first = sale(4, 2, Currency(200)), second = sale(4, 1, Currency(100));
    for (const int number : {first, second}) {
        const SaleClosingResult result = closeSale(*dmvend->juxdados, closing(number));
        // Each closing reports two receivables, although the second adds to rows the first one
        // made.
        EXPECT_EQ(result.receivables, 2);
    }
    const ResultSet company = db->query(
        u"select ctr_vencto, ctr_debito, ctr_saldo, orc_numero, ctr_lcto from receber where cli_codigo = 90 "
        "order by ctr_vencto"_s);
    ASSERT_EQ(company.rows.size(), 2);
    // Each sale adds its financed value once, half on each due date.
    EXPECT_EQ(valueconversion::toCurrency(company.rows[0][1]), Currency(150));
    EXPECT_EQ(valueconversion::toCurrency(company.rows[1][1]), Currency(150));
    EXPECT_EQ(valueconversion::toCurrency(company.rows[0][2]), Currency(-150));
    // The row gathers several sales, so it carries no sale number.
    EXPECT_EQ(company.rows[0][3].toInt(), 0);
    EXPECT_LT(company.rows[0][4].toInt(), 99999999);
    // Sale dates follow the clock here, so the expected due date is worked out with the same
    // function instead of being written down.
    EXPECT_EQ(company.rows[1][0].toDateTime().date(), instalmentDueDate(saleDate.addDays(30), 1, {}, 30));
    // The debt is the company's alone; the customer gets no receivable.
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 20"_s), 0);
}

TEST_F(PharmacyPayment, TwoTerminalsClosingFinancedSalesAtOnceShareTheCompanysReceivable) {
    // The second round keeps no balances (NAOATUALIZASALDO).
    exemptFromBooks(Invariant::CustomerBalance);

    // With the balances kept and without: the second terminal waits for the
    // first one's closing and adds to the receivable it made.
    Currency expected;
    for (const QString& naoAtualizaSaldo : {u"N"_s, u"S"_s}) {
        const int first = sale(4, 2, Currency(200)), second = sale(4, 1, Currency(80));
        // GravaReceber is called directly below, without the closing that would write the
        // instalments, so they have to be there first.
        for (const int number : {first, second}) writeConditionPlan(*db, number, saleDate);
        const auto receivables = [&](int number) {
            return PharmacyReceivables{number, 20, 0, saleDate, shopToday(), 0, naoAtualizaSaldo};
        };
        // Each terminal needs a connection of its own, as two open transactions have to meet on
        // the same rows.
        std::unique_ptr<FirebirdConnection> terminals[] = {database.connect(), database.connect()};
        auto closingFirst = std::make_unique<TransactionGuard>(*terminals[0]);
        // Written but not committed: the transaction stays open while the second terminal starts.
        GravaReceber(*terminals[0], receivables(first));
        QString failure;
        std::thread closingSecond([&] {
            // An exception that left the thread would end the whole program, so its text is kept
            // and checked after the join.
            try {
                TransactionGuard transaction(*terminals[1]);
                GravaReceber(*terminals[1], receivables(second));
                transaction.commit();
            } catch (const std::exception& error) {
                failure = QString::fromUtf8(error.what());
            }
        });
        // Gives the second terminal time to run into the rows still held by the first; only the
        // commit then lets it go on.
        QThread::msleep(300);
        closingFirst->commit();
        // Joining comes before reading failure, which the thread may still be writing.
        closingSecond.join();
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        // (200 + 80) / 2 = 140 per due date and round. The second round has the same due dates and
        // adds to the same rows, so it expects 280.
        expected += Currency(140);
        const ResultSet company =
            db->query(u"select ctr_debito from receber where cli_codigo = 90 order by ctr_vencto"_s);
        ASSERT_EQ(company.rows.size(), 2) << naoAtualizaSaldo.toStdString();
        EXPECT_EQ(valueconversion::toCurrency(company.rows[0][0]), expected);
        EXPECT_EQ(valueconversion::toCurrency(company.rows[1][0]), expected);
    }
    // Only the first round reached the balance: 140 on each of two due dates. The second, with S,
    // left it alone.
    EXPECT_EQ(valueconversion::toCurrency(value(u"select saldo from saldocli where cli_codigo = 90"_s)),
              Currency(140) * 2);
}

TEST_F(PharmacyPayment, ACardFormWritesItsFeePayableNumberedFromTheGenerator) {
    const int number = sale(8, 2);
    // A step of 0 reads the generator without using up a number, so the payable must get the very
    // next one.
    const qint64 before = db->nextGeneratorValue(u"paglcto"_s, 0);
    const SaleClosingResult result = closeSale(*dmvend->juxdados, closing(number));
    EXPECT_GT(result.pedido, 0);
    const ResultSet receivable = db->query(
        u"select ctr_debito, ctr_credito, ctr_data, ctr_pgto, ctr_vencto from receber where orc_numero = :orc"_s,
        {{u"orc"_s, number}});
    ASSERT_EQ(receivable.rows.size(), 1);
    EXPECT_EQ(valueconversion::toCurrency(receivable.rows[0][1]), Currency(200));  // a form paid at once
    EXPECT_EQ(receivable.rows[0][3].toDateTime().date(), saleDate);
    const ResultSet payable = db->query(
        u"select ctp_lcto, for_codigo, ctp_debito, ctp_credito, ctp_banco, ctp_conta, ctp_nota, ctp_cheque, "
        "ctp_serie, ctp_vencto, ctp_dtpg from pagar"_s);
    ASSERT_EQ(payable.rows.size(), 1);
    const QVariantList& p = payable.rows[0];
    EXPECT_EQ(p[0].toLongLong(), before + 1);
    EXPECT_EQ(p[1].toInt(), 70);
    // 3 % of 200 is 6. Debit and credit are equal because the form is paid at once, which settles
    // the fee as well.
    EXPECT_EQ(valueconversion::toCurrency(p[2]), Currency(6));
    EXPECT_EQ(valueconversion::toCurrency(p[3]), Currency(6));
    // The payable takes its bank from the name of the payment form and its account from the fee
    // category.
    EXPECT_EQ(p[4].toString(), u"CARTAO"_s);
    EXPECT_EQ(p[5].toString(), u"TAXAS"_s);
    EXPECT_EQ(p[6].toString(), QString::number(number));
    EXPECT_EQ(p[7].toString(), QString::number(number));
    EXPECT_EQ(p[8].toString(), u"0"_s);
    // The fee is due and paid on the receivable's due date, not on the day of the sale on which
    // the receivable itself counts as paid.
    EXPECT_EQ(p[9], receivable.rows[0][4]);
    EXPECT_EQ(p[10], receivable.rows[0][4]);

    // A card form not paid at once owes its fee: the fee has no payment date.
    db->execute(u"update formapg set fpg_credito = 'N' where fpg_codigo = 8"_s);
    closeSale(*dmvend->juxdados, closing(sale(8, 2)));
    // The fee of the first sale was written with its full credit, so a credit of 0 picks out the
    // new one.
    const ResultSet owed = db->query(u"select ctp_dtpg from pagar where ctp_credito = 0"_s);
    ASSERT_EQ(owed.rows.size(), 1);
    EXPECT_TRUE(owed.rows[0][0].isNull());
}

TEST_F(PharmacyPayment, TwoConnectionsGetDifferentPayableNumbers) {
    std::vector<std::unique_ptr<FirebirdConnection>> terminals;
    terminals.push_back(database.connect());
    terminals.push_back(database.connect());
    // One slot per thread, read after both have been joined, so no lock is needed.
    int entries[2] = {};
    std::vector<std::thread> writing;
    // The index is captured by value: by reference, a thread could read it after the loop had
    // moved on.
    for (int i = 0; i < 2; ++i)
        writing.emplace_back([&, i] {
            Connection& terminal = *terminals[size_t(i)];
            TransactionGuard transaction(terminal);
            // The two calls differ in the sale number alone, so the entry numbers cannot differ
            // because of the input.
            entries[i] = GravaTaxaCartao(terminal, {70, u"TAXAS"_s, Currency(3), false, 100 + i, Currency(50),
                                                    shopToday(), shopToday()});
            transaction.commit();
        });
    for (std::thread& t : writing) t.join();
    // Different numbers alone would not do; the count shows that both rows were stored.
    EXPECT_NE(entries[0], entries[1]);
    EXPECT_EQ(count(u"select count(*) from pagar"_s), 2);
}

TEST_F(PharmacyPayment, AModelClosesAsLWithoutNumberReceivablesOrStock) {
    const int number = sale(3);
    // Read without advancing, to show afterwards that a model uses up no order number.
    const qint64 pedidoBefore = db->nextGeneratorValue(u"pedido_id"_s, 0);
    SaleClosingInput in = closing(number);
    in.model = true;
    const SaleClosingResult result = closeSale(*dmvend->juxdados, in);
    EXPECT_EQ(result.pedido, 0);
    // The sale is still marked, as type L, while order number, receivables and stock stay as they
    // were.
    EXPECT_EQ(value(u"select orc_tipo from orcamento where orc_numero = :orc"_s, {{u"orc"_s, number}}).toString(),
              u"L"_s);
    EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, number}}).toInt(), 0);
    EXPECT_EQ(db->nextGeneratorValue(u"pedido_id"_s, 0), pedidoBefore);
    EXPECT_EQ(rows(u"receber"_s, number), 0);
    EXPECT_EQ(stock(), Currency(10));
}

TEST_F(PharmacyPayment, AnOrderStoresItsCommissionAndMovesStockWhateverTheSettings) {
    // The discount is written after the payment lines, by hand.
    exemptFromBooks(Invariant::SalePayments);

    const int number = sale(3);
    db->execute(u"update orcamento set orc_desconto = 2 where orc_numero = :orc"_s, {{u"orc"_s, number}});
    SaleClosingInput in = closing(number);
    // The closing gets the same discount that was just stored in the header.
    in.discount = Currency(2);
    const SaleClosingResult result = closeSale(*dmvend->juxdados, in);
    EXPECT_GT(result.pedido, 0);
    EXPECT_TRUE(result.stockMoved);
    // The settings passed by closing() do not hold back the stock: 10 - 3 = 7.
    EXPECT_EQ(stock(), Currency(7));
    // The item's commission of 12 less the discount of 2.
    EXPECT_EQ(valueconversion::toCurrency(
                  value(u"select orc_comissao from orcamento where orc_numero = :orc"_s, {{u"orc"_s, number}})),
              Currency(10));
    EXPECT_EQ(value(u"select orc_tipo from orcamento where orc_numero = :orc"_s, {{u"orc"_s, number}}).toString(),
              u"O"_s);
    // No plan was written beforehand, so these three rows come from the closing itself.
    EXPECT_EQ(rows(u"pagamento"_s, number), 3);
    EXPECT_EQ(rows(u"receber"_s, number), 3);
}

// The instalments, with the payments whose condition made none and a
// financing company's financed value, must cover the amount to pay; short,
// the closing writes nothing and names what is missing.
TEST_F(PharmacyPayment, InstalmentsShortOfTheAmountToPayDoNotClose) {
    const int onAccount = sale(3);
    writeConditionPlan(*db, onAccount, saleDate);
    // Leaves 2 × 106 = 212 of the 300 to pay. The closing works with the rows it finds and does
    // not write the plan again, so 88 is missing.
    db->execute(u"delete from pagamento where orc_numero = :orc and pag_ordem = 3"_s, {{u"orc"_s, onAccount}});
    // Caught by hand and not with EXPECT_THROW, because the message must name the missing amount.
    try {
        closeSale(*dmvend->juxdados, closing(onAccount));
        ADD_FAILURE() << "closed short of its instalments";
    } catch (const std::runtime_error& refused) {
        EXPECT_TRUE(QString::fromUtf8(refused.what()).contains(u"faltam R$ 88,00"_s)) << refused.what();
    }
    EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, onAccount}}).toInt(),
              0);
    // The refusal comes before anything is stored: no order number, no receivable, no stock
    // movement.
    EXPECT_EQ(count(u"select count(*) from receber"_s), 0);
    EXPECT_EQ(stock(), Currency(10));

    // Paid with a form whose condition makes no instalment: the payment covers it.
    db->execute(u"update condicaopgto set con_parcelas = 0 where con_codigo = 6"_s);
    const int card = sale(8, 1);
    EXPECT_EQ(pharmacyInstalmentsCover(*db, card), Currency(100));
    EXPECT_GT(closeSale(*dmvend->juxdados, closing(card)).pedido, 0);
    // Financed: the company owes the financed value, whatever its instalments come to.
    const int financed = sale(4, 1, Currency(100));
    writeConditionPlan(*db, financed, saleDate);
    // The instalments come to 2 × 55 = 110, but the financed value of 100 is what counts.
    EXPECT_EQ(pharmacyInstalmentsCover(*db, financed), Currency(100));
    // With 60 financed, 40 of the 100 to pay is covered by nothing, and the closing refuses.
    db->execute(u"update orcamento set orc_vfinan = 60 where orc_numero = :orc"_s, {{u"orc"_s, financed}});
    EXPECT_THROW(closeSale(*dmvend->juxdados, closing(financed)), std::runtime_error);
}

TEST_F(PharmacyPayment, AFailureInTheClosingLeavesEveryRowAndTheStockAsTheyWere) {
    const int card = sale(8, 2), financed = sale(4, 2, Currency(200));
    // Makes the stock step fail in the database, so that whatever the closing writes in the same
    // transaction has to be undone.
    refuseStockChanges();
    for (const int number : {card, financed}) {
        EXPECT_THROW(closeSale(*dmvend->juxdados, closing(number)), DatabaseError);
        // The connection must come back without an open transaction, or the next closing on it
        // would start inside the failed one.
        EXPECT_FALSE(dmvend->juxdados->inTransaction());
        EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, number}}).toInt(),
                  0);
        // The instalments are written by the closing too, so they have to disappear with the rest.
        EXPECT_EQ(rows(u"pagamento"_s, number), 0);
    }
    EXPECT_EQ(count(u"select count(*) from receber"_s), 0);
    EXPECT_EQ(count(u"select count(*) from pagar"_s), 0);
    EXPECT_EQ(stock(), Currency(10));

    // With the trigger gone the same sale closes, which shows that the failed attempt left nothing
    // in the way; one fee and 10 - 2 = 8 units show it counted once.
    db->executeDirect(u"drop trigger refuse_stock"_s);
    EXPECT_GT(closeSale(*dmvend->juxdados, closing(card)).pedido, 0);
    EXPECT_EQ(count(u"select count(*) from pagar"_s), 1);
    EXPECT_EQ(stock(), Currency(8));
}

}  // namespace
