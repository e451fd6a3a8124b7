/*
 * Checks how a quote's payment plan is worked out and what closing the quote as an order writes.
 * The first tests call the plan functions alone, on values built in memory. The others store a
 * document with its lines and instalments, pass it with a QuoteClosingInput to closeQuoteOrder,
 * and read back the order number, payment lines, receivables and stock. The stored plan must match
 * what the document leaves to pay, or the closing is refused. A refused or failed closing must
 * leave the document as it was, so those tests compare the database before and after.
 */
#include "app/receivedmoney.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "sales/orders/balcao1instalments.h"
#include "sales/orders/quoteclosing.h"
#include "sales/orders/quoteinstalments.h"
#include "sales/orders/tests/quotefixture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QScopeGuard>
#include <QSet>

#include <memory>
#include <thread>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// A Currency unit is a ten-thousandth, so a cent is 100 of them: cents(3333) is 33,33.
Currency cents(qint64 value) { return Currency::fromUnits(value * 100); }

// The starting plan of the tests, which each one then alters. The first due date and the document
// date differ on purpose, so that a test can tell which of the two a row took. The form's last
// value is its credito, here "N": a form that is not paid at once.
QuoteInstalmentPlan plan(int count, Currency amount, const QDate& firstDue = QDate(2027, 1, 10)) {
    QuoteInstalmentPlan p;
    p.count = count;
    p.amount = amount;
    p.firstDue = firstDue;
    p.documentDate = QDate(2027, 1, 5);
    p.form = {2, u"PRAZO"_s, u"N"_s};
    return p;
}

// Takes only the amounts, so that a whole plan can be compared in one expectation; dates does the
// same for the due dates.
std::vector<Currency> values(const std::vector<Instalment>& rows) {
    std::vector<Currency> out;
    for (const Instalment& row : rows) out.push_back(row.valor);
    return out;
}

std::vector<QDate> dates(const std::vector<Instalment>& rows) {
    std::vector<QDate> out;
    for (const Instalment& row : rows) out.push_back(row.vencimento);
    return out;
}

TEST(QuoteInstalments, AmountsInWholeCentsWithTheRemainderOnTheLast) {
    // 100 over 3 is 33,33 with a cent left over, and the last row takes it, so the rows still add
    // up to exactly 100.
    EXPECT_EQ(values(quoteInstalments(plan(3, Currency(100)))),
              (std::vector<Currency>{cents(3333), cents(3333), cents(3334)}));
    // CON_JUROS 2 per instalment over CON_PARCELAS 2: 4 %.
    QuoteInstalmentPlan interest = plan(2, Currency(100));
    interest.interest = instalmentInterest(Currency(2), u"N"_s, 2);
    // 100 plus 4 % is 104, in two rows of 52.
    EXPECT_EQ(values(quoteInstalments(interest)), (std::vector<Currency>{Currency(52), Currency(52)}));
    // The whole amount as a total interest.
    interest.interest = instalmentInterest(Currency(2), u"T"_s, 2);
    // With "T" the 2 % is charged once, whatever the number of instalments: 102 in two rows of 51.
    EXPECT_EQ(values(quoteInstalments(interest)), (std::vector<Currency>{Currency(51), Currency(51)}));
}

TEST(QuoteInstalments, DueDates) {
    // A step of 0 goes month by month, any other step counts days: 10 January, 25 January, 9
    // February for 15. In the two rows with grace the base falls on the 29th or the 31st, and the
    // first due date is the first of the following month, not the base plus the grace days; later
    // ones stay on the first.
    struct Case {
        const char* name;
        QDate base;
        int grace, step, count;
        std::vector<QDate> expected;
    } cases[] = {
        {"31st with grace", {2027, 1, 31}, 10, 0, 2, {{2027, 2, 1}, {2027, 3, 1}}},
        {"29 February with grace", {2028, 2, 29}, 5, 0, 1, {{2028, 3, 1}}},
        // A month without the day takes its last day; the next ones return to it.
        {"31 January", {2027, 1, 31}, 0, 0, 4, {{2027, 1, 31}, {2027, 2, 28}, {2027, 3, 31}, {2027, 4, 30}}},
        {"31 January, leap year", {2028, 1, 31}, 0, 0, 4, {{2028, 1, 31}, {2028, 2, 29}, {2028, 3, 31}, {2028, 4, 30}}},
        {"30 November", {2027, 11, 30}, 0, 0, 3, {{2027, 11, 30}, {2027, 12, 30}, {2028, 1, 30}}},
        {"15 January", {2027, 1, 15}, 0, 0, 2, {{2027, 1, 15}, {2027, 2, 15}}},
        {"31 March into April", {2027, 3, 31}, 0, 0, 3, {{2027, 3, 31}, {2027, 4, 30}, {2027, 5, 31}}},
        {"December into January", {2027, 12, 15}, 0, 0, 2, {{2027, 12, 15}, {2028, 1, 15}}},
        {"every 15 days", {2027, 1, 10}, 0, 15, 3, {{2027, 1, 10}, {2027, 1, 25}, {2027, 2, 9}}},
    };
    for (const Case& c : cases) {
        // Names the row in the failure message, as the dates alone would not say which case broke.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quoteDueDates(c.base, c.grace, c.step, c.count), c.expected);
    }
}

