// Each invariant of the books check shown failing on a fault of an earlier
// round put back: the rows as that fault left them, and the check naming the
// row. A day of rows as the program writes them breaks none.

#include "app/testing/books/books.h"
#include "app/testing/testdatabase.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

class BooksFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // Form 1 is the day-one money.
        run("insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel, empresa) values "
            "(2, 'CREDIARIO', 'N', 'N', 1)");
        run("insert into cliente (cli_codigo, cli_nome) values (20, 'ANA')");
        openShift(today, 1);
        // A cash sale of 30: its payment line and the entry it settled.
        sale(100, 1, 30, 1);
        run("insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_credito, ctr_data, "
            "ctr_vencto, ctr_pgto, cax_codigo, cax_turno, cax_data, fpg_codigo, ctr_ordem) values (1, 99999999, 100, "
            "20, 30, 30, :d, :d, :d, 7, 1, :d, 1, 1)",
            {{u"d"_s, today}});
        // A sale on account of 50: one open instalment.
        sale(101, 2, 50, 1);
        run("insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_data, ctr_vencto, "
            "cax_codigo, cax_turno, cax_data, fpg_codigo, ctr_ordem, ctr_titular) values (1, 99999999, 101, 20, 50, "
            ":d, :v, 7, 1, :d, 2, 1, '1')",
            {{u"d"_s, today}, {u"v"_s, today.addDays(30)}});
        balance();
    }

    void run(const char* sql, const Params& params = {}) { db->execute(QString::fromUtf8(sql), params); }
    void openShift(const QDate& date, int shift) {
        run("insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo, cax_inicial) "
            "values (:d, 1, :s, 7, 1, 10)",
            {{u"d"_s, date}, {u"s"_s, shift}});
    }
    // A sale closed in `shift` of today: one item, one payment line.
    void sale(int number, int form, int total, int shift) {
        const Params p{{u"n"_s, number}, {u"f"_s, form}, {u"t"_s, total}, {u"d"_s, today}, {u"s"_s, shift}};
        run("insert into orcamento (emp_codigo, orc_numero, orc_data, orc_pedido, orc_tipo, orc_caixa, cax_codigo, "
            "cax_data, cax_terminal, cax_turno, orc_formapg, onf_total, cli_codigo) "
            "values (1, :n, :d, :n, 'O', 7, 7, :d, 1, :s, :f, :t, 20)",
            p);
        run("insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, ite_quantidade, ite_unitario, ite_total) "
            "values (1, :n, 1, 1, 1, :t, :t)",
            p);
        run("insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
            "values (1, :n, :f, 1, :t, :t)",
            p);
    }
    void balance() { db->executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, 20}}); }
    // What the check finds of `invariant`, a line each.
    std::string found(Invariant invariant) {
        QStringList rows;
        for (const BooksFinding& finding : books.check())
            if (finding.invariant == invariant) rows << finding.row;
        return rows.join(u'\n').toStdString();
    }
    std::string everything() {
        QStringList rows;
        for (const BooksFinding& finding : books.check())
            rows << invariantName(finding.invariant) + u": "_s + finding.row;
        return rows.join(u'\n').toStdString();
    }
    std::string entry(int document) {
        return db->value(u"select ctr_lcto from receber where orc_numero = :n"_s, {{u"n"_s, document}})
            .toString()
            .toStdString();
    }

    const QDate today = shopToday();
    TestDatabase database;
    std::unique_ptr<FirebirdConnection> db = database.connect();
    Books books{*db};
};

TEST_F(BooksFaults, RowsAsTheProgramWritesThemBreakNothing) { EXPECT_EQ(everything(), ""); }

// An instalment paid from two terminals at once, each recording the payment.
TEST_F(BooksFaults, AWriteOffRecordedTwice) {
    run("update receber set ctr_credito = 100, ctr_pgto = :d, fpg_codigo = 1 where orc_numero = 101",
        {{u"d"_s, today}});
    EXPECT_EQ(found(Invariant::PaidAboveDebit), "receivable 1/" + entry(101) + " owes 50.00 and was paid 100.00");
    // The balance row as the first terminal left it.
    EXPECT_EQ(found(Invariant::CustomerBalance), "customer 20: balance row 50.00, receivables -50.00");
}

