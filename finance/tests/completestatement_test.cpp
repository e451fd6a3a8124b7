/*
 * Checks the complete statement, which details each client's entries with the products or service
 * order behind them, as report pages and as narrow receipt rolls. Data goes one way:
 * completeStatementEntries reads the entries for a filter, statementClients derives the client
 * list from them, and the printers take both. Between these steps a test may shorten that list
 * with dropSettledClients or clear a client's chosen flag. Entries and clients have to come from
 * the same filter to agree with each other.
 */
#include "finance/statements/completestatement.h"
#include "finance/statements/reportfilters.h"
#include "finance/statements/statementroll.h"
#include "finance/tests/receivablefixture.h"
#include "platform/textprint/textreport.h"
#include "platform/testing/golden.h"

using namespace Qt::StringLiterals;

namespace {

class CompleteStatement : public ReceivableDatabase {
protected:
    // addEntry returns the entry's number, which the updates use to add what it does not set
    // itself: the sale or service order and the entry date.
    void SetUp() override {
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_enviaconta) values (10, 'MARIA DA SILVA', 'S')"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_enviaconta) values (11, 'JOSE SOUZA', 'S')"_s);
        db->execute(u"insert into produtos (pro_codigo, descricao) values (5, 'CIMENTO CP II 50KG')"_s);
        db->execute(u"insert into produtos (pro_codigo, descricao) values (6, 'AREIA MEDIA')"_s);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
            "ite_unitario, ite_total) values (1, 70, 5, 1, 2, 35, 70)"_s);
        // The two products, 2 x 35 = 70 and 1.5 x 20 = 30, add up to the 100,00 of MARIA's sale.
        // The fractional quantity also exercises the printing of decimals.
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
            "ite_unitario, ite_total) values (1, 70, 6, 2, 1.5, 20, 30)"_s);
        db->execute(
            u"insert into ordemserv (emp_codigo, ord_numero, cli_codigo, ord_entregue) "
            "values (1, 12, 10, '2026-03-08')"_s);
        // MARIA: a sale with products, a service order's entry, a payment.
        const int sale = addEntry({2026, 3, 5}, "100,00");
        // Sale number 70 ties the entry to the products inserted above; without it the statement
        // would have no items to show for it.
        db->execute(
            u"update receber set orc_numero = 70, his_codigo = 70, ctr_data = '2026-03-05' "
            "where ctr_lcto = :l"_s,
            {{u"l"_s, sale}});
        const int service = addEntry({2026, 3, 8}, "80,00");
        // Order 71 has no rows in itensorca, so this entry's detail has to come from service order
        // 12.
        db->execute(
            u"update receber set ord_numero = 12, orc_numero = 71, ctr_data = '2026-03-08' "
            "where ctr_lcto = :l"_s,
            {{u"l"_s, service}});
        // A payment is an entry of its own with a zero debit, which is how a later test recognises
        // it.
        const int payment = addEntry({2026, 3, 20}, "0", "50,00", {2026, 3, 20});
        db->execute(u"update receber set ctr_data = '2026-03-20' where ctr_lcto = :l"_s, {{u"l"_s, payment}});
        // JOSE: owed 40,00 before March and paid it in March.
        addEntry({2026, 2, 10}, "40,00", "0", {}, 11);
        // JOSE's March entry alone comes to -40,00; only together with the 40,00 from February
        // does he end at zero.
        const int paid = addEntry({2026, 3, 15}, "0", "40,00", {2026, 3, 15}, 11);
        db->execute(u"update receber set ctr_data = '2026-03-15' where ctr_lcto = :l"_s, {{u"l"_s, paid}});
    }
    static CompleteFilter march() {
        CompleteFilter filter;
        filter.from = {2026, 3, 1};
        filter.to = {2026, 3, 31};
        return filter;
    }
    // Reads the entries again from the filter but takes the clients from the caller, so a
    // shortened list decides who is printed. The fixed company data and time keep the golden text
    // stable.
    QString print(const CompleteFilter& filter, QList<StatementClient> clients, const CompleteLayout& layout = {}) {
        TextReport report = receivablesReport();
        int page = 0;
        printCompleteStatement(report, *db, completeStatementEntries(*db, filter), clients, filter, layout,
                               {u"LOJA MODELO"_s, u"RUA A, 10"_s, u"CENTRO"_s, u"1133334444"_s, u"loja@exemplo.com"_s,
                                QDateTime({2026, 4, 1}, {9, 30})},
                               page);
        return report.previewPages().join(u"\f"_s);
    }
};