TEST(QuoteInstalments, PanelValuesAndVariants) {
    // "Intervalo de dias" steps the plan.
    QuoteInstalmentPlan stepped = plan(2, Currency(100));
    // The step arrives as the text typed on the panel, so blanks around the number must do no
    // harm.
    stepped.dayStep = u" 15 "_s;
    EXPECT_EQ(dates(quoteInstalments(stepped)), (std::vector<QDate>{{2027, 1, 10}, {2027, 1, 25}}));
    // A down payment of 50 with 150 in 3: rows 0 to 3 of 50, the first on the document date.
    QuoteInstalmentPlan down = plan(3, Currency(150));
    // The down payment comes as an extra row 0 ahead of the three instalments, so the plan has
    // four rows.
    down.downPayment = Currency(50);
    // With a down payment the rows are numbered from 0 even though rows up to 4 are already
    // listed.
    down.lastOrder = 4;
    const std::vector<Instalment> rows = quoteInstalments(down);
    // Stops here if the size is wrong, since the loop below indexes four rows.
    ASSERT_EQ(rows.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(rows[size_t(k)].ordem, k);
        EXPECT_EQ(rows[size_t(k)].valor, Currency(50));
        EXPECT_EQ(rows[size_t(k)].formCode, 2);
    }
    EXPECT_EQ(rows[0].vencimento, QDate(2027, 1, 5));
    // Without a down payment the reseller's plan follows the listed ones.
    QuoteInstalmentPlan more = plan(2, Currency(100));
    // Rows 1 to 3 are taken, so the new ones start at 4.
    more.lastOrder = 3;
    EXPECT_EQ(quoteInstalments(more).front().ordem, 4);
    // The client's fixed due date for a form not paid at once.
    more.billingDate = QDate(2027, 2, 20);
    EXPECT_EQ(quoteInstalments(more).front().vencimento, QDate(2027, 2, 20));
    // A credito of "S" marks a form paid at once, for which the client's fixed date is ignored and
    // the first due date returns to 10 January.
    more.form.credito = u"S"_s;
    EXPECT_EQ(quoteInstalments(more).front().vencimento, QDate(2027, 1, 10));
    // Furniture: the typed value of one instalment, numbered from 1, no form.
    QuoteInstalmentPlan furniture = plan(3, Currency(100));
    furniture.variant = QuoteVariant::Furniture;
    // The typed value is repeated as it is: three times 40 makes 120, although the amount is 100,
    // and no row is adjusted to the difference.
    furniture.typedInstalment = Currency(40);
    furniture.lastOrder = 3;
    // Given to show that the furniture plan ignores it: the second row falls on 10 February, a
    // month after the first, and not on 25 January. The last listed order above is ignored too, as
    // the numbering starts at 1.
    furniture.dayStep = u"15"_s;
    const std::vector<Instalment> typed = quoteInstalments(furniture);
    EXPECT_EQ(values(typed), (std::vector<Currency>{Currency(40), Currency(40), Currency(40)}));
    EXPECT_EQ(typed.front().ordem, 1);
    EXPECT_EQ(typed.front().formCode, 0);
    EXPECT_EQ(typed[1].vencimento, QDate(2027, 2, 10));
}

TEST(QuoteInstalments, CountsBelowOneOrNotANumberAreRefused) {
    // Each of these gives no count at all, so a caller can tell a refusal from a number. A decimal
    // such as 2,5 is refused, not cut to 2.
    for (const QString& typed : {u"0"_s, u"-2"_s, u""_s, u"x"_s, u"2,5"_s})
        EXPECT_FALSE(instalmentCount(typed)) << typed.toStdString();
    // Blanks and a leading zero are accepted.
    EXPECT_EQ(instalmentCount(u" 03 "_s), 3);
}