// A tab part paid in cash, recalled and closed again in a later shift: the
// closing wrote its payment lines anew, taking the cash out of the shift that
// received it.
TEST_F(BooksFaults, ATabsCashErasedOnReclose) {
    openShift(today, 2);
    EXPECT_EQ(everything(), "");
    run("update orcapg set opg_caixa = 7, opg_turno = 2, opg_data = :d where orc_numero = 100", {{u"d"_s, today}});
    EXPECT_EQ(found(Invariant::ClosedShiftChanged),
              "shift 1 of cashier 7 on " + today.toString(u"dd/MM/yyyy"_s).toStdString() +
                  " was closed with sales 80,00, receipts 0,00, payments 0,00, cash 40,00 (CREDIARIO 50,00, "
                  "DINHEIRO 30,00), and now closes with sales 50,00, receipts 0,00, payments 0,00, cash 10,00 "
                  "(CREDIARIO 50,00)");
}

// A recalled order closed again losing the day of the shift that took its
// money: the closing counts it by the sale's own day, its money rows name no
// shift's day.
TEST_F(BooksFaults, ASaleThatLostTheDayOfItsShift) {
    run("update orcamento set cax_data = null where orc_numero = 100");
    EXPECT_EQ(found(Invariant::ShiftClosing),
              "shift 1 of cashier 7 on " + today.toString(u"dd/MM/yyyy"_s).toStdString() +
                  ": the closing counts sales 80,00 and cash 40,00; its money rows sales 50,00 and cash 10,00 "
                  "(opening 10,00, movements 0,00, supplier payments 0,00, sales in the drawer 0,00, receipts 0,00)");
}

// Cash taken on a screen that opened no shift.
TEST_F(BooksFaults, CashTakenWithNoShift) {
    run("update receber set ctr_credito = 50, ctr_pgto = :d, fpg_codigo = 1, cax_codigo = null, cax_turno = null "
        "where orc_numero = 101",
        {{u"d"_s, today}});
    balance();
    EXPECT_EQ(found(Invariant::MoneyWithoutShift), "receivable 1/" + entry(101) + " was paid 50.00 on " +
                                                       today.toString(Qt::ISODate).toStdString() + " in no shift");
}

// An instalment and a receivable of 0,00.
TEST_F(BooksFaults, ZeroInstalments) {
    run("insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor) values (1, 100, 2, 0)");
    run("update receber set ctr_debito = 0 where orc_numero = 101");
    balance();
    EXPECT_EQ(found(Invariant::ZeroAmount), "receivable 1/" + entry(101) +
                                                " of customer 20 (document 101) owes and pays 0,00\n"
                                                "instalment 2 of document 1/100 is 0,00");
}

// A sale cancelled with its instalment left open.
TEST_F(BooksFaults, AnOpenReceivableOfACancelledSale) {
    run("update orcamento set orc_datacancel = :d where orc_numero = 101", {{u"d"_s, today}});
    EXPECT_EQ(found(Invariant::ReceivableOfGoneDocument),
              "receivable 1/" + entry(101) + " is open for document 101, cancelled");
}

// A give-up that left the header of a sale, and a discount lost from the total.
TEST_F(BooksFaults, AHeaderLeftByAGiveUpAndATotalWithoutItsDiscount) {
    run("insert into orcamento (emp_codigo, orc_numero, orc_pedido) values (1, 102, 0)");
    EXPECT_EQ(found(Invariant::OrphanRows), "document 1/102 (order 0, note 0, kind -, model -) has no item");
    run("update orcamento set orc_desconto = 5 where orc_numero = 100");
    EXPECT_EQ(found(Invariant::SaleTotal), "sale 1/100 totals 30.0000, its items less discount plus freight 25.0000");
    run("update orcapg set opg_real = 25 where orc_numero = 100");
    EXPECT_EQ(found(Invariant::SalePayments), "sale 1/100 totals 30.0000, its payment lines 25.0000");
}