TEST_F(CompleteStatement, ProductsOfTheSaleAndTheServiceOrder) {
    const QList<CompleteEntry> entries = completeStatementEntries(*db, march());
    const QList<StatementClient> clients = statementClients(entries);
    // JOSE is still included here, since nothing has dropped the settled clients yet.
    ASSERT_EQ(clients.size(), 2);
    const QString text = print(march(), clients);
    EXPECT_TRUE(text.contains(u"CIMENTO CP II 50KG"_s));
    // Printed in plain letters, as the report is set up.
    EXPECT_TRUE(text.contains(u"Ordem de servico 00012"_s));
    EXPECT_EQ(goldenMismatch(u"completestatement.txt"_s, text.toUtf8()), QString());
}

TEST_F(CompleteStatement, IgnoringZeroBalancesDropsAClientWhoseEntriesCancelHisDebt) {
    const CompleteFilter filter = march();
    const QList<CompleteEntry> entries = completeStatementEntries(*db, filter);
    QList<StatementClient> clients = statementClients(entries);
    // Changes the list in place. MARIA stays with 100 + 80 - 50 = 130,00 from March, while JOSE's
    // 40,00 debt and 40,00 payment cancel out.
    dropSettledClients(*db, clients, entries, filter);
    ASSERT_EQ(clients.size(), 1);
    EXPECT_EQ(clients.front().code, 10);
    // A copy, so that the print below still uses the original order.
    CompleteFilter byDue = filter;
    byDue.order = StatementOrder::Due;
    // By due date a payment shows its payment date as its sale date.
    for (const CompleteEntry& entry : completeStatementEntries(*db, byDue))
        if (entry.debit.isZero()) EXPECT_EQ(entry.entryDate, entry.paid);
    // This layout leaves the products out, so CIMENTO must be missing although MARIA's sale has
    // items. JOSE is missing because he was dropped from the list, not from the entries.
    const QString text = print(filter, clients, {false, true, false});
    EXPECT_FALSE(text.contains(u"CIMENTO"_s));
    EXPECT_FALSE(text.contains(u"JOSE SOUZA"_s));
}

TEST_F(CompleteStatement, TheRollsOf40And43Columns) {
    const CompleteFilter filter = march();
    const QList<CompleteEntry> entries = completeStatementEntries(*db, filter);
    QList<StatementClient> clients = statementClients(entries);
    // Clearing the flag keeps him in the list, unlike dropSettledClients. Index 0 relies on the
    // clients coming by name, JOSE before MARIA.
    clients[0].chosen = false;  // JOSE
    // Deliberately too wide: the telephones take 50 characters, more than either roll holds, and
    // the name has spaces at both ends.
    const RollCompany company{u"  MATERIAIS DE CONSTRUCAO MODELO LTDA - LOJA DO CENTRO  "_s,
                              u"(11) 3333-4444 / (11) 95555-6666 / (11) 97777-8888"_s};
    const QStringList narrow = statementRoll(*db, entries, clients, filter, company, false);
    // 40 columns is the limit of the plain roll; a longer line would not fit the paper's width.
    for (const QString& line : narrow) EXPECT_LE(line.size(), 40) << line.toStdString();
    EXPECT_TRUE(narrow[1].isEmpty());  // the telephone does not fit
    EXPECT_EQ(goldenMismatch(u"statementroll40.txt"_s, narrow.join(u'\n').toUtf8()), QString());
    const QStringList condensed = statementRoll(*db, entries, clients, filter, company, true);
    // The condensed roll opens with control character 15 and closes with 18, each on a line of its
    // own, and its lines may reach 43 columns.
    EXPECT_EQ(condensed.front(), QString(QChar(15)));
    EXPECT_EQ(condensed.back(), QString(QChar(18)));
    for (const QString& line : condensed) EXPECT_LE(line.size(), 43) << line.toStdString();
    EXPECT_EQ(goldenMismatch(u"statementroll43.txt"_s, condensed.join(u'\n').toUtf8()), QString());
}

}  // namespace