TEST(QuoteInstalments, DueDateLines) {
    const QDate today(2027, 1, 5);
    // Makes rows of 10,00 numbered from 1 and due a month apart, starting on the date given.
    auto listed = [&](int count, const QDate& first) {
        std::vector<ListedInstalment> rows;
        for (int k = 0; k < count; ++k) rows.push_back({{k + 1, first.addMonths(k), Currency(10), 2, {}}, 0});
        return rows;
    };
    EXPECT_EQ(dueDateLines(listed(3, QDate(2027, 2, 5)), 1, today),
              (QStringList{u"Vencimento 01 - 05/02/2027 - 10,00"_s, u"Vencimento 02 - 05/03/2027 - 10,00"_s,
                           u"Vencimento 03 - 05/04/2027 - 10,00"_s}));
    // A long plan gets no lines at all, not a shortened list. The same goes for a second argument
    // of 0 and for a single instalment due today.
    EXPECT_TRUE(dueDateLines(listed(10, QDate(2027, 2, 5)), 1, today).isEmpty());
    EXPECT_TRUE(dueDateLines(listed(3, QDate(2027, 2, 5)), 0, today).isEmpty());
    EXPECT_TRUE(dueDateLines(listed(1, today), 1, today).isEmpty());
    std::vector<ListedInstalment> withZero = listed(3, QDate(2027, 2, 5));
    // A row without value is skipped and leaves no gap in the numbering: the March row becomes
    // number 01.
    withZero[0].row.valor = Currency();
    EXPECT_EQ(dueDateLines(withZero, 1, today).front(), u"Vencimento 01 - 05/03/2027 - 10,00"_s);
}

// quote stores a document whose lines agree with its plan, input describes the closing of it, and
// receivable and column read back what was written.
class QuoteClosingTest : public QuoteFixture {
protected:
    // The rules alone, on documents of the test's own making.
    QuoteClosingTest() { leaveBooksUnchecked(); }
    // The form of payment 7 belongs to finance company 8, itself a row of the client table. SetUp
    // links the two through cli_codigo.
    static constexpr int Financed = 7, FinanceCompany = 8;

    void SetUp() override {
        QuoteFixture::SetUp();
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_limite, cli_libera) "
            "values (:cli, 'FINANCEIRA', 'N', 0, 0)"_s,
            {{u"cli"_s, FinanceCompany}});
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, cli_codigo) "
            "values (:fpg, 'FINANCIADO', 'S', :cli)"_s,
            {{u"fpg"_s, Financed}, {u"cli"_s, FinanceCompany}});
        // The counter of receivables starts at 0, so that after a closing it equals the number of
        // entries written. The carrier is there to be copied to the order.
        db->execute(
            u"update empresa set emp_modelonota = 1, emp_receber = 0, transportador = 'TRANSP' where emp_empresa = 1"_s);
    }
    // A quote of two units of Plain paid by `rows`, which come to its total.
    void quote(int number, int form, const std::vector<Instalment>& rows, Currency down = {}, Currency financed = {},
               const QString& tipo = u"O"_s, int client = Client) {
        storeDocument(number, 0, client, form, tipo);
        // The unit price is derived from the plan so that both agree: instalments of 100, 50 and
        // 50 add up to 200, so the two units cost 100 each. Without this the closing would refuse
        // the document.
        Currency planned;
        for (const Instalment& row : rows) planned += row.valor;
        addLine(number, Plain, 1, Currency(2), planned / Currency(2));
        // Stores the down payment and the amount left to instalments as the quote screens would.
        // The finance company is filled in only for the Financed form; for the others the empty
        // QVariant writes a null.
        db->execute(
            u"update orcamento set orc_vproprio = :vp, orc_vfinan = :vf, orc_financeira = :fin "
            "where orc_numero = :orca"_s,
            {{u"vp"_s, currencyValue(down)},
             {u"vf"_s, currencyValue(financed)},
             {u"fin"_s, form == Financed ? QVariant(FinanceCompany) : QVariant()},
             {u"orca"_s, number}});
        writeInstalments(*db, 1, number, rows);
    }
    QuoteClosingInput input(int number, int form) {
        QuoteClosingInput in;
        in.company = 1;
        in.number = number;
        in.formaPagamento = form;
        in.today = shopToday();
        // The first value of the shift is the cash register, which a test finds again in
        // orc_caixa.
        in.shift = {3, QDateTime(shopToday(), QTime()), 50, 1};
        return in;
    }
    // Returns one entry's columns in the order of the select: 0 debit, 1 credit, 2 payment date, 3
    // holder, 4 due date, 5 client, 6 finance company. Tests go by these positions, so a new
    // column belongs at the end. Without a matching entry the list is empty and must not be
    // indexed.
    QVariantList receivable(int number, int ordem) {
        const ResultSet found = db->query(
            u"select ctr_debito, ctr_credito, ctr_pgto, ctr_titular, ctr_vencto, cli_codigo, ctr_financeira "
            "from receber where orc_numero = :orca and ctr_ordem = :ordem"_s,
            {{u"orca"_s, number}, {u"ordem"_s, ordem}});
        return found.rows.value(0);
    }
    // The statement must name its parameter :orca.
    Currency column(const QString& sql, int number) { return toCurrency(db->value(sql, {{u"orca"_s, number}})); }
    const QDate today = shopToday();
};