// A sale planned on account and paid in cash after the form was changed: its
// plan charges the customer again. A discount given after the plan: the
// document says 25,00, the instalments 30,00.
TEST_F(BooksFaults, APlanLeftBehindByTheFormOrTheDiscount) {
    run("insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo, pag_vencimento) "
        "values (1, 100, 1, 30, 1, :d)",
        {{u"d"_s, today}});
    run("insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo, pag_vencimento) "
        "values (1, 101, 1, 50, 2, :d)",
        {{u"d"_s, today.addDays(30)}});
    EXPECT_EQ(everything(), "");
    run("update orcapg set fpg_codigo = 1 where orc_numero = 101");
    EXPECT_EQ(found(Invariant::InstalmentsByForm),
              "sale 1/101 in payment form 1 has 0.0000 in instalments, 50.0000 in payment lines\n"
              "sale 1/101 in payment form 2 has 50.0000 in instalments, 0.0000 in payment lines");
    run("update orcamento set orc_desconto = 5, onf_total = 25 where orc_numero = 100");
    EXPECT_EQ(found(Invariant::PlanDiscount), "sale 1/100 stores a discount of 5.0000; its instalments come to "
                                              "30.0000, its items less that discount 25.0000");
}

// A number given to two notes, and one the authority voided.
TEST_F(BooksFaults, ANoteNumberUsedTwiceAndOneVoided) {
    run("update orcamento set onf_nota = 7, onf_serie = '1', onf_modelo = 55 where orc_numero in (100, 101)");
    EXPECT_EQ(found(Invariant::NoteNumbers), "company 1, model 55, series 1 number 7 numbers documents 100,101");
    run("update orcamento set onf_nota = 8 where orc_numero = 101");
    run("insert into inutilizacao (emp_codigo, inu_modelo, inu_serie, inu_inicial, inu_final) values (1, 55, '1', 8, 9)");
    EXPECT_EQ(found(Invariant::NoteNumbers), "document 1/101 holds number 8, voided in 8-9");
}

// A counter sale brought into a note by Shift+F9 and, while that note stood,
// recalled by "Procurar" into a note of its own.
TEST_F(BooksFaults, ASecondAuthorisedNoteForOneSale) {
    run("insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_tipo, onf_nota, onf_serie, onf_modelo, "
        "onf_total) values (1, 200, 0, 'A', 1, '1', 55, 30)");
    run("insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, ite_quantidade, ite_unitario, ite_total) "
        "values (1, 200, 1, 1, 1, 30, 30)");
    run("insert into nfe (emp_codigo, orc_numero, nfe_status, nfe_protocolo) values (1, 200, 'E', '135240000000001')");
    run("insert into notacupom (emp_codigo, orc_numero, not_empresa, not_orcamento) values (1, 100, 1, 200)");
    EXPECT_EQ(everything(), "");
    run("update orcamento set onf_nota = 2, onf_serie = '1', onf_modelo = 55 where orc_numero = 100");
    run("insert into nfe (emp_codigo, orc_numero, nfe_status, nfe_protocolo) values (1, 100, 'E', '135240000000002')");
    const std::string notes = found(Invariant::NotesPerSale);
    EXPECT_TRUE(notes.starts_with("sale 1/100 is invoiced by the authorised notes of documents ")) << notes;
    EXPECT_TRUE(notes.find("100 (number 2)") != std::string::npos && notes.find("200 (number 1)") != std::string::npos)
        << notes;
}

