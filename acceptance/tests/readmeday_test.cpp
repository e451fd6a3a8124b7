// The README's "A shop's first day" followed as written, on a new database:
// each step does what the README tells a newcomer, with the words it uses,
// and nothing it does not tell. The invoice (step 5) needs the tax
// authority: the shop's day sends one to the loopback authority.

#include "acceptance/tests/operator.h"
#include "acceptance/tests/shopday.h"

#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/tfrmconfbol.h"
#include "boleto/screens/tfrmselbol.h"
#include "finance/frmcaixa.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "finance/frmpagfor.h"
#include "finance/frmpgfor.h"
#include "finance/frmrelcaixa.h"
#include "masterdata/frmempresas.h"
#include "masterdata/frmfornec.h"
#include "platform/clock/shopclock.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"
#include "purchasing/frmcompra3.h"
#include "sales/counter/frmbalcao0.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Plays seven steps on one database, each feeding later ones: the customer registered first takes
// the sale, one instalment of it is received, the other becomes the boleto, and the cash opened
// early is reported on at its closing. Screens are worked by lambdas that run while they are open,
// and dialogs are answered from scripts set up before the action that raises them. Results are
// then read back by SQL. The steps cannot be reordered or run alone, because they type codes that
// earlier steps produced.
TEST_F(ShopDay, TheReadmesFirstDayAsWritten) {
    // Read once, so the due dates typed and the rows looked up later are offsets from the same
    // day. Rows are found by their text, hence one format throughout.
    const QDate today = shopToday();
    const QString date = today.toString(u"dd/MM/yyyy"_s);

    step("1. the registers: company, group, salesperson, product, customer", [&] {
        // The lambda runs inside registerCompany, after the common fields and before the save, so
        // these three choices are stored with the same record.
        registerCompany(u"MERCEARIA DO LEITOR"_s, [](Tfrmempresas& f) {
            op::fill(f.edtmodelonota, u"55"_s);
            EXPECT_TRUE(op::choose(f.rgnfe, u"Sim"_s));
            EXPECT_TRUE(op::choose(f.rgtipopedido, u"A4"_s));
        });
        // Typed as "2" in registerCompany; money() formats it with two decimals, which gives
        // "2,00".
        EXPECT_EQ(money(u"select emp_multa from empresa where emp_empresa = 1"_s), u"2,00"_s);
        EXPECT_EQ(value(u"select emp_carencia from empresa where emp_empresa = 1"_s).toInt(), 3);
        EXPECT_EQ(value(u"select emp_nfe from empresa where emp_empresa = 1"_s).toString(), u"S"_s);

        registerGroup(u"MERCEARIA"_s);
        registerSalesperson(u"BIA CAIXA"_s);
        registerProduct(u"ARROZ 5KG"_s, u"MERCEARIA"_s, u"25,00"_s, u"40"_s);
        // Shows that the group picked by its name was stored by its code, the first group of a new
        // database being 1.
        EXPECT_EQ(count(u"select count(*) from produtos where gru_codigo = 1"_s), 1);
        registerCustomer(u"CARLA MENDES"_s, u"RUA DOIS"_s, u"20"_s, u"14401000"_s);
        // Later steps rely on this code: the sale types "2" as the customer, and the checks on
        // receber filter by it.
        EXPECT_EQ(value(u"select cli_codigo from cliente where cli_nome = 'CARLA MENDES'"_s).toInt(), 2);
    });

    step("2. the cash opened", [&] {
        openCash(u"BIA CAIXA"_s, u"50,00"_s);
        EXPECT_EQ(count(u"select count(*) from caixa where cax_data = cast(shop_now() as date)"_s), 1);
    });

    step("3. a sale on account in two instalments, the second moved", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            op::scan(f.editbar, u"1"_s);
            op::scan(f.dbeqtd, u"2"_s);
            // Focus back in the code box is the sign that the item was posted. The limit of four
            // keeps a screen that never returns there from looping forever; the assertion then
            // reports it.
            for (int field = 0; field < 4 && QApplication::focusWidget() != f.editbar; ++field) op::enter();
            ASSERT_EQ(QApplication::focusWidget(), f.editbar) << "Enter through the item's fields did not post it";
            op::key(Qt::Key_F11, f.editbar);  // "F11 - Concluir Venda": the payment at "Cliente"
            ASSERT_EQ(QApplication::focusWidget(), f.Edit9);
            op::fill(f.Edit9, u"2"_s);  // "Cliente"
            op::fill(f.edit3, u"2"_s);  // "Forma Pagto": CREDIARIO
            // These two go to whatever has the focus, so they must directly follow the Tab with
            // which fill leaves the payment form.
            op::enter();  // past the discount: "%"
            op::enter();  // and "R$"
            ASSERT_TRUE(f.Panel2->isVisible()) << "no \"Parcelas de Pagamento\"";
            op::fill(f.Edit6, u"2"_s);
            op::fill(f.Edit7, u"0"_s);
            op::fill(f.JvDateEdit2, today.addDays(30).toString(u"dd/MM/yyyy"_s));  // on to the list
            ASSERT_EQ(f.DBGrid1->model()->rowCount(), 2);
            // "Alterar" moves the second instalment five days on; "Gravar" keeps it.
            op::key(Qt::Key_Down, f.DBGrid1);
            op::click(f.btnalterar);
            op::fill(f.DBEVENCIMENTO, today.addDays(65).toString(u"dd/MM/yyyy"_s));
            {
                // The braces end this script once the change is kept, before the one for the
                // printing question is set up.
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.BTNINCLUIR);
            }
            op::key(Qt::Key_Return, f.DBGrid1);
            ASSERT_EQ(QApplication::focusWidget(), f.recebido) << "Return in the list did not go to \"Recebido\"";
            // The product costs 25,00 and two were typed, so 2 x 25,00 = 50,00.
            EXPECT_EQ(f.recebido->text(), u"50,00"_s);
            // Must exist before the Return below, because the question comes up while that key is
            // being handled.
            ScriptedDialogs answers{Answer::No};
            op::key(Qt::Key_Return, f.recebido);
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            op::key(Qt::Key_Escape, f.editbar);
        });
        // Sorted by due date, so row 1 is the moved instalment: day 65 against day 30 for row 0.
        const ResultSet due = query(u"select ctr_vencto from receber where cli_codigo = 2 order by ctr_vencto"_s);
        ASSERT_EQ(due.rows.size(), 2);
        EXPECT_EQ(due.rows[1][0].toDate(), today.addDays(65));
    });

    step("4. the first instalment received with F8", [&] {
        fromMenu<Tfrmpgto>("Recebimentos1", [&](Tfrmpgto& f) {
            // Queued before the name is scanned, since the Enter that ends the scan opens the
            // account and returns only after it closes.
            thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                ASSERT_TRUE(op::clickRow(account.dbchq, today.addDays(30).toString(u"dd/MM/yyyy"_s)));
                // Answers are used in the order asked, the receipt being the fourth question,
                // index 3. value(3) gives an empty text instead of reading out of range if fewer
                // dialogs came.
                ScriptedDialogs answers{u"01 - DINHEIRO"_s, date, u"BIA"_s, Answer::No};
                op::key(Qt::Key_F8, account.dbchq);
                EXPECT_EQ(answers.texts().value(3), u"Deseja emitir o recibo de pagamento?"_s);
                account.close();
            });
            op::scan(f.Edit1, u"CARLA"_s);  // "Pesquisar", and Enter
            f.close();
        });
        // One paid row of the two; the other must stay open to be the boleto of step 6.
        EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 2 and ctr_pgto is not null"_s), 1);
    });

    step("6. a boleto for the open instalment, in the bank's file", [&] {
        fromMenu<Tfrmconfbol>("ConfiguracaodosBoletos1", [&](Tfrmconfbol& f) {
            op::click(f.btnincluir);
            EXPECT_TRUE(op::pick(f.dblempresa, u"MERCEARIA"_s));
            EXPECT_TRUE(op::pick(f.DBComboBox1, u"756"_s));
            const QList<DBEdit*> edits{f.DBEdit1, f.DBEdit2, f.DBEdit3, f.DBEdit4, f.DBEdit5,
                                       f.DBEdit6, f.DBEdit7, f.DBEdit8, f.DBEdit9};
            // Paired with edits by position, so box 2 types "3040" into DBEdit3. The loop runs to
            // the size of edits: a box added there needs its text here, at the same place.
            const QStringList typed{u"1"_s, u"12345"_s,  u"3040"_s, u"1"_s, u"12345"_s,
                                    u"6"_s, u"998877"_s, u"1"_s,    u"1"_s};
            for (int box = 0; box < edits.size(); ++box) op::fill(edits[box], typed[box]);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            f.close();
        });
        fromMenu<Tfrmselbol>("EmissaodeBoletoBancario1", [&](Tfrmselbol& f) {
            EXPECT_TRUE(op::pick(f.combo2, u"MERCEARIA"_s));
            EXPECT_TRUE(op::pick(f.DBLookupComboBox1, u"756"_s));
            op::fill(f.maskdatain, date);
            // The range must reach past the moved instalment: day 65 lies within 90 days.
            op::fill(f.maskdatafin, today.addDays(90).toString(u"dd/MM/yyyy"_s));
            op::click(f.BitBtn1);  // "Selecionar Todos"
            op::click(f.CheckBox5);  // "Arquivo de Remessa"
            ScriptedDialogs answers{Answer::Yes, Answer::Ok};
            op::click(f.btnimprimir);
            EXPECT_EQ(answers.texts().value(0), u"Deseja emitir os boletos?"_s);
            op::click(f.btnsair);
        });
        // A single boleto is expected, as the instalment received in step 4 is no longer open.
        EXPECT_EQ(count(u"select count(*) from boleto where bol_arquivo is not null"_s), 1);
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"remessa01/"_s + remittanceFileName(today, 1))));
    });

    step("7. the cash closed", [&] {
        // Declared outside the screens because the preview that fills it is gone by the time the
        // text is checked.
        QString closing;
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            thenModal<Tfrmrelcaixa>([&](Tfrmrelcaixa& r) {
                op::scan(r.edtdata, date);  // typed, and Enter
                EXPECT_TRUE(op::clickRow(r.DBGrid1, u"BIA CAIXA"_s));
                // Each level is queued from within the one that opens it, just before the click.
                // Closing the preview lets that click return, and only then can the report form be
                // closed.
                thenModal<ReportPreview>([&](ReportPreview& preview) {
                    for (const Page& page : preview.model().pages) closing += page.texts().join(u'\n');
                    op::click(op::button(&preview, u"Fechar"_s));
                });
                op::click(r.btnimprimir);
                r.close();
            });
            op::click(f.btnrelatorio);
            f.close();
        });
        EXPECT_TRUE(closing.contains(u"Total do Caixa"_s)) << closing.toStdString();
    });

    step("8. goods received on account, their payable seen again in Pagamentos", [&] {
        // Typed as the invoice's due date and later used to find its row in the supplier's
        // account.
        const QString due = today.addDays(28).toString(u"dd/MM/yyyy"_s);
        fromMenu<TFrmFornec>("Fornecedores1", [&](TFrmFornec& f) {
            op::click(f.btnincluir);
            EXPECT_EQ(f.btnincluir->text(), u"&Gravar"_s);  // as the README says, while it is typed
            op::fill(f.edtnome, u"ATACADO CENTRAL LTDA"_s);
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtcnpj, u"33000167000101"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);  // "Gravar"
            op::click(f.btnsair);
        });
        fromMenu<TFrmcompra3>("EntradadeMercadorias1", [&](TFrmcompra3& f) {
            op::click(f.btngravar);  // "Nova Nota"
            EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));
            op::fill(f.dbedit14, u"1"_s);
            op::fill(f.dbenota, u"900"_s);
            op::fill(f.dbedit5, u"1"_s);
            EXPECT_TRUE(op::pick(f.dblfin, u"CREDIARIO"_s));
            op::fill(f.DBDateEdit3, due);  // "Vencimento"
            // Both amounts match the item typed below, 2 x 25,00 = 50,00, which is also the
            // payable expected afterwards.
            op::fill(f.DBEdit28, u"50,00"_s);
            op::fill(f.DBEdit29, u"50,00"_s);
            op::fill(f.EditBar, u"1"_s);
            op::fill(f.DBEDIT9, u"2"_s);
            op::fill(f.dbedit10, u"25,00"_s);
            op::fill(f.DBEdit20, u"1102"_s);
            {
                // The second answer declines to enter instalments; the payable checked below must
                // exist all the same.
                ScriptedDialogs answers{Answer::Yes, Answer::No};
                op::click(f.btngravar);  // "Confirmar"
                // The parentheses keep the comma between the two texts from being taken as a
                // separator of the macro's arguments.
                EXPECT_EQ(answers.texts(),
                          (QStringList{u"Esta nota está completa?"_s, u"Deseja lançar as parcelas de pagamento?"_s}));
            }
            op::click(f.RzBitBtn3);  // "Sair"
        });
        EXPECT_EQ(money(u"select sum(ctp_debito) from pagar where ctp_nota = '900'"_s), u"50,00"_s);
        // Stays false when the row is missing and also when the account never opened, so one check
        // after the screens covers both.
        bool seen = false;
        fromMenu<Tfrmpagfor>("Pagamentos1", [&](Tfrmpagfor& f) {
            thenModal<Tfrmpgfor>([&](Tfrmpgfor& account) {
                seen = op::clickRow(account.DBGrid1, due);
                op::click(account.btnsair);
            });
            op::scan(f.Edit1, u"ATACADO"_s);  // "Fornecedor", and Enter
            op::click(f.btnsair);
        });
        EXPECT_TRUE(seen) << "the payable is not in the supplier's account";
    });
}

}  // namespace