TEST_F(QuoteClosingTest, CreditOrderWithDownPayment) {
    // Row 0 is the down payment of 100; the other two make up the 100 left to instalments.
    quote(30, OnAccount,
          {{0, today, Currency(100), OnAccount, u"PRAZO"_s},
           {1, today.addMonths(1), Currency(50), OnAccount, u"PRAZO"_s},
           {2, today.addMonths(2), Currency(50), OnAccount, u"PRAZO"_s}},
          Currency(100), Currency(100));
    db->execute(u"update cliente set cli_endereco = 'RUA A', cli_bairro = 'CENTRO' where cli_codigo = :cli"_s,
                {{u"cli"_s, Client}});
    db->execute(u"update itensorca set ite_comissao = 3 where orc_numero = 30"_s);
    // A discount of 1,00 on lines of 201,00.
    db->execute(u"update orcamento set orc_desconto = 1 where orc_numero = 30"_s);
    // The line total goes up by the same 1,00 as the discount, so that the order still leaves 200
    // to pay and the plan still fits.
    db->execute(u"update itensorca set ite_total = ite_total + 1 where orc_numero = 30"_s);
    const QuoteClosingResult closed = closeQuoteOrder(*dmvend->juxdados, input(30, OnAccount));
    // The client's address was set after the quote was stored, so finding it on the document shows
    // that the closing copies it.
    EXPECT_EQ(db->value(u"select orc_endereco from orcamento where orc_numero = 30"_s).toString(), u"RUA A"_s);
    EXPECT_EQ(column(u"select orc_comissao from orcamento where orc_numero = :orca"_s, 30), Currency(2));
    EXPECT_GT(closed.pedido, 0);
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, 30), closed.pedido);
    // The order number comes from the company's counter, which must end up at the number given
    // out.
    EXPECT_EQ(db->value(u"select emp_pedido from empresa where emp_empresa = 1"_s).toInt(), closed.pedido);
    EXPECT_EQ(db->value(u"select onf_transp from orcamento where orc_numero = 30"_s).toString(), u"TRANSP"_s);
    EXPECT_EQ(db->value(u"select onf_fretepor from orcamento where orc_numero = 30"_s).toString(), u"2"_s);
    EXPECT_EQ(db->value(u"select orc_caixa from orcamento where orc_numero = 30"_s).toInt(), 3);
    EXPECT_EQ(db->value(u"select emp_receber from empresa where emp_empresa = 1"_s).toInt(), 3);
    // The down payment is settled by the closing itself: credited in full and dated today. The
    // later instalments keep a zero credit and no payment date.
    const QVariantList entrada = receivable(30, 0);
    EXPECT_EQ(toCurrency(entrada[1]), Currency(100));
    EXPECT_EQ(entrada[2].toDateTime().date(), today);
    EXPECT_EQ(entrada[3].toString(), u"Entrada"_s);
    for (const int ordem : {1, 2}) {
        const QVariantList open = receivable(30, ordem);
        EXPECT_EQ(toCurrency(open[0]), Currency(50));
        EXPECT_EQ(toCurrency(open[1]), Currency());
        EXPECT_TRUE(open[2].isNull());
    }
    // The real entry numbers, as the prints read them back.
    ASSERT_EQ(closed.entries.size(), 3u);
    // A set drops repeated numbers, so its size of 3 at the end proves the entries distinct; each
    // must also lead back to document 30.
    QSet<int> numbers;
    for (const int lcto : closed.entries) {
        EXPECT_NE(lcto, 99999999);
        numbers.insert(lcto);
        EXPECT_EQ(
            db->value(u"select orc_numero from receber where emp_codigo = 1 and ctr_lcto = :l"_s, {{u"l"_s, lcto}})
                .toInt(),
            30);
    }
    EXPECT_EQ(numbers.size(), 3);
    // The fixture starts with 100 units and the quote sells 2.
    EXPECT_EQ(stock(Plain), Currency(98));
    EXPECT_EQ(closed.dueDateLines.size(), 3);
}