// A boleto left live at the bank for a debt paid at the shop, and one
// replaced after it went out that nobody asked off.
TEST_F(BooksFaults, BoletosLiveForADebtNoLongerHeld) {
    const Params p{{u"lcto"_s, QString::fromStdString(entry(101))}, {u"d"_s, today}};
    run("insert into boleto (bol_boleto, id_boleto, emp_codigo, ctr_lcto, bol_valor, bol_status, bol_banco, "
        "bol_envio, bol_arquivo) values (1, 1, 1, :lcto, 50, 'E', '001', :d, 'CB010101.REM')",
        p);
    run("update receber set ctr_idboleto = 1 where ctr_lcto = :lcto", p);
    EXPECT_EQ(everything(), "");
    run("insert into boleto (bol_boleto, id_boleto, emp_codigo, ctr_lcto, bol_valor, bol_status, bol_banco) "
        "values (2, 2, 1, :lcto, 50, 'E', '001')",
        p);
    EXPECT_EQ(found(Invariant::LiveBoletos), "receivable 1/" + entry(101) +
                                                 " has live boletos 1,2\n"
                                                 "boleto 2 of receivable 1/" +
                                                 entry(101) + " (no file) is live for no open debt");
    run("delete from boleto where id_boleto = 2");
    // Paid here past the trigger that cancels its boleto.
    db->executeDirect(u"alter trigger TRIG_RECEBER_BOLETO inactive"_s);
    run("update receber set ctr_credito = 50, ctr_pgto = :d, fpg_codigo = 1 where ctr_lcto = :lcto", p);
    balance();
    EXPECT_EQ(found(Invariant::LiveBoletos),
              "boleto 1 of receivable 1/" + entry(101) + " (CB010101.REM) is live for no open debt");
    // Replaced past the trigger that makes its write-off due.
    run("update boleto set bol_status = 'S' where id_boleto = 1");
    run("update boleto set bol_baixa = null where id_boleto = 1");
    EXPECT_EQ(found(Invariant::BoletoWriteOff),
              "boleto 1 (status S) went to the bank in CB010101.REM and is not asked off");
    run("insert into boleto (bol_boleto, id_boleto, emp_codigo, ctr_lcto, bol_valor, bol_status, bol_banco, "
        "bol_envio, bol_arquivo) values (3, 3, 1, 0, 50, 'E', '237', :d, 'CB010101.REM')",
        p);
    EXPECT_EQ(found(Invariant::BoletoFiles), "remittance file CB010101.REM holds boletos of banks 001,237");
    run("insert into boleto (bol_boleto, id_boleto, emp_codigo, ctr_lcto, bol_valor, bol_status, bol_banco, "
        "bol_carteira) values (3, 4, 1, 0, 50, 'E', '237', null)",
        p);
    EXPECT_EQ(found(Invariant::BoletoNumbers), "company 1, account 237: nosso número 3 on boletos 3,4");
}

// A purchase order received in part, then received whole again, and a
// receipt marked whole whose payables fall short.
TEST_F(BooksFaults, APartialOrderReceivedWholeAgain) {
    run("insert into pedcompra (emp_codigo, pco_numero, for_codigo) values (1, 9, 8)");
    run("insert into itpedcompra (emp_codigo, pco_numero, pro_codigo, ipc_quantidade, ipc_atendido) "
        "values (1, 9, 1, 10, 16)");
    EXPECT_EQ(found(Invariant::OrderReceived), "purchase order 1/9 received 16.000 of 10.000 of product 1");
    run("insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_formapg, com_totnf) "
        "values (1, 8, '123', '1', 2, 100)");
    run("insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_quantidade, ico_item) "
        "values (1, 8, '123', '1', 1, 10, 1)");
    run("insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_nota, ctp_serie, ctp_debito) "
        "values (1, 1, 8, '123', '1', 60)");
    EXPECT_EQ(found(Invariant::ReceiptPayables),
              "receipt of note 123/1 of supplier 8 is whole, totals 100.00, its "
              "payables 60.0000");
}

// A receipt entered into stock twice (received in part, then whole again):
// the stock holds it twice, its line once.
TEST_F(BooksFaults, AReceiptEnteredIntoStockTwice) {
    const Params d{{u"d"_s, QDateTime(today, QTime(9, 0))}};
    run("insert into produtos (pro_codigo, descricao, qtdatual) values (5, 'ARROZ', 10)");
    run("insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data) values (1, 8, '77', '1', :d)", d);
    run("insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, ico_quantidade, "
        "ico_applied, ico_dtaplicado) values (1, 8, '77', '1', 5, 1, 4, 4, :d)",
        d);
    run("update produtos set qtdatual = qtdatual + 4 where pro_codigo = 5");
    EXPECT_EQ(everything(), "");
    run("update produtos set qtdatual = qtdatual + 4 where pro_codigo = 5");
    EXPECT_EQ(found(Invariant::Stock), "product 5 holds 4.000 in stock beyond what its movements give");
}

}  // namespace