TEST_F(QuoteClosingTest, ClosingAgainReplacesOrKeepsTheReceivables) {
    quote(31, OnAccount,
          {{1, today.addMonths(1), Currency(20), OnAccount, u"PRAZO"_s},
           {2, today.addMonths(2), Currency(20), OnAccount, u"PRAZO"_s}});
    const QString receivables = u"select count(*) from receber where orc_numero = :orca"_s;
    const QString payments = u"select count(*) from orcapg where orc_numero = :orca"_s;
    closeQuoteOrder(*dmvend->juxdados, input(31, OnAccount));
    // The second closing must replace what the first wrote: two receivables and two payment lines,
    // not four.
    closeQuoteOrder(*dmvend->juxdados, input(31, OnAccount));
    EXPECT_EQ(count(receivables, 31), 2);
    EXPECT_EQ(count(payments, 31), 2);
    // "No": the order is written again, its receivables stay as they were.
    const int before = count(u"select max(ctr_lcto) from receber where orc_numero = :orca"_s, 31);
    QuoteClosingInput keep = input(31, OnAccount);
    // With this off no entry is created, so the result lists none. The highest entry number,
    // unchanged, shows that the old rows were not deleted and written again.
    keep.replaceReceivables = false;
    const QuoteClosingResult kept = closeQuoteOrder(*dmvend->juxdados, keep);
    EXPECT_TRUE(kept.entries.empty());
    EXPECT_EQ(count(u"select max(ctr_lcto) from receber where orc_numero = :orca"_s, 31), before);
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, 31), kept.pedido);
}

// The order is closed again with its down payment (settled by the closing
// itself) replaced; then the customer pays the first instalment in cash, in
// part, then whole: replacing the receivables is refused, also by a closing
// now in cash, and nothing of the closing is written.
TEST_F(QuoteClosingTest, ReceivablesWithMoneyReceivedAreNeverReplaced) {
    // Both kinds of closing must keep the rule, so the whole sequence runs once for each, on a
    // document of its own.
    for (const auto& [number, variant] : {std::pair{32, QuoteVariant::Reseller}, std::pair{34, QuoteVariant::Furniture}}) {
        SCOPED_TRACE(number);
        // Builds a fresh input for each attempt, changing only the form. The captures with
        // initialisers copy the number and the variant out of the structured binding.
        const auto closing = [&, number = number, variant = variant](int form) {
            QuoteClosingInput in = input(number, form);
            in.variant = variant;
            return in;
        };
        quote(number, OnAccount,
              {{0, today, Currency(100), OnAccount, u"PRAZO"_s},
               {1, today.addMonths(1), Currency(50), OnAccount, u"PRAZO"_s},
               {2, today.addMonths(2), Currency(50), OnAccount, u"PRAZO"_s}},
              Currency(100), Currency(100));
        const QuoteClosingResult closed = closeQuoteOrder(*dmvend->juxdados, closing(OnAccount));
        // The down payment its closing took is money received: no closing replaces it.
        EXPECT_THROW(closeQuoteOrder(*dmvend->juxdados, closing(OnAccount)), PaidReceivablesRefusal);
        // Taken after the first closing, which did move stock, so that only the refused ones are
        // measured.
        const Currency stockBefore = stock(Plain);
        for (const int paid : {20, 50}) {
            // The credit is overwritten, not added to: the instalment of 50 has 20 received in the
            // first round and all 50 in the second. With the down payment of 100 the credits add
            // up to 120 and then 150.
            db->execute(
                u"update receber set ctr_credito = :c, ctr_pgto = cast(shop_now() as date), fpg_codigo = :cash "
                "where orc_numero = :orca and ctr_ordem = 1"_s,
                {{u"c"_s, currencyValue(Currency(paid))}, {u"cash"_s, Cash}, {u"orca"_s, number}});
            for (const int form : {OnAccount, Cash}) {
                // Tells the rounds apart in a failure message: 20 paid and form 2 give 202.
                SCOPED_TRACE(paid * 10 + form);
                // The instalments planned again in the form of this closing.
                db->execute(u"update pagamento set fpg_codigo = :form where orc_numero = :orca"_s,
                            {{u"form"_s, form}, {u"orca"_s, number}});
                EXPECT_THROW(closeQuoteOrder(*dmvend->juxdados, closing(form)), PaidReceivablesRefusal);
                // All three entries, the money on them, the order number and the stock must be
                // those of the first closing.
                EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 3);
                EXPECT_EQ(column(u"select sum(ctr_credito) from receber where orc_numero = :orca"_s, number),
                          Currency(100 + paid));
                EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number),
                          closed.pedido);
                EXPECT_EQ(stock(Plain), stockBefore);
            }
        }
    }
}

TEST_F(QuoteClosingTest, CashConditionalAndFinancedForms) {
    // Cash: settled today, no balance left.
    quote(32, Cash, {{1, today.addDays(10), Currency(40), Cash, u"DINHEIRO"_s}});
    closeQuoteOrder(*dmvend->juxdados, input(32, Cash));
    const QVariantList cash = receivable(32, 1);
    EXPECT_EQ(toCurrency(cash[1]), Currency(40));
    EXPECT_EQ(cash[2].toDateTime().date(), today);
    // Conditional: payment lines and stock, no receivables.
    quote(33, Conditional, {{1, today, Currency(20), Conditional, u"CONDICIONAL"_s}});
    const QuoteClosingResult conditional = closeQuoteOrder(*dmvend->juxdados, input(33, Conditional));
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, 33), 0);
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, 33), 1);
    EXPECT_TRUE(conditional.stockMoved);
    // 100 less the 2 units of the cash order and the 2 of the conditional one: goods on approval
    // leave the stock although nothing is charged yet.
    EXPECT_EQ(stock(Plain), Currency(96));
    // Financed: the client's rows settled, the finance company's 300 open and due today.
    quote(34, Financed,
          {{1, today.addMonths(1), Currency(150), Financed, u"FINANCIADO"_s},
           {2, today.addMonths(2), Currency(150), Financed, u"FINANCIADO"_s}},
          {}, Currency(300));
    closeQuoteOrder(*dmvend->juxdados, input(34, Financed));
    for (const int ordem : {1, 2}) {
        const QVariantList row = receivable(34, ordem);
        // For the shop the client has paid: the entry is credited in full, and it keeps the
        // finance company's code beside the client's.
        EXPECT_EQ(toCurrency(row[1]), Currency(150));
        EXPECT_EQ(row[5].toInt(), Client);
        EXPECT_EQ(row[6].toInt(), FinanceCompany);
    }
    // The finance company's debt is a separate entry, found by its client code. It gathers both
    // instalments, twice 150, in a single 300.
    const ResultSet finance = db->query(
        u"select ctr_debito, ctr_credito, ctr_vencto, ctr_pgto from receber where orc_numero = 34 and cli_codigo = :c"_s,
        {{u"c"_s, FinanceCompany}});
    ASSERT_EQ(finance.rows.size(), 1);
    EXPECT_EQ(toCurrency(finance.rows[0][0]), Currency(300));
    EXPECT_EQ(toCurrency(finance.rows[0][1]), Currency());
    EXPECT_EQ(finance.rows[0][2].toDateTime().date(), today);
    EXPECT_TRUE(finance.rows[0][3].isNull());
}

TEST_F(QuoteClosingTest, FurnitureOrders) {
    // The rows carry form code 0, as furniture plans do, so the form found later on the payment
    // lines must come from the document.
    quote(35, OnAccount,
          {{0, today, Currency(10), 0, u"PRAZO"_s}, {1, today.addMonths(1), Currency(10), 0, u"PRAZO"_s}}, Currency(10),
          Currency(10));
    // The service order number is what keeps this closing from moving stock.
    db->execute(u"update orcamento set ord_numero = 9 where orc_numero = 35"_s);
    QuoteClosingInput furniture = input(35, OnAccount);
    furniture.variant = QuoteVariant::Furniture;
    const QuoteClosingResult closed = closeQuoteOrder(*dmvend->juxdados, furniture);
    // Its payment lines under the document's form for the cash closing, no
    // stock for a service order's document, the client's name on every entry.
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca and fpg_codigo = 2"_s, 35), 2);
    EXPECT_FALSE(closed.stockMoved);
    EXPECT_EQ(stock(Plain), Currency(100));
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and ctr_obsv = 'MARIA DA SILVA' "
                    "and ctr_titular is null"_s,
                    35),
              2);
    // Furniture orders do not take their number from this counter of the company, unlike the order
    // of the first closing test.
    EXPECT_NE(db->value(u"select emp_pedido from empresa where emp_empresa = 1"_s).toInt(), closed.pedido);
}

TEST_F(QuoteClosingTest, ADocumentWithoutInstalmentsTakesThePlanGiven) {
    storeDocument(36, 0, Client, OnAccount);
    addLine(36, Plain, 1, Currency(3));
    // An address that differs from the client's, to see that keepAddress stops the closing from
    // copying the client's over it.
    db->execute(u"update orcamento set orc_endereco = 'SO NESTE PEDIDO' where orc_numero = 36"_s);
    QuoteClosingInput in = input(36, OnAccount);
    in.keepAddress = true;
    // Used because the document has no instalments of its own. Its 30 must match the line, 3 units
    // at 10; the closing stores it as the document's plan and makes the receivable from it.
    in.planWhenNone = {{1, today.addMonths(1), Currency(30), OnAccount, u"PRAZO"_s}};
    closeQuoteOrder(*dmvend->juxdados, in);
    EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = :orca"_s, 36), 1);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, 36), 1);
    EXPECT_EQ(db->value(u"select orc_endereco from orcamento where orc_numero = 36"_s).toString(),
              u"SO NESTE PEDIDO"_s);
}

// An order whose lines, discount or freight changed after its plan is not
// closed on it, and nothing of the closing is written; the total it keeps is
// what it leaves to pay, to the cent. A plan with a form's interest stands
// while the amount it was made for is still the order's.
TEST_F(QuoteClosingTest, AnOrderIsClosedOnlyOnAPlanForWhatItLeavesToPay) {
    // The amount in the last argument, 20, is what the plan was made for, and the closing compares
    // it with what the order now leaves to pay.
    quote(38, OnAccount, {{1, today.addMonths(1), Currency(20), OnAccount, u"PRAZO"_s}}, {}, Currency(20));
    // Each round changes one value against the plan of 20: lines of 30, a discount that leaves 18,
    // a freight that makes 25. The last number of each tuple is the value to put back.
    for (const auto& [table, column, changed, was] :
         {std::tuple{"itensorca", "ite_total", 30, 20}, std::tuple{"orcamento", "orc_desconto", 2, 0},
          std::tuple{"orcamento", "onf_valorfrete", 5, 0}}) {
        SCOPED_TRACE(column);
        const QString set =
            u"update %1 set %2 = :v where orc_numero = 38"_s.arg(QLatin1String(table), QLatin1String(column));
        db->execute(set, {{u"v"_s, changed}});
        // Restores the value when the round ends, so that the next one differs from the plan in
        // its own column alone.
        const auto back = qScopeGuard([&, was = was] { db->execute(set, {{u"v"_s, was}}); });
        EXPECT_THROW(closeQuoteOrder(*db, input(38, OnAccount)), std::runtime_error);
        // Still 0, the mark of a quote: the refusal comes before anything is written or is undone
        // with it.
        EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, 38), 0);
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, 38), 0);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, 38), 0);
        EXPECT_EQ(stock(Plain), Currency(100));
    }
    // 4 % over two instalments of the form's condition.
    db->execute(u"insert into condicaopgto (con_codigo, cli_codigo, con_parcelas, con_juros) values (5, 0, 2, 2)"_s);
    // Ties the form to the condition above. The plan of two times 10,40 is then 20 plus 4 %, and
    // so differs from the 20 of the order without being wrong.
    db->execute(u"update formapg set con_codigo = 5 where fpg_codigo = :fpg"_s, {{u"fpg"_s, OnAccount}});
    quote(39, OnAccount,
          {{1, today.addMonths(1), cents(1040), OnAccount, u"PRAZO"_s},
           {2, today.addMonths(2), cents(1040), OnAccount, u"PRAZO"_s}},
          {}, Currency(20));
    // The 20,005 is rounded to the cent before it is compared, giving 20,01. A plan made for 21 is
    // therefore refused and one made for 20,01 accepted.
    db->execute(u"update itensorca set ite_total = 20.005 where orc_numero = 39"_s);  // a line of 4 decimals
    db->execute(u"update orcamento set orc_vfinan = 21 where orc_numero = 39"_s);
    EXPECT_THROW(closeQuoteOrder(*db, input(39, OnAccount)), std::runtime_error);
    db->execute(u"update orcamento set orc_vfinan = 20.01 where orc_numero = 39"_s);
    closeQuoteOrder(*db, input(39, OnAccount));
    EXPECT_EQ(column(u"select onf_total from orcamento where orc_numero = :orca"_s, 39), cents(2001));
    // The receivables follow the stored instalments, twice 10,40, and are not worked out again
    // from 20,01.
    EXPECT_EQ(column(u"select sum(ctr_debito) from receber where orc_numero = :orca"_s, 39), cents(2080));
}

TEST_F(QuoteClosingTest, AFailureInTheStockLeavesTheQuoteAsItWas) {
    quote(37, OnAccount, {{1, today.addMonths(1), Currency(20), OnAccount, u"PRAZO"_s}});
    // A payment line and a receivable are there before the closing, which would normally replace
    // them. Finding both again shows that deletions are undone too, not just insertions.
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor) values (1, 37, 1, 1, 5)"_s);
    addReceivable(37, 500, Currency(5), Currency());
    // The entry number is kept to tell the original receivable from one written again with the
    // same values.
    const int entry = count(u"select ctr_lcto from receber where orc_numero = :orca"_s, 37);
    db->execute(u"create exception e_falha_estoque 'falha injetada'"_s);
    // Makes any update of a product fail inside the database, so the closing breaks off at the
    // stock.
    db->execute(u"create trigger t_falha_estoque for produtos before update as begin exception e_falha_estoque; end"_s);
    EXPECT_ANY_THROW(closeQuoteOrder(*dmvend->juxdados, input(37, OnAccount)));
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, 37), 0);
    // Form 1 marks the payment line stored above; lines of this closing would carry the form on
    // account.
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca and fpg_codigo = 1"_s, 37), 1);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, 37), 1);
    EXPECT_EQ(count(u"select ctr_lcto from receber where orc_numero = :orca"_s, 37), entry);
    EXPECT_EQ(stock(Plain), Currency(100));
}

TEST_F(QuoteClosingTest, TwoTerminalsClosingAtOnceGetDistinctNumbers) {
    // Documents that move no stock, so each terminal works on its own connection only.
    constexpr int PerTerminal = 4;
    // Stores documents 40 to 47. One terminal takes the even numbers and the other the odd ones,
    // each with a client of its own, so the two compete for the numbering and not for the same
    // document or client.
    for (int k = 0; k < 2 * PerTerminal; ++k)
        quote(40 + k, OnAccount,
              {{1, today.addMonths(1), Currency(10), OnAccount, u"PRAZO"_s},
               {2, today.addMonths(2), Currency(10), OnAccount, u"PRAZO"_s}},
              {}, {}, u"A"_s, k % 2 == 0 ? Client : FinanceCompany);
    // Each thread needs its own connection, and with it its own transactions, to stand for a
    // separate terminal.
    const std::unique_ptr<FirebirdConnection> other = database.connect();
    std::vector<QuoteClosingResult> first, second;
    auto terminal = [&](Connection& connection, int offset, std::vector<QuoteClosingResult>& results) {
        // An exception that left the thread's function would end the whole test program, so it is
        // caught here and reported as a failure.
        try {
            for (int k = 0; k < PerTerminal; ++k)
                results.push_back(closeQuoteOrder(connection, input(40 + offset + 2 * k, OnAccount)));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    };
    // Each terminal fills its own list, so no lock is needed; the lists are read only after the
    // join.
    std::thread a([&] { terminal(*other, 0, first); });
    terminal(*db, 1, second);
    a.join();
    QSet<int> orders, entries;
    for (const auto* results : {&first, &second})
        for (const QuoteClosingResult& r : *results) {
            orders.insert(r.pedido);
            for (const int lcto : r.entries) entries.insert(lcto);
        }
    // Repeated numbers would shrink the sets. Eight closings must give 8 order numbers and, with
    // two instalments each, 16 entries.
    EXPECT_EQ(orders.size(), 2 * PerTerminal);
    EXPECT_EQ(entries.size(), 4 * PerTerminal);
    // Counts the stored rows as well, since the results could be distinct while the table is not.
    EXPECT_EQ(count(u"select count(distinct ctr_lcto) from receber where orc_numero >= 40"_s), 4 * PerTerminal);
}

}  // namespace
