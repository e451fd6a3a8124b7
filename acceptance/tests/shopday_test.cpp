/*
 * Drives a shop management program through its own screens, from the company record to invoices,
 * bank files, labels and user rights, and checks the dialogs shown, the rows stored and the files
 * written. It is one long test over one database, so codes and balances made by early steps are
 * constants for later ones: product 1, customer 2 or payment form 2 mean what the first steps
 * registered. A step opens a screen from the menu, prepares answers and modal handlers before the
 * action that needs them, then reads the result with SQL or from the printed cash closing. Steps
 * share the globals NumeroOrcamento and gTipoLoja, the shop's folder and a local tax authority
 * that remembers the notes it judged. Inserting, removing or moving a step changes stock,
 * numbering and cash figures that others expect, although many later checks compare a value before
 * and after to soften this.
 */
#include "acceptance/tests/operator.h"
#include "acceptance/tests/shopday.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "boleto/screens/tfrmconfbol.h"
#include "boleto/screens/tfrmselbol.h"
#include "finance/billing/frmgerafat.h"
#include "finance/frmcaixa.h"
#include "finance/frmcompro.h"
#include "finance/frmfluxo.h"
#include "finance/frmmovcaixa.h"
#include "finance/frmpagfor.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgfor.h"
#include "finance/frmpgto.h"
#include "finance/frmrchq1.h"
#include "finance/frmrelcaixa.h"
#include "finance/plans/frmparcelas.h"
#include "labels/screens/frmarqox3.h"
#include "labels/screens/frmconfig.h"
#include "labels/screens/frmetq.h"
#include "masterdata/frmcadcfo.h"
#include "masterdata/frmccli.h"
#include "masterdata/frmcfo.h"
#include "masterdata/frmclientes.h"
#include "masterdata/frmcomposi.h"
#include "masterdata/frmconsulta.h"
#include "masterdata/frmcpro.h"
#include "masterdata/frmempresas.h"
#include "masterdata/frmformas.h"
#include "masterdata/frmfornec.h"
#include "masterdata/frmgrupo.h"
#include "masterdata/frmmenucid.h"
#include "masterdata/frmprodrap1.h"
#include "masterdata/frmproduto.h"
#include "masterdata/frmvendedor.h"
#include "nfe/model/nfe.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/pesqorca.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/screens/tfrmcarta.h"
#include "nfe/screens/tfrmconfnfe.h"
#include "nfe/screens/tfrmorca.h"
#include "nfe/screens/tfrmselcupom.h"
#include "nfe/transmission/frmseletorcertificado.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/httpsservidorteste.h"
#include "nfe/transmission/tests/sefazjulgadora.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/net/ziparchive.h"
#include "platform/report/reportpreview.h"
#include "platform/security/certificatestore.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/ucrightsform.h"
#include "platform/security/ucuserform.h"
#include "platform/security/ucusersform.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/sheetcells.h"
#include "platform/text/cep.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textpreview.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbcombobox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/maskedit.h"
#include "purchasing/frmcompra1.h"
#include "purchasing/frmaltprecos.h"
#include "purchasing/frmcompra3.h"
#include "purchasing/frmexpro.h"
#include "purchasing/tests/extractreading.h"
#include "purchasing/frmorcares2.h"
#include "purchasing/frmpedcompra.h"
#include "purchasing/frmrelcom.h"
#include "purchasing/tests/nfexml.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/frmbalcao8.h"
#include "sales/counter/frmitform.h"
#include "sales/orders/frmedorca11.h"
#include "sales/orders/frmorcares.h"
#include "sales/orders/frmorcares3.h"
#include "sales/reports/frmprvfor.h"
#include "sales/reports/frmrprv.h"
#include "service/frmedos.h"
#include "service/frmos1.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The counters of another kind of shop (gTipoLoja) for one step; the day's
// own kind comes back when the answer goes.
[[nodiscard]] auto asShop(const QString& type) {
    // The guard copies the old kind before the assignment below; built after it, it would hold the
    // new kind and restore nothing. A caller must keep the result in a named variable, because a
    // discarded guard is destroyed at the end of its statement and the next screen would open
    // under the old kind again.
    auto back = qScopeGuard([previous = gTipoLoja] { gTipoLoja = previous; });
    // The menu entry PedidodeVenda1 is the same for the different counters, and this global
    // decides which one the test gets: Tfrmbalcao8 under QUIT, Tfrmorcares under RECO,
    // Tfrmorcares3 under MADE and Tfrmbalcao5 under FARMA. So the guard has to be taken before the
    // menu entry is triggered.
    gTipoLoja = type;
    return back;
}

// PADARIA ESQUINA's order begun by ANA CAIXA at the reseller quote screen:
// two of product 2 at the price proposed. Answers its document number.
int bakeryResellerOrder(Tfrmorcares& f) {
    // The document begins when the focus leaves the company box, which is why the box is focused
    // and tabbed out of with nothing typed. Reading NumeroOrcamento before that Tab would give the
    // number of an earlier document.
    op::focus(f.dblempresa);
    op::tab();
    // The number is copied at once because the global follows whichever document was opened last.
    // Callers use the returned copy in their queries after the screen is closed and other
    // documents have been made.
    const int number = NumeroOrcamento;
    op::fill(f.dbecliente, u"3"_s);
    op::focus(f.dbenome);
    op::tab();
    EXPECT_TRUE(op::pick(f.dblvendedor, u"ANA CAIXA"_s));
    // No price or total is checked here. Callers read the sum of ite_total for the returned number
    // instead, so a change in the sale price of product 2 does not disturb them.
    op::fill(f.editbar, u"2"_s);
    op::tab();  // the description as registered
    op::fill(f.dbeqtd, u"2"_s);
    op::tab();  // the price proposed
    return number;
}

// The distributor's NF-e addressed to this shop, written under the folder's
// xml/ as `name`; answers its path.
QString writeSupplierNfe(const QString& folder, const QString& name, NfeXmlInvoice invoice) {
    // The invoice is taken by value, so stamping the supplier on it leaves the caller's copy as it
    // was. The CNPJ has to be the one typed for the supplier in the register step; the import test
    // then expects one supplier in the table, not a second one made from the note.
    invoice.cnpj = u"33000167000101"_s;
    invoice.supplierName = u"DISTRIBUIDORA PAULISTA LTDA"_s;
    QDir(folder).mkpath(u"xml"_s);
    const QString file = QDir(folder).filePath(u"xml/"_s + name);
    QFile xml(file);
    // A function that returns a value cannot use the ASSERT macros, which contain a bare return,
    // so the failure is recorded with ADD_FAILURE.
    if (!xml.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << file.toStdString();
    // The generated XML names another addressee, and the replacement puts this shop's CNPJ, the
    // one typed in the company step, in its place. QString::replace changes nothing and reports
    // nothing when the text is not found, so the searched element must stay letter for letter what
    // nfeXml writes.
    xml.write(nfeXml(invoice)
                  .replace(u"<dest><CNPJ>99888777000161</CNPJ>"_s, u"<dest><CNPJ>11222333000181</CNPJ>"_s)
                  .toUtf8());
    return file;
}

// Every step of one shop's first day, in order, on one database: a step
// leaves what the next one works on, so the day is one test; a failure names
// its step.
TEST_F(ShopDay, FromTheFirstStartToTheLabels) {
    // The shop's computer keeps the shop's clock, São Paulo's, as its notes
    // do; the notes of a computer on another clock have tests of their own.
    ZonaDoComputador zone("America/Sao_Paulo");
    // The company comes first because later steps pick it, print it and invoice for it. Its CNPJ
    // is repeated elsewhere as plain digits: in the supplier's notes, in the emitter of the NF-e
    // and inside the 44-digit key, so changing it here means changing it there too.
    step("company", [&] {
        fromMenu<Tfrmempresas>("Empresas1", [&](Tfrmempresas& f) {
            op::fill(f.edtempresa, u"1"_s);  // the company the first start made
            op::fill(f.edtdescricao, u"MERCEARIA BOA VISTA LTDA"_s);
            op::fill(f.edtendereco, u"RUA DAS FLORES"_s);
            op::fill(f.edtnumero, u"120"_s);
            op::fill(f.edtbairro, u"CENTRO"_s);
            // Among the official municipalities the first start loaded.
            EXPECT_TRUE(op::pick(f.cmbcidade, u"FRANCA"_s));
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtcep, u"14400000"_s);
            op::fill(f.edtcgc, u"11222333000181"_s);
            op::fill(f.edtie, u"110042490114"_s);
            op::fill(f.edtfantasia, u"BOA VISTA"_s);
            op::fill(f.edtmulta, u"2"_s);
            // The fine and the interest typed here are needed far below: the step that receives
            // instalments expects separate late-charge entries on the overdue ones, and looks for
            // at least one row with ctr_tipo = 1.
            op::fill(f.edtjuros, u"0,1"_s);
            EXPECT_TRUE(op::choose(f.rgsimples, u"Simples Nacional"_s));
            // The answer is prepared before the click, because the question opens while the click
            // is being handled and a line after it would run too late. The same order holds
            // wherever a ScriptedDialogs appears in this test.
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        // A count of one shows that typing code 1 loaded the company already in the new database
        // and changed it, instead of adding a second row beside it.
        EXPECT_EQ(count(u"select count(*) from empresa"_s), 1);
        EXPECT_EQ(value(u"select emp_descricao from empresa where emp_empresa = 1"_s).toString(),
                  u"MERCEARIA BOA VISTA LTDA"_s);
        // The box was given bare digits, 11222333000181, and the register is expected to store
        // them with the punctuation. The NF-e checks go the other way and expect the digits alone
        // in the XML and in the key.
        EXPECT_EQ(value(u"select emp_cgc from empresa where emp_empresa = 1"_s).toString(), u"11.222.333/0001-81"_s);
        EXPECT_EQ(value(u"select emp_uf from empresa where emp_empresa = 1"_s).toString(), u"SP"_s);
        // The city is stored as a reference, so the join proves that the name picked led to a row
        // with the official code. The same 3516200 is expected later as the municipality of the
        // emitter's address in the NF-e.
        EXPECT_EQ(value(u"select c.cid_ibge from empresa e join cidade c on c.cid_codigo = e.cid_codigo "
                        "where e.emp_empresa = 1"_s)
                      .toString(),
                  u"3516200"_s);
        EXPECT_EQ(money(u"select emp_multa from empresa"_s), u"2,00"_s);
        EXPECT_EQ(value(u"select emp_simples from empresa"_s).toString(), u"1"_s);
    });

    // Opening the day's cash before anyone can run it.
    step("no cash shift without a cashier", [&] {
        // No salesperson exists yet at this point, and the refusal must say where to register one.
        // The step therefore has to stay before the one that registers the salesperson.
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            op::click(f.btnincluir);
            op::fill(f.edtturno, u"1"_s);
            ScriptedDialogs answers{Answer::Ok};
            op::click(f.btngravar);
            // The size is asserted before the text is indexed, since taking element 0 of an empty
            // list is undefined. An ASSERT leaves just the function it stands in, here the lambda
            // given to fromMenu, so the checks after the screen still run.
            ASSERT_EQ(answers.texts().size(), 1);
            EXPECT_TRUE(answers.texts()[0].contains(u"Cadastros → Vendedores"_s)) << answers.texts()[0].toStdString();
            // Leaving drops the shift typed, after one question.
            ScriptedDialogs leaving{Answer::Yes};
            f.close();
            EXPECT_EQ(leaving.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
        });
        // This covers both ways out: neither the refused save nor leaving with the shift typed may
        // have written a row. The later cash step relies on an empty table, reading cax_inicial
        // without a filter.
        EXPECT_EQ(count(u"select count(*) from caixa"_s), 0);
    });

    // These three registers come before what needs them: a product is saved with a group, a shift
    // needs a salesperson to run it, and the sales on account need the three-instalment form.
    step("group, salesperson and instalments on account", [&] {
        fromMenu<Tfrmgrupo>("Grupos1", [&](Tfrmgrupo& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"mercearia"_s);  // the register writes names in capitals
            // The same button starts an entry on its first click and saves it on the second, and
            // the save is what asks. The answer is thus created between the two clicks.
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);  // now "Gravar"
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select nome from grupo where codigo = 1"_s).toString(), u"MERCEARIA"_s);
        // The stock flag was not typed by the operator, so S is what the register itself puts on a
        // new group. The stock figures checked after each sale are of products in this group.
        EXPECT_EQ(value(u"select estoque from grupo where codigo = 1"_s).toString(), u"S"_s);

        fromMenu<Tfrmvendedor>("Vendedores1", [&](Tfrmvendedor& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"ANA CAIXA"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select fun_nome from funcionario where fun_codigo = 1"_s).toString(), u"ANA CAIXA"_s);

        // The new database's "CREDIARIO" is paid in one instalment; this shop
        // splits it in three, a month apart.
        fromMenu<Tfrmformas>("FormasdePagamento1", [&](Tfrmformas& f) {
            // The form is found by walking the navigator until its description shows. The loop
            // also ends when the Next button is disabled on the last record, so an absent form
            // gives a clear failure at the assertion below instead of an endless loop.
            QAbstractButton* next = f.DBNavigator1->button(DBNavigator::Next);
            while (f.edtdescricao->text() != u"CREDIARIO"_s && next->isEnabled()) op::click(next);
            ASSERT_EQ(f.edtdescricao->text(), u"CREDIARIO"_s);
            op::click(f.btnalterar);
            op::fill(f.edtdia, u"30"_s);
            op::fill(f.edtdifdia, u"30"_s);
            // Three is the number the counter later proposes in its instalment box, and 30 days is
            // what the service order's plan proposes for the first due date. Changing these boxes
            // shifts both expectations.
            op::fill(f.edtparcelas, u"3"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        // The query is a template: each check puts one column or aggregate in place of %1, so all
        // of them look at the same row. The pattern returns throughout the test under other names.
        const QString onAccount = u"select %1 from formapg where fpg_descricao = 'CREDIARIO'"_s;
        EXPECT_EQ(count(onAccount.arg(u"count(*)"_s)), 1);
        // Code 2 is more than a detail of the new database: later steps type 2 in the payment box
        // of the counter and filter receivables by fpg_codigo = 2. Code 1 plays the same part for
        // cash.
        EXPECT_EQ(value(onAccount.arg(u"fpg_codigo"_s)).toInt(), 2);
        EXPECT_EQ(value(onAccount.arg(u"fpg_credito"_s)).toString(), u"N"_s);
        EXPECT_EQ(value(onAccount.arg(u"fpg_parcelas"_s)).toInt(), 3);
        EXPECT_EQ(value(onAccount.arg(u"con_codigo"_s)).toInt(), 2);
    });

    step("products", [&] {
        fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
            // The lambda carries one product from the empty form to the saved one. The bar code is
            // optional: left empty, its box is not touched, and the check at the end of the step
            // then expects the register to have filled in a code by itself.
            const auto product = [&](const QString& name, const QString& reference, const QString& cost,
                                     const QString& price, const QString& stock, const QString& barcode = {}) {
                op::click(f.btnincluir);
                op::fill(f.fieldFor(u"DESCRICAO"_s), name);
                if (!barcode.isEmpty()) op::fill(f.fieldFor(u"PRO_CODBARRAS"_s), barcode);
                op::fill(f.fieldFor(u"REFERENCIA"_s), reference);
                EXPECT_TRUE(op::pick(f.cmbgrupo, u"MERCEARIA"_s));
                op::fill(f.fieldFor(u"UNIDADE"_s), u"UN"_s);
                op::fill(f.fieldFor(u"CUSTO"_s), cost);
                op::fill(f.fieldFor(u"PRECO"_s), price);
                op::fill(f.fieldFor(u"QTDATUAL"_s), stock);
                op::fill(f.fieldFor(u"NCM"_s), u"19053100"_s);
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);  // now "Gravar"
            };
            // The order of these three calls fixes the codes 1, 2 and 3 used in the rest of the
            // test. Their prices feed most expected amounts: two of the first make 15,00, three of
            // the second 56,70, one of the third 5,49.
            product(u"BISCOITO AMANTEIGADO 400G"_s, u"BIS400"_s, u"4,00"_s, u"7,50"_s, u"50"_s);
            product(u"CAFE TORRADO 500G"_s, u"CAF500"_s, u"12,00"_s, u"18,90"_s, u"20"_s);
            // Its maker's code, printed on the packet, fails the EAN check.
            product(u"ACUCAR REFINADO 1KG"_s, u"ACU1KG"_s, u"3,20"_s, u"5,49"_s, u"30"_s, u"7891000000305"_s);
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from produtos"_s), 3);
        // The code is kept as typed even though its last digit is not the EAN one. With weights 1
        // and 3 the digits 789100000030 add up to 19 + 27 = 46, which asks for a 4 to reach 50,
        // while the packet ends in 5. The label step prints this same code.
        EXPECT_EQ(value(u"select trim(pro_codbarras) from produtos where pro_codigo = 3"_s).toString(),
                  u"7891000000305"_s);
        EXPECT_EQ(money(u"select preco from produtos where pro_codigo = 1"_s), u"7,50"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"50,00"_s);
        EXPECT_EQ(money(u"select custo from produtos where pro_codigo = 2"_s), u"12,00"_s);
        EXPECT_EQ(value(u"select gru_codigo from produtos where pro_codigo = 2"_s).toInt(), 1);
        EXPECT_FALSE(value(u"select pro_codbarras from produtos where pro_codigo = 1"_s).toString().isEmpty());
    });

    step("customers and supplier", [&] {
        // The two customers get codes 2 and 3, since the new database already holds customer 1,
        // the one used when a sale names nobody. Later steps type these numbers directly in the
        // customer boxes.
        fromMenu<TFrmClientes1>("Clientes1", [&](TFrmClientes1& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"JOSE DA SILVA"_s);
            op::fill(f.edtendereco, u"RUA B"_s);
            op::fill(f.edtnumero, u"15"_s);
            op::fill(f.edtbairro, u"CENTRO"_s);
            EXPECT_TRUE(op::pick(f.cmbcidade, u"FRANCA"_s));
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtcpf, u"52998224725"_s);
            op::fill(f.edtlimite, u"1000"_s);
            {
                // The inner block ends the answer's life with this save, so that the second
                // customer's save below has an answer of its own and neither can consume the
                // other's.
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);
            }
            // After a save the button is back to starting a new entry, so the same control that
            // has just stored the first customer opens the second.
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"PADARIA ESQUINA LTDA"_s);
            op::fill(f.edtendereco, u"AV BRASIL"_s);
            op::fill(f.edtnumero, u"900"_s);
            op::fill(f.edtbairro, u"JARDIM"_s);
            EXPECT_TRUE(op::pick(f.cmbcidade, u"FRANCA"_s));
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtcnpj, u"11444777000161"_s);
            op::fill(f.edtinscrest, u"110042490114"_s);
            {
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);
            }
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select cli_cpf from cliente where cli_nome = 'JOSE DA SILVA'"_s).toString(),
                  u"529.982.247-25"_s);
        EXPECT_EQ(value(u"select cli_cgc from cliente where cli_nome = 'PADARIA ESQUINA LTDA'"_s).toString(),
                  u"11.444.777/0001-61"_s);
        // Three is the customer that came with the database plus the two typed here. The queries
        // that follow skip the first with cli_codigo > 1.
        EXPECT_EQ(count(u"select count(*) from cliente"_s), 3);
        // Neither was given a CEP: none is stored, not the setting's "N".
        EXPECT_EQ(count(u"select count(*) from cliente where cli_codigo > 1 and coalesce(cli_cep, '') <> ''"_s), 0);
        // Both customers picked the city by name alone, and the join checks that it became the
        // same municipality as the company's. A count of two says that neither was stored without
        // a city.
        EXPECT_EQ(count(u"select count(*) from cliente l join cidade c on c.cid_codigo = l.cid_codigo "
                        "where l.cli_codigo > 1 and c.cid_ibge = '3516200'"_s),
                  2);

        fromMenu<TFrmFornec>("Fornecedores1", [&](TFrmFornec& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"DISTRIBUIDORA PAULISTA LTDA"_s);
            op::fill(f.edtuf, u"SP"_s);
            // These digits are what the import of the supplier's notes is matched by, as
            // writeSupplierNfe stamps the same CNPJ on each file.
            op::fill(f.edtcnpj, u"33000167000101"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select for_cgc from fornecedor where for_nome = 'DISTRIBUIDORA PAULISTA LTDA'"_s).toString(),
                  u"33.000.167/0001-01"_s);
    });

    step("a customer without a city keeps none", [&] {
        fromMenu<TFrmClientes1>("Clientes1", [&](TFrmClientes1& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"MERCADINHO BOA VISTA"_s);
            op::fill(f.edtuf, u"SP"_s);
            {
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);
            }
            op::click(f.btnsair);
        });
        // The condition asks for a null city, not a zero or a default one, together with the state
        // typed by hand. This customer is looked up again by name in the comanda step, which
        // depends on him having no earlier sales.
        EXPECT_EQ(count(u"select count(*) from cliente where cli_nome = 'MERCADINHO BOA VISTA' "
                        "and cid_codigo is null and cli_estado = 'SP'"_s),
                  1);
    });

    // Esc on an entry typed and not saved asks once: "Não" keeps it on the
    // screen, "Sim" leaves without it.
    const auto escapeFromEntry = [&](QWidget& form, QWidget* box) {
        // The order of the answers matters: No has to leave the form open, or there would be
        // nothing left to press Esc on for the second round. After the Yes round the form is
        // hidden, so callers do nothing more with it.
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            ScriptedDialogs answers{answer};
            op::key(Qt::Key_Escape, box);
            EXPECT_EQ(answers.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
            EXPECT_EQ(form.isVisible(), answer == Answer::No);
        }
    };

    step("a town, a CFOP and entries given up on the registers", [&] {
        // A district of Pedregulho, under its municipality's IBGE code, which
        // the NF-e will name: a mistyped code is refused before anything is kept.
        const QString ibge =
            value(u"select cid_ibge from cidade where cid_nome = 'PEDREGULHO' and cid_estado = 'SP'"_s).toString();
        // The code is asserted to have seven characters because it is typed back as valid input
        // below. An empty result from the query would otherwise turn the good case into a test of
        // the blank box.
        ASSERT_EQ(ibge.size(), 7);
        const QString town = u"select %1 from cidade where cid_nome = 'ESTREITO' and cid_estado = 'SP'"_s;
        // The town must be absent beforehand; only then does the count of one after the save show
        // that this step created it.
        ASSERT_EQ(count(town.arg(u"count(*)"_s)), 0);
        fromMenu<Tfrmmenucid>("Cidades1", [&](Tfrmmenucid& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"estreito"_s);
            op::fill(f.edtuf, u"SP"_s);
            op::fill(f.edtibge, u"ABC123"_s);
            {
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.btnincluir);  // now "Gravar"
                EXPECT_EQ(answers.texts(),
                          QStringList{u"O código IBGE do município deve ter 7 dígitos (ou ficar em branco)."_s});
            }
            // After the refusal the screen still holds the name and the state, so just the code is
            // typed again. The count of zero is taken in between, while the form is open, to show
            // that the refused save wrote nothing.
            EXPECT_EQ(count(town.arg(u"count(*)"_s)), 0);
            op::fill(f.edtibge, ibge);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(town.arg(u"count(*)"_s)), 1);
        EXPECT_EQ(value(town.arg(u"cid_estado"_s)).toString(), u"SP"_s);
        EXPECT_EQ(value(town.arg(u"cid_ibge"_s)).toString(), ibge);

        // Offered for a customer; the customer begun, then given up.
        const int customers = count(u"select count(*) from cliente"_s);
        fromMenu<TFrmClientes1>("Clientes1", [&](TFrmClientes1& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"MARIA DO ESTREITO"_s);
            // The town saved a moment ago has to be offered already, here under the form 'name /
            // state'. The customer exists just to show that and is dropped with Esc, so the number
            // of customers stays as counted.
            EXPECT_TRUE(op::pick(f.cmbcidade, u"ESTREITO / SP"_s));
            escapeFromEntry(f, f.edtnome);
        });
        EXPECT_EQ(count(u"select count(*) from cliente"_s), customers);

        fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
            op::click(f.btnincluir);
            op::fill(f.fieldFor(u"DESCRICAO"_s), u"FARINHA DE MANDIOCA 1KG"_s);
            escapeFromEntry(f, f.fieldFor(u"DESCRICAO"_s));
        });
        // Three products are still the ones registered in the products step; the flour begun here
        // left nothing. The same name is registered for good later, from a supplier's note.
        EXPECT_EQ(count(u"select count(*) from produtos"_s), 3);

        // A CFOP saved, then "Sair" leaves at once; the next one given up.
        fromMenu<Tfrmcadcfo>("CFOP1", [&](Tfrmcadcfo& f) {
            op::fill(f.edtcodigo, u"5949"_s);
            op::fill(f.edtdescricao, u"OUTRA SAIDA NAO ESPECIFICADA"_s);
            op::click(f.btngravar);
            // No answer is prepared, as an entry already saved should let the screen close without
            // a question.
            ScriptedDialogs none;
            op::click(f.btnsair);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(value(u"select cfo_descricao from cfo where cfo_codigo = '5949'"_s).toString(),
                  u"OUTRA SAIDA NAO ESPECIFICADA"_s);
        fromMenu<Tfrmcadcfo>("CFOP1", [&](Tfrmcadcfo& f) {
            op::fill(f.edtcodigo, u"5910"_s);
            op::fill(f.edtdescricao, u"BONIFICACAO"_s);
            escapeFromEntry(f, f.edtdescricao);
        });
        EXPECT_EQ(count(u"select count(*) from cfo where cfo_codigo = '5910'"_s), 0);

        // With no certificate in the computer's store the list comes empty;
        // its OK leaves the company's serial number as it was.
        const QVariant serial = value(u"select seriecert from empresa where emp_empresa = 1"_s);
        fromMenu<Tfrmempresas>("Empresas1", [&](Tfrmempresas& f) {
            op::fill(f.edtempresa, u"1"_s);
            // The handler for the certificate list is set up first, since the list opens modally
            // during the click on btnseriecert below. The zero rows hold just while the store is
            // untouched; the NF-e step moves the store to the shop's folder later.
            thenModal<TfrSelecionarCertificado>([&](TfrSelecionarCertificado& picker) {
                EXPECT_EQ(picker.grade()->rowCount(), 0);
                op::click(op::button(&picker, u"OK"_s));
            });
            op::click(f.btnseriecert);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        // The value read before the visit is compared with the one after it as a QVariant, so it
        // also holds if the column was null both times. The NF-e step is the one that fills this
        // column.
        EXPECT_EQ(value(u"select seriecert from empresa where emp_empresa = 1"_s), serial);
    });

    step("cash shift", [&] {
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            op::click(f.btnincluir);
            op::fill(f.edtturno, u"1"_s);
            {
                // With a salesperson registered, the refusal is a different one from the earlier
                // step: it asks for the operator to be chosen on this screen. The shift typed
                // stays in place and the same entry is then completed.
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.btngravar);
                EXPECT_EQ(answers.texts(),
                          QStringList{u"Escolha no campo 'Caixa' o vendedor que vai operar este turno."_s});
            }
            EXPECT_EQ(count(u"select count(*) from caixa"_s), 0);
            EXPECT_TRUE(op::pick(f.cmbcaixa, u"ANA CAIXA"_s));
            // The 100,00 put in the drawer is one of the terms of the day's closing: 100,00 +
            // 47,00 in cash sales + 28,90 received - 30,00 withdrawn = 145,90.
            op::fill(f.edtinicial, u"100,00"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            f.close();
        });
        // The date is compared with the shop's own clock in the database, not the server's date,
        // and terminal 0 is the one the service order's sale is expected to carry as well.
        EXPECT_EQ(count(u"select count(*) from caixa where cax_data = cast(shop_now() as date) and cax_terminal = 0"_s), 1);
        EXPECT_EQ(money(u"select cax_inicial from caixa"_s), u"100,00"_s);
    });

    // The counter: each sale scanned, paid and closed as the operator does.
    const auto sell = [&](Tfrmbalcao0& f, std::initializer_list<std::pair<QString, QString>> items) {
        // typeLine may end with a fatal failure, which by itself would return from typeLine alone;
        // the wrapper makes sell stop too, before F9 is pressed on a half-typed sale. It still
        // returns just from sell, so the caller's lambda goes on.
        for (const auto& [code, quantity] : items) ASSERT_NO_FATAL_FAILURE(typeLine(f, code, quantity));
        // On the ordinary counter F9 opens the payment panel and leaves it open for the caller to
        // pay. Where comandas are kept the same key closes the sale at once, which is why those
        // steps type their lines without this helper.
        op::key(Qt::Key_F9, f.editbar);
        EXPECT_TRUE(f.Panel5->isVisible()) << "F9 opened no payment panel";
    };
    // The day is read once from the shop's clock and used for the rest of the test, so due dates,
    // reports and payments agree with one another. Dates typed in the boxes are built from it, for
    // example 40 days back for an overdue instalment.
    const QDate today = shopToday();
    // On the payment panel `sell` opened: `customer` (PADARIA ESQUINA unless
    // named) takes the sale on account (CREDIARIO) in `instalments`, the
    // first due in 30 days, and `received` closes it with no printed order;
    // what the closing asked.
    const auto payOnAccount = [&](Tfrmbalcao0& f, const QString& instalments, const QString& received,
                                  const QString& customer = u"3"_s) {
        // The work is done by payOnCrediario; this wrapper fixes the first due date and, unless
        // told otherwise, the customer. The call is written so that later steps can compare the
        // returned list of questions with the single one about printing.
        return payOnCrediario(f, customer, instalments, today.addDays(30), received);
    };

    step("cash sale with change", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            // Two packets at 7,50 make the 15,00 that the payment box must propose as soon as form
            // 1, cash, is typed.
            sell(f, {{u"1"_s, u"2"_s}});
            op::fill(f.edit3, u"1"_s);
            EXPECT_EQ(f.recebido->text(), u"15,00"_s);
            ScriptedDialogs answers{Answer::No};  // no printed order
            // Leaving the amount box is what closes the sale, so the question about printing comes
            // out of this line and the answer has to exist already. Of the 20,00 handed over,
            // 15,00 is the sale and 5,00 the change.
            op::fill(f.recebido, u"20,00"_s);
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            EXPECT_EQ(f.lbltroco->text().trimmed(), u"5,00"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_pedido > 0"_s), 1);
        EXPECT_EQ(money(u"select sum(ite_total) from itensorca"_s), u"15,00"_s);
        // The payment is stored as 15,00, the sale's amount, and not the 20,00 handed over. Were
        // the change included, the drawer in the cash closing would be 5,00 too high.
        EXPECT_EQ(money(u"select sum(opg_real) from orcapg"_s), u"15,00"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"48,00"_s);
    });

    step("sale on account in three instalments", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            // Three packets at 18,90 come to 56,70, and in three parts to 18,90 each. These parts
            // are paid, split and protected by several later steps.
            sell(f, {{u"2"_s, u"3"_s}});
            op::fill(f.Edit9, u"2"_s);  // JOSE DA SILVA
            op::fill(f.edit3, u"2"_s);  // CREDIARIO
            op::tab();                  // no discount in percent
            op::tab();                  // nor as an amount: the instalment panel comes
            ASSERT_TRUE(f.Panel2->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), f.Edit6);
            EXPECT_EQ(f.Edit6->text(), u"3"_s);
            // The customer agreed to pay the first instalment 40 days ago.
            op::fill(f.Edit6, u"3"_s);  // instalments
            op::fill(f.Edit7, u"0"_s);  // nothing down
            // Forty days back puts two of the three monthly due dates in the past: the first 40
            // days ago and the second about ten days ago, with the third still to come. The
            // receiving step needs that second one overdue to see its late charges.
            op::fill(f.JvDateEdit2, today.addDays(-40).toString(u"dd/MM/yyyy"_s));
            ASSERT_EQ(QApplication::focusWidget(), f.DBGrid1);
            EXPECT_EQ(f.DBGrid1->model()->rowCount(), 3);
            EXPECT_EQ(f.label40->text().trimmed(), u"56,70"_s);
            op::enter();  // the plan as it stands: back to the payment
            EXPECT_EQ(QApplication::focusWidget(), f.recebido);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"56,70"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_pedido > 0"_s), 2);
        // The plan and the account are separate tables: three rows describe how the sale is to be
        // paid and three more say what the customer owes. Both must come to the same number of
        // instalments.
        EXPECT_EQ(count(u"select count(*) from pagamento where fpg_codigo = 2"_s), 3);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 2"_s), u"17,00"_s);
        EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 2 and ctr_credito = 0"_s), 3);
        EXPECT_EQ(money(u"select sum(ctr_debito) from receber where cli_codigo = 2"_s), u"56,70"_s);
        // The running balance kept in saldocli has to match the sum of the entries just checked.
        // Later steps compare the two again after payments, so a change that updates one without
        // the other shows up there.
        EXPECT_EQ(money(u"select saldo from saldocli where cli_codigo = 2"_s), u"56,70"_s);
        EXPECT_EQ(value(u"select min(ctr_vencto) from receber where cli_codigo = 2"_s).toDate(), today.addDays(-40));
    });

    step("sale with a discount", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            // Four packets make 30,00, the discount takes 3,00 and the payment box must drop to
            // 27,00. Stock moves by quantity whatever the price: 48 less 4 leaves 44.
            sell(f, {{u"1"_s, u"4"_s}});
            op::fill(f.edit3, u"1"_s);
            op::fill(f.jvdesconto, u"3,00"_s);
            EXPECT_EQ(f.recebido->text(), u"27,00"_s);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"27,00"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_pedido > 0"_s), 3);
        // The highest orc_numero is the sale just closed, as document numbers grow. The test uses
        // this way of finding the last document in many places, so it has to be read before
        // another document is begun.
        EXPECT_EQ(money(u"select orc_desconto from orcamento where orc_numero = (select max(orc_numero) from orcamento)"_s),
                  u"3,00"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"44,00"_s);
    });

    step("a salesperson with sales kept, one never used deleted", [&] {
        fromMenu<Tfrmvendedor>("Vendedores1", [&](Tfrmvendedor& f) {
            // A second salesperson is created just to be deleted. He has no sales, while the first
            // one is on a shift and therefore has to be refused.
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"BETO SUBSTITUTO"_s);
            {
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);  // now "Gravar"
            }
            ASSERT_TRUE(op::clickRow(f.DBGrid1, u"ANA CAIXA"_s));
            {
                ScriptedDialogs answers{Answer::Yes, Answer::Ok};
                op::click(f.btnexcluir);
                // The first question is the confirmation and the second text the refusal.
                // QList::value gives an empty string when there is no second text, so the
                // comparison fails with a message instead of reading past the list.
                EXPECT_EQ(answers.texts().value(1),
                          u"Este vendedor não pode ser excluído: há vendas, clientes, ordens de serviço ou caixas "
                          "em seu nome."_s);
            }
            ASSERT_TRUE(op::clickRow(f.DBGrid1, u"BETO SUBSTITUTO"_s));
            {
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnexcluir);
            }
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from funcionario where fun_nome = 'ANA CAIXA'"_s), 1);
        EXPECT_EQ(count(u"select count(*) from funcionario where fun_nome = 'BETO SUBSTITUTO'"_s), 0);
    });

    step("receiving an instalment whole and one in part with late charges, the rest split in two", [&] {
        const QString date = today.toString(u"dd/MM/yyyy"_s);
        // The due dates are read back from the account instead of being worked out again, because
        // they are monthly and months differ in length. The filter on ctr_tipo leaves late-charge
        // entries out, so that exactly the three instalments remain.
        const ResultSet due = query(
            u"select ctr_vencto from receber where cli_codigo = 2 and coalesce(ctr_tipo, 0) = 0 order by ctr_vencto"_s);
        ASSERT_EQ(due.rows.size(), 3);
        const QDate firstDue = due.rows[0][0].toDate(), secondDue = due.rows[1][0].toDate();
        // The rest of the step needs the second instalment to be overdue, and this states it
        // before anything is paid.
        ASSERT_LT(secondDue, today);
        fromMenu<Tfrmpgto>("Recebimentos1", [&](Tfrmpgto& f) {
            op::type(f.Edit1, u"JOSE"_s);
            // The account window does not open here: this block is handed over and runs when
            // btnpagamentos is clicked further down. What it checks therefore happens after the
            // name was typed and before the search screen is closed.
            thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                // The first instalment paid as it stands.
                ASSERT_TRUE(op::clickRow(account.dbchq, firstDue.toString(u"dd/MM/yyyy"_s)));
                {
                    // The key F8 receives the whole instalment and asks in a fixed order: the
                    // payment form, the date, a name, and a last question answered No. The texts
                    // are consumed in that order, so a new prompt in between would shift the
                    // answers.
                    ScriptedDialogs answers{u"01 - DINHEIRO"_s, date, u"ANA"_s, Answer::No};
                    op::key(Qt::Key_F8, account.dbchq);
                }
                // 10,00 of the second.
                ASSERT_TRUE(op::clickRow(account.dbchq, secondDue.toString(u"dd/MM/yyyy"_s)));
                {
                    // The partial receipt asks one thing more, the amount, and asks it first.
                    // Taking 10,00 of the 18,90 must leave two entries on that due date, one paid
                    // and one of 8,90 still open.
                    ScriptedDialogs answers{u"10,00"_s, u"01 - DINHEIRO"_s, date, u"ANA"_s, Answer::No};
                    op::click(account.BitBtn2);
                }
                // The rest of it stays owed on crediário, in the shop's company.
                const QString rest = u"select %1 from receber where cli_codigo = 2 and ctr_vencto = :v "
                                     "and coalesce(ctr_tipo, 0) = 0 and coalesce(ctr_credito, 0) = 0"_s;
                // The filter on ctr_credito in the query above picks the open part alone; the paid
                // 10,00 has the same due date and would otherwise be counted too.
                const Params onSecond{{u"v"_s, secondDue}};
                ASSERT_EQ(count(rest.arg(u"count(*)"_s), onSecond), 1);
                EXPECT_EQ(money(rest.arg(u"ctr_debito"_s), onSecond), u"8,90"_s);
                EXPECT_EQ(value(rest.arg(u"fpg_codigo"_s), onSecond).toInt(), 2);
                EXPECT_EQ(value(rest.arg(u"emp_codigo"_s), onSecond).toInt(), 1);
                // F4 splits what nothing was paid of, never a part paid.
                const int entries = count(u"select count(*) from receber"_s);
                const QString split = today.addDays(30).toString(u"dd/MM/yyyy"_s);
                // The row is chosen by its amount because the paid and the open part share their
                // due date. This one is the paid 10,00, which must refuse the split after the
                // number of parts and the date have been answered, hence the third text.
                ASSERT_TRUE(op::clickRow(account.dbchq, u"10,00"_s));
                {
                    ScriptedDialogs answers{u"2"_s, split, Answer::Ok};
                    op::key(Qt::Key_F4, account.dbchq);
                    EXPECT_EQ(answers.texts().value(2),
                              u"A parcela com vencimento em %1 já tem pagamento e não pode ser dividida."_s.arg(
                                  secondDue.toString(u"dd/MM/yyyy"_s)));
                }
                EXPECT_EQ(count(u"select count(*) from receber"_s), entries);
                // Now the open 8,90 is split in the same way, with no refusal expected. One entry
                // goes and two come, which is why the count checked further down is entries + 1.
                ASSERT_TRUE(op::clickRow(account.dbchq, u"8,90"_s));
                {
                    ScriptedDialogs answers{u"2"_s, split};
                    op::key(Qt::Key_F4, account.dbchq);
                }
                EXPECT_EQ(count(rest.arg(u"count(*)"_s), onSecond), 0);
                const QString parts = u"select %1 from receber where cli_codigo = 2 and ctr_vencto >= :v "
                                      "and fpg_codigo = 2"_s;
                // The lower bound of 30 days ahead selects just the two new parts. The untouched
                // third instalment is due two months after a date 40 days ago, that is 19 to 22
                // days from now, and so falls before it.
                const Params fromSplit{{u"v"_s, today.addDays(30)}};
                EXPECT_EQ(count(parts.arg(u"count(*)"_s), fromSplit), 2);
                EXPECT_EQ(money(parts.arg(u"sum(ctr_debito)"_s), fromSplit), u"8,90"_s);
                EXPECT_EQ(value(parts.arg(u"min(ctr_vencto)"_s), fromSplit).toDate(), today.addDays(30));
                // Deleting the paid first instalment, as the supervisor allows,
                // warns that its payment goes with it; not confirmed.
                const Params onFirst{{u"v"_s, firstDue}};
                const QString paidFirst = u"select %1 from receber where cli_codigo = 2 and ctr_vencto = :v "
                                          "and coalesce(ctr_tipo, 0) = 0"_s;
                // The entry's number is needed because the warning quotes it, along with its due
                // date and both amounts.
                const int lcto = value(paidFirst.arg(u"ctr_lcto"_s), onFirst).toInt();
                ASSERT_TRUE(op::clickRow(account.dbchq, firstDue.toString(u"dd/MM/yyyy"_s)));
                {
                    // The one answer is for the warning that appears once the supervisor's
                    // password has been typed in the box. Because it is No, the two checks after
                    // this block expect the entry and its payment to be unchanged.
                    ScriptedDialogs answers{Answer::No};
                    op::click(account.btndeletar);
                    op::fill(account.Edit1, supervisorPassword());
                    EXPECT_EQ(answers.texts(),
                              QStringList{u"Este lançamento tem pagamento registrado, que será apagado com ele:\n"
                                          "Lcto %1, venc. %2, valor 18,90, pago 18,90\nConfirma a Exclusão?"_s.arg(lcto).arg(
                                              firstDue.toString(u"dd/MM/yyyy"_s))});
                }
                EXPECT_EQ(count(u"select count(*) from receber"_s), entries + 1);
                EXPECT_EQ(money(paidFirst.arg(u"ctr_credito"_s), onFirst), u"18,90"_s);
                op::click(account.btnsair);
            });
            // This is the click that opens the account window and runs the block above; it returns
            // when that window has closed.
            op::click(f.btnpagamentos);
            op::click(f.btnsair);
        });
        const Params jose{{u"cli"_s, 2}};
        // Late charges: a separate entry for each overdue due date.
        EXPECT_GT(count(u"select count(*) from receber where cli_codigo = :cli and ctr_tipo = 1"_s, jose), 0);
        const QString first = u"select %1 from receber where cli_codigo = :cli and ctr_vencto = :v and coalesce(ctr_tipo, 0) = 0"_s;
        const Params onFirst{{u"cli"_s, 2}, {u"v"_s, firstDue}};
        EXPECT_EQ(money(first.arg(u"ctr_credito"_s), onFirst), u"18,90"_s);
        EXPECT_EQ(value(first.arg(u"ctr_pgto"_s), onFirst).toDate(), today);
        const Params onSecond{{u"cli"_s, 2}, {u"v"_s, secondDue}};
        EXPECT_EQ(money(u"select sum(ctr_credito) from receber where cli_codigo = :cli and ctr_vencto = :v "
                        "and coalesce(ctr_tipo, 0) = 0"_s,
                        onSecond),
                  u"10,00"_s);
        // What the instalments still owe, late charges apart: 8,90 of the
        // second and the third whole.
        EXPECT_EQ(money(u"select sum(ctr_debito - coalesce(ctr_acrescimo, 0) - coalesce(ctr_credito, 0)) from receber "
                        "where cli_codigo = :cli and coalesce(ctr_tipo, 0) = 0"_s,
                        jose),
                  u"27,80"_s);
        // Neither query filters by ctr_tipo, so late charges are in both sides: the stored balance
        // has to be the sum of whatever the account holds, not just of the instalments. The amount
        // itself depends on the days of delay, so the two are compared with each other and not
        // with a fixed number.
        EXPECT_EQ(money(u"select saldo from saldocli where cli_codigo = :cli"_s, jose),
                  money(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = :cli"_s,
                        jose));
    });

    // In the documents browser: an order found by its number, as its
    // selection panel finds it.
    const auto findOrder = [&](Tfrmedorca& browser, int order) {
        // The browser's selection panel narrows the list by order number. Exactly one row is
        // demanded because the buttons pressed next act on the current row, and with more rows
        // they could act on another order.
        op::click(browser.btnselecao);
        op::fill(browser.edpedido, QString::number(order));
        op::click(browser.btnconfirma);
        ASSERT_EQ(browser.DBGrid1->model()->rowCount(), 1) << order;
    };
    // Accepted there for reversal and authorised by the supervisor (the
    // browser's "Deseja estornar este pedido?" answered by the caller).
    const auto recallForReversal = [&](Tfrmedorca& browser, int order) {
        // The password box appears after the question is answered Yes by the caller's script; its
        // scan completes the recall. This helper prepares no answers itself, since the counters
        // ask further questions afterwards that belong to the same script.
        findOrder(browser, order);
        op::click(browser.btnaceitar);
        ASSERT_TRUE(browser.Panel3->isVisible());
        op::scan(browser.Edit1, supervisorPassword());
    };
    // Accepted there for a note: an order holding money received is invoiced
    // as it was closed, nothing reversed, and nothing is asked.
    const auto recallAsPaid = [&](Tfrmedorca& browser, int order) {
        // The difference from the reversal is the absence of the supervisor's panel: the order is
        // handed to the invoice screen as it stands, and the check makes sure that no password was
        // called for.
        findOrder(browser, order);
        op::click(browser.btnaceitar);
        EXPECT_FALSE(browser.Panel3->isVisible());
    };
    // "Procurar" on the invoice screen brings `order`, paid, asking nothing.
    const auto procureAsPaid = [&](QAbstractButton* procurar, int order) {
        // The handler for the browser is put in place first because the click on the button opens
        // it. The empty script then covers the click itself, where no question is expected.
        thenModal<Tfrmedorca>([&](Tfrmedorca& browser) { recallAsPaid(browser, order); });
        ScriptedDialogs none;
        op::click(procurar);
    };
    // "Procurar" on a screen brings `order` back for reversal, its question
    // answered Sim.
    const auto procureForReversal = [&](QAbstractButton* procurar, int order) {
        // One question is expected here, the browser's. The counter's own second question, seen
        // when an order with account money is refused, is not in the script, so this helper suits
        // orders that may be reopened.
        thenModal<Tfrmedorca>([&](Tfrmedorca& browser) { recallForReversal(browser, order); });
        ScriptedDialogs answers{Answer::Yes};
        op::click(procurar);
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja estornar este pedido?"_s});
    };
    // JOSE DA SILVA's order as closed: its header, items, the customer's
    // entries and the coffee's stock in one line.
    int joseOrder = 0;
    const auto joseOrderAsClosed = [&] {
        // In SQL joining text with a null gives null, so the cancellation date and the credits go
        // through coalesce; without it an open order would give an empty text, and two empty texts
        // would compare as equal. The whole state is one string, so a single comparison before and
        // after covers header, items, account and stock.
        return value(u"select orc_pedido || ':' || coalesce(orc_datacancel, 'open') || ':' || "
                     "(select count(*) || ':' || sum(ite_quantidade) from itensorca i "
                     "where i.orc_numero = o.orc_numero) || ':' || "
                     "(select count(*) || ':' || sum(ctr_debito) || ':' || sum(coalesce(ctr_credito, 0)) "
                     "from receber r where r.cli_codigo = o.cli_codigo) || ':' || "
                     "(select qtdatual from produtos where pro_codigo = 2) "
                     "from orcamento o where o.orc_pedido = :p"_s,
                     {{u"p"_s, joseOrder}})
            .toString();
    };
    // The refusal of a reversal, naming each entry paid on the order.
    const auto refusesPaidEntries = [&](const QString& refusal) {
        EXPECT_TRUE(refusal.startsWith(u"Este pedido tem recebimentos que não podem ser apagados:\n"_s))
            << refusal.toStdString();
        // The expected entries are read from the account rather than written down, because their
        // numbers depend on how many entries the day has made. The two rows are the 18,90 and the
        // 10,00 received; the refusal has to name both with their amounts.
        const ResultSet paid =
            query(u"select r.ctr_lcto, r.ctr_credito from receber r join orcamento o on o.orc_numero = r.orc_numero "
                  "where o.orc_pedido = :p and r.ctr_credito > 0"_s,
                  {{u"p"_s, joseOrder}});
        EXPECT_EQ(paid.rows.size(), 2);  // the first instalment whole, 10,00 of the second
        for (const QList<QVariant>& entry : paid.rows) {
            const QString line =
                u"Lcto %1, "_s.arg(entry[0].toInt()), amount = valueconversion::toCurrency(entry[1]).format(2);
            EXPECT_TRUE(refusal.contains(line) && refusal.contains(u"pago "_s + amount))
                << line.toStdString() << amount.toStdString() << " not in " << refusal.toStdString();
        }
    };

    // JOSE DA SILVA's instalments, paid whole and in part, keep his sale as
    // it was closed: the counter neither reverses nor reopens it, and leaving
    // the refused recall touches nothing.
    step("a sale with money received stays closed at the counter", [&] {
        // The lambdas above hold this variable by reference and were written while it was zero, so
        // they give meaningful answers from this line on. It is read here while customer 2 has one
        // numbered order; later steps sell to him again and the query would no longer point at one
        // sale.
        joseOrder = value(u"select orc_pedido from orcamento where cli_codigo = 2 and orc_pedido > 0"_s).toInt();
        const QString before = joseOrderAsClosed();
        // The word 'open' is what stands for a null cancellation date in the text. Finding it also
        // shows that the query returned something, which an equality of two empty strings would
        // not.
        ASSERT_TRUE(before.contains(u":open:"_s)) << before.toStdString();
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            // "&Desistir", then Ctrl+End, as the operator leaves a recall.
            const auto leaveTheRecall = [&] {
                // Leaving is expected to ask nothing, since nothing was recalled to the screen.
                // The state is compared inside the helper so that both ways of failing the recall
                // are followed by the same check.
                ScriptedDialogs none;
                op::click(f.btndesistir);
                QTest::keyClick(f.editbar, Qt::Key_End, Qt::ControlModifier);
                EXPECT_EQ(joseOrderAsClosed(), before);
            };
            // The reversal declined in the browser.
            thenModal<Tfrmedorca>([&](Tfrmedorca& browser) {
                findOrder(browser, joseOrder);
                {
                    // The first attempt stops at the browser's own question, so the counter is
                    // never reached and one text is all there is. The browser stays open after the
                    // No and has to be left with its own button.
                    ScriptedDialogs answers{Answer::No};
                    op::click(browser.btnaceitar);
                    EXPECT_EQ(answers.texts(), QStringList{u"Deseja estornar este pedido?"_s});
                }
                op::click(browser.btnsair);
            });
            op::click(f.btnprocurar);
            EXPECT_EQ(joseOrderAsClosed(), before);
            leaveTheRecall();

            // Confirmed and authorised: refused for the money received.
            thenModal<Tfrmedorca>([&](Tfrmedorca& browser) { recallForReversal(browser, joseOrder); });
            {
                // Three dialogs belong to one click: the browser's question, the counter's own
                // confirmation, and the refusal. The script surrounds the click and not the
                // browser's handler because the last two appear after the browser has closed.
                ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::Ok};
                op::click(f.btnprocurar);
                ASSERT_EQ(answers.texts().size(), 3) << answers.texts().join(u" | "_s).toStdString();
                EXPECT_EQ(answers.texts()[0], u"Deseja estornar este pedido?"_s);
                EXPECT_EQ(answers.texts()[1], u"Deseja realmente estornar este pedido?"_s);
                refusesPaidEntries(answers.texts()[2]);
            }
            EXPECT_EQ(joseOrderAsClosed(), before);
            leaveTheRecall();
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(joseOrderAsClosed(), before);
    });

    step("cash withdrawal", [&] {
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            // The handler is for the movements window, which opens from btnretiradas below. The
            // shift opened earlier is the current one there, so the withdrawal enters that shift's
            // closing.
            thenModal<Tfrmmovcaixa>([&](Tfrmmovcaixa& m) {
                op::click(m.btnincluir);
                op::fill(m.edtdestino, u"PAGAMENTO DO GAS"_s);
                // The sign is what makes it a withdrawal. The -30,00 is stored and printed as
                // typed, and the drawer's total in the closing step subtracts it.
                op::fill(m.edtvalor, u"-30,00"_s);  // money out is typed negative
                ScriptedDialogs answers{Answer::Yes, Answer::No};  // save; no receipt
                op::click(m.btngravar);
                m.close();
            });
            op::click(f.btnretiradas);
            f.close();
        });
        EXPECT_EQ(money(u"select sum(cax_valor) from caixamov where cax_data = cast(shop_now() as date)"_s), u"-30,00"_s);
        EXPECT_EQ(value(u"select cax_destino from caixamov"_s).toString(), u"PAGAMENTO DO GAS"_s);
    });

    step("sale on account refused short of its instalments, then planned again", [&] {
        // PADARIA ESQUINA takes four packets on crediário in four monthly
        // instalments; one of them deleted by mistake, the sale cannot close
        // short of it.
        const int documents = count(u"select count(*) from orcamento"_s);
        // The plan is typed twice in this step, before and after the refusal, so it is kept in one
        // lambda. Thirty reais in four parts are 7,50 each, and the focus on the grid shows that
        // the dates were accepted and the rows made.
        const auto plan = [&](Tfrmbalcao0& f) {
            ASSERT_TRUE(f.Panel2->isVisible());
            op::fill(f.Edit6, u"4"_s);
            op::fill(f.Edit7, u"0"_s);
            op::fill(f.JvDateEdit2, today.addDays(30).toString(u"dd/MM/yyyy"_s));
            ASSERT_EQ(QApplication::focusWidget(), f.DBGrid1);
            EXPECT_EQ(f.DBGrid1->model()->rowCount(), 4);
        };
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{u"1"_s, u"4"_s}});
            op::fill(f.Edit9, u"3"_s);
            op::fill(f.edit3, u"2"_s);  // CREDIARIO
            op::tab();
            op::tab();
            plan(f);
            {
                // Two different actions share this script: the deletion of a row, answered Yes,
                // and the refused closing, answered Ok. It is therefore created before the first
                // and lives to the end of the block.
                ScriptedDialogs answers{Answer::Yes, Answer::Ok};  // delete it; the refusal
                op::click(f.btnexcluir);
                // Deleting one part leaves 30,00 - 7,50 = 22,50 planned, while the box still asks
                // for the full 30,00. The difference of 7,50 is the amount the refusal has to
                // name.
                EXPECT_EQ(f.label40->text().trimmed(), u"22,50"_s);
                op::focus(f.DBGrid1);  // back to the plan, and out of it
                op::enter();
                ASSERT_EQ(QApplication::focusWidget(), f.recebido);
                EXPECT_EQ(f.recebido->text(), u"30,00"_s);
                op::enter();
                ASSERT_EQ(answers.texts().size(), 2) << answers.texts().join(u" | "_s).toStdString();
                EXPECT_TRUE(answers.texts()[1].contains(u"faltam R$ 7,50"_s)) << answers.texts()[1].toStdString();
            }
            // Nothing paid, nothing changed.
            EXPECT_TRUE(f.Panel5->isVisible());
            EXPECT_EQ(f.edit3->text(), u"2"_s);
            EXPECT_EQ(f.lbltroco->text().trimmed(), u"0,00"_s);
            EXPECT_EQ(f.StaticText2->text(), u"Restante R$ 30,00"_s);
            EXPECT_EQ(count(u"select count(*) from orcapg o join orcamento d on d.emp_codigo = o.emp_codigo "
                            "and d.orc_numero = o.orc_numero where d.cli_codigo = 3"_s),
                      0);
            // No receivable and no payment line exist after the refusal. This matters because the
            // same sale is closed a moment later, and rows left from the first attempt would
            // double the customer's debt.
            EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 3"_s), 0);

            // The payment again from the customer on, the plan typed whole.
            op::key(Qt::Key_F11, f.recebido);
            EXPECT_EQ(QApplication::focusWidget(), f.Edit9);
            // F7 from the customer box opens the instalment panel again, and the plan is typed
            // whole instead of having the lost row added back.
            op::key(Qt::Key_F7, f.Edit9);
            plan(f);
            op::enter();
            ScriptedDialogs answers{Answer::No};
            // Nothing is paid now, so zero is typed as the amount received: the sale rests wholly
            // on the four instalments.
            op::scan(f.recebido, u"0"_s);
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            op::key(Qt::Key_Escape, f.editbar);
        });
        // One document more than at the start shows that the refused attempt and the second one
        // are the same sale. A new document on the second attempt would also have taken another
        // number and moved stock twice.
        EXPECT_EQ(count(u"select count(*) from orcamento"_s), documents + 1);
        const Params sale{{u"n"_s, value(u"select max(orc_numero) from orcamento"_s)}};
        EXPECT_GT(value(u"select orc_pedido from orcamento where orc_numero = :n"_s, sale).toInt(), 0);
        EXPECT_EQ(value(u"select cli_codigo from orcamento where orc_numero = :n"_s, sale).toInt(), 3);
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :n"_s, sale), 1);
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :n and fpg_codigo <> 2"_s, sale), 0);
        EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = :n"_s, sale), 4);
        EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = :n and fpg_codigo <> 2"_s, sale), 0);
        EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 3 and ctr_pgto is null "
                        "and coalesce(ctr_credito, 0) = 0 and fpg_codigo = 2"_s),
                  4);
        // No entry of the whole account may carry a payment or entry date in the future. The due
        // dates typed are ahead of today, so a date written in the wrong column would be caught
        // here.
        EXPECT_EQ(count(u"select count(*) from receber where ctr_pgto > cast(shop_now() as date) or ctr_data > cast(shop_now() as date)"_s), 0);
        // The balance of customer 3 is now four times 7,50. The billing and boleto steps later add
        // to it, and so read their expected sums from the database.
        EXPECT_EQ(money(u"select saldo from saldocli where cli_codigo = 3"_s), u"30,00"_s);
    });

    step("service order on account with a down payment", [&] {
        // The order is entered two days back so that the entry date can be told apart from today's
        // date in the later checks on the list, the order and its sale.
        const QDate entered = today.addDays(-2);
        fromMenu<Tfrmos1>("OSSimplificada1", [&](Tfrmos1& f) {
            // JOSE DA SILVA left his pump two days ago; no print of the order.
            op::click(f.btnnova);
            op::fill(f.dbecliente, u"2"_s);
            op::fill(f.DBEdit9, entered.toString(u"dd/MM/yyyy"_s));
            op::fill(f.DBEdit2, u"bomba dagua"_s);
            EXPECT_TRUE(op::pick(f.dblock1, u"ANA CAIXA"_s));
            op::type(f.DBMemo2, u"Vazamento no selo"_s);
            op::type(f.DBMemo3, u"Trocar o selo"_s);
            EXPECT_TRUE(op::pick(f.dblforma, u"CREDIARIO"_s));
            {
                ScriptedDialogs answers{Answer::No};
                op::click(f.btnnova);  // now "Gravar"
                EXPECT_EQ(answers.texts(), QStringList{u"Deseja emitir a OS?"_s});
            }

            // The repair done: the order taken from the open ones, a part
            // added, then closed.
            ASSERT_EQ(f.DBGrid2->model()->rowCount(), 1);
            // Enter on the list of open orders loads the order into the screen; the check before
            // it makes sure that the single row is the one just saved. Its number shows padded as
            // 000001.
            op::focus(f.DBGrid2);
            op::enter();
            ASSERT_EQ(f.label17->text(), u"000001"_s);
            op::click(f.BitBtn4);  // "Alterar"
            // Two packets at 7,50 are added as the part used, which gives the 15,00 checked on the
            // label and offered by the plan.
            op::scan(f.editbar, u"1"_s);
            op::scan(f.dbeqtd, u"2"_s);
            op::tab();
            EXPECT_EQ(f.label10->text(), u"15,00"_s);
            {
                // The first attempt to close is refused for the empty delivery date but puts
                // today's date in the box, so the second click below goes through without anything
                // being typed.
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.BitBtn3);
                EXPECT_EQ(answers.texts(), QStringList{u"Preencha a data de entrega!"_s});
            }
            EXPECT_EQ(f.DBEdit8->text(), today.toString(u"dd/MM/yyyy"_s));  // proposed
            // 5,00 down in cash; the rest in one instalment 30 days on.
            thenModal<Tfrmparcelas>([&](Tfrmparcelas& plan) {
                // The plan starts from the order's total. With 5,00 down, 10,00 is left for one
                // instalment, and the grace of 30 days sets its due date; the entries are checked
                // with these figures at the end of the step.
                EXPECT_EQ(plan.CurrencyEdit1->value(), Currency(15));
                op::fill(plan.edtcarencia, u"30"_s);
                op::fill(plan.edtentrada, u"5,00"_s);
                EXPECT_TRUE(op::pick(plan.cmbentrada, u"DINHEIRO"_s));
                EXPECT_EQ(plan.cmbentrada->currentText(), u"DINHEIRO"_s);
                op::click(plan.btncalcular);
                op::click(plan.btnconfirmar);
            });
            // One click asks three things: whether to make a plan, whether to confirm it, and
            // whether to print. The plan's window comes between the first and the second, handled
            // by the block above.
            ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::No};
            op::click(f.BitBtn3);
            EXPECT_EQ(answers.texts(), (QStringList{u"Deseja lançar as parcelas de pagamento?"_s,
                                                    u"Deseja formalizar este parcelamento?"_s,
                                                    u"Deseja emitir a OS?"_s}));

            // Found again among the orders, on the day it came in.
            thenModal<Tfrmedos>([&](Tfrmedos& search) {
                const QAbstractItemModel& list = *search.DBGrid1->model();
                ASSERT_EQ(list.rowCount(), 1);
                int date = -1;
                // The column is looked up by its heading, so that the check does not depend on the
                // grid's column order. The assertion on the index below stops before an index of
                // -1 is used.
                for (int column = 0; column < list.columnCount(); ++column)
                    if (list.headerData(column, Qt::Horizontal).toString() == u"Data"_s) date = column;
                ASSERT_GE(date, 0);
                EXPECT_EQ(list.index(0, date).data().toString(), entered.toString(u"dd/MM/yyyy"_s));
                op::click(search.btnsair);
            });
            op::click(f.btnprocurar);
            op::click(f.btnsair);
        });
        // The order as typed, closed.
        const ResultSet order = query(
            u"select ord_data, resp_codigo, ord_sinalizado, ord_equipamento, ord_solucao, ord_status, ord_total, "
            "ord_entregue, cli_codigo, ord_formapg from ordemserv"_s);
        ASSERT_EQ(order.rows.size(), 1);
        const QList<QVariant>& o = order.rows[0];
        EXPECT_EQ(o[0].toDate(), entered);
        EXPECT_EQ(o[1].toInt(), 1);  // ANA CAIXA
        EXPECT_EQ(o[2].toString(), u"Vazamento no selo"_s);
        EXPECT_EQ(o[3].toString(), u"BOMBA DAGUA"_s);
        EXPECT_EQ(o[4].toString(), u"Trocar o selo"_s);
        EXPECT_EQ(o[5].toString().trimmed(), u"5"_s);
        EXPECT_EQ(valueconversion::toCurrency(o[6]), Currency(15));
        EXPECT_EQ(o[7].toDate(), today);
        EXPECT_EQ(o[8].toInt(), 2);
        EXPECT_EQ(o[9].toInt(), 2);  // CREDIARIO
        // From 44 packets, four went to the sale in four instalments and two to this order,
        // leaving 38. The import step starts its weighted average from this number.
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"38,00"_s);
        // Its sale belongs to the open shift, and so do both of its entries.
        const ResultSet sale = query(
            u"select orc_caixa, cax_turno, cax_terminal, cax_data, orc_tipo from orcamento where ord_numero = 1"_s);
        ASSERT_EQ(sale.rows.size(), 1);
        // The sale made by the order has to carry the shift's operator, number, terminal and date,
        // because the closing gathers sales by shift. Its day is today's, although the order came
        // in two days ago.
        EXPECT_EQ(sale.rows[0][0].toInt(), 1);
        EXPECT_EQ(sale.rows[0][1].toInt(), 1);
        EXPECT_EQ(sale.rows[0][2].toInt(), 0);
        EXPECT_EQ(sale.rows[0][3].toDate(), today);
        EXPECT_EQ(sale.rows[0][4].toString().trimmed(), u"O"_s);
        const ResultSet entries = query(
            u"select ctr_debito, ctr_credito, ctr_pgto, ctr_vencto, ctr_titular, cax_codigo, cax_turno, cax_data "
            "from receber where ord_numero = 1 order by ctr_vencto"_s);
        ASSERT_EQ(entries.rows.size(), 2);
        // Ordering by due date puts the down payment first, since it is due today and the
        // instalment 30 days on. The names of the two references depend on that order.
        const QList<QVariant>& down = entries.rows[0];
        EXPECT_EQ(valueconversion::toCurrency(down[1]), Currency(5));
        EXPECT_EQ(down[2].toDate(), today);
        EXPECT_EQ(down[4].toString().trimmed(), u"Entrada"_s);
        const QList<QVariant>& owed = entries.rows[1];
        EXPECT_EQ(valueconversion::toCurrency(owed[0]), Currency(10));
        EXPECT_EQ(valueconversion::toCurrency(owed[1]), Currency());
        EXPECT_TRUE(owed[2].isNull());
        EXPECT_EQ(owed[3].toDate(), today.addDays(30));
        // Both entries must name the shift too, the open one as well as the one already received.
        // The closing counts the 10,00 owed among the sales on account and the 5,00 down among the
        // cash.
        for (const QList<QVariant>& entry : entries.rows) {
            EXPECT_EQ(entry[5].toInt(), 1);
            EXPECT_EQ(entry[6].toInt(), 1);
            EXPECT_EQ(entry[7].toDate(), today);
        }
    });

    // The day's cash closing as its report shows it (saved as `pdf` when
    // one is named), and the figure its report shows under a caption (the
    // first one: sales come first).
    const auto closingReport = [&](const QString& pdf = {}) {
        // The text is gathered inside the preview and returned after both windows have closed.
        // Each printed text goes on a line of its own, and that layout is what lets figure find
        // the amount on the line after its caption.
        QString text;
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            thenModal<Tfrmrelcaixa>([&](Tfrmrelcaixa& r) {
                op::fill(r.edtdata, today.toString(u"dd/MM/yyyy"_s));
                // The shift is chosen by its operator; when the row cannot be clicked, a list with
                // a single row is accepted as well, since that row can only be the day's shift.
                EXPECT_TRUE(op::clickRow(r.DBGrid1, u"ANA CAIXA"_s) || r.DBGrid1->model()->rowCount() == 1);
                thenModal<ReportPreview>([&](ReportPreview& preview) {
                    for (const Page& page : preview.model().pages) text += page.texts().join(u'\n') + u'\n';
                    // Saving is done just for the first closing. The other calls pass no name, so
                    // the many before-and-after comparisons write no files.
                    if (!pdf.isEmpty()) {
                        ScriptedDialogs answers{pdf};
                        op::click(op::button(&preview, u"Salvar"_s));
                    }
                    op::click(op::button(&preview, u"Fechar"_s));
                });
                op::click(r.btnimprimir);
                r.close();
            });
            op::click(f.btnrelatorio);
            f.close();
        });
        return text;
    };
    // The caption has to match a whole line, and the amount is the line right after it. A caption
    // that is absent records a failure and yields zero, as does a line that is not a number, so
    // the sums of the callers still work out to something printable.
    const auto figure = [](const QString& report, const QString& caption) {
        const QStringList lines = report.split(u'\n');
        const qsizetype at = lines.indexOf(caption);
        EXPECT_GE(at, 0) << caption.toStdString() << " not in the cash closing:\n" << report.toStdString();
        return at < 0 ? Currency() : Currency::parse(lines.value(at + 1)).value_or(Currency());
    };

    step("cash closing", [&] {
        const QString pdf = QDir(folder()).filePath(u"fechamento.pdf"_s);
        const QString closing = closingReport(pdf);
        QFile saved(pdf);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "the closing was not saved as PDF";
        // The first five bytes are the signature of a PDF file. They show that a real document was
        // written and not an empty or foreign file.
        EXPECT_TRUE(saved.read(5).startsWith("%PDF-"));
        // The day's figures, each beside its caption: cash sales 15,00 + 27,00
        // and the service order's 5,00 down, on account 56,70 + 30,00 and the
        // order's 10,00, instalments received 28,90 (the down payment not again),
        // opened with 100,00, withdrawn 30,00: the drawer holds 145,90.
        const std::pair<QString, QString> figures[] = {
            {u"CREDIARIO"_s, u"96,70"_s},          {u"DINHEIRO"_s, u"47,00"_s},
            {u"Total das Vendas"_s, u"143,70"_s},  {u"Total dos Recebimentos"_s, u"28,90"_s},
            {u"Fundo de Caixa"_s, u"100,00"_s},    {u"PAGAMENTO DO GAS"_s, u"-30,00"_s},
            {u"Total do Caixa"_s, u"145,90"_s}};
        // The caption and its amount are searched as one text joined by a line break, so an amount
        // printed beside another caption does not count.
        for (const auto& [caption, amount] : figures)
            EXPECT_TRUE(closing.contains(caption + u'\n' + amount))
                << (caption + u' ' + amount).toStdString() << " not in the closing:\n" << closing.toStdString();
        // The payments stored under forms marked as cash are summed apart from the report: 15,00 +
        // 27,00 + 5,00. It checks the data the report was made from.
        EXPECT_EQ(money(u"select sum(opg_real) from orcapg o join formapg f on f.fpg_codigo = o.fpg_codigo "
                        "where f.fpg_credito = 'S'"_s),
                  u"47,00"_s);
    });

    step("a cash sale to a named customer reopened for one more item", [&] {
        // PADARIA ESQUINA pays a packet of sugar in cash, then takes another.
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            // One packet of sugar at 5,49 is sold to a named customer, so the order can later be
            // reopened and also continue on his account.
            sell(f, {{u"3"_s, u"1"_s}});
            op::fill(f.Edit9, u"3"_s);
            op::fill(f.edit3, u"1"_s);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"5,49"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        // Reopening keeps the document number, so this one parameter serves the checks after each
        // of the three closings.
        const Params sale{{u"n"_s, value(u"select max(orc_numero) from orcamento"_s)}};
        const QString of = u"select %1 from orcamento where orc_numero = :n"_s;
        const int first = value(of.arg(u"orc_pedido"_s), sale).toInt();
        ASSERT_GT(first, 0);
        ASSERT_EQ(value(of.arg(u"cli_codigo"_s), sale).toInt(), 3);
        // The stock is read after the first packet has left. The later checks take one and then
        // two more from it, which shows that reopening did not take the first packet again.
        const Currency sugar = valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 3"_s));
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            procureForReversal(f.btnprocurar, first);
            // The reopened sale must show its one stored line before a second is typed.
            ASSERT_EQ(f.dbgitens->model()->rowCount(), 1);
            sell(f, {{u"3"_s, u"1"_s}});
            op::fill(f.edit3, u"1"_s);
            EXPECT_EQ(f.recebido->text(), u"5,49"_s);  // the first packet's cash stays: the second is to pay
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"5,49"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        const int again = value(of.arg(u"orc_pedido"_s), sale).toInt();
        EXPECT_EQ(again, first);  // closed again, it keeps its order number
        // Two packets at 5,49 make 10,98 on the document, while the customer paid 5,49 twice. The
        // entries, the credits and the payment lines are each compared with the same 10,98.
        EXPECT_EQ(money(of.arg(u"onf_total"_s), sale), u"10,98"_s);
        EXPECT_EQ(valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 3"_s)),
                  sugar - Currency(1));
        // Each packet's cash entry, settled.
        const QString settled = u"select %1 from receber where orc_numero = :n"_s;
        EXPECT_EQ(count(settled.arg(u"count(*)"_s), sale), 2);
        EXPECT_EQ(money(settled.arg(u"sum(ctr_credito)"_s), sale), u"10,98"_s);
        EXPECT_EQ(money(settled.arg(u"sum(ctr_debito)"_s), sale), u"10,98"_s);
        EXPECT_EQ(value(settled.arg(u"max(ctr_pgto)"_s), sale).toDate(), today);
        EXPECT_EQ(money(u"select sum(opg_real) from orcapg where orc_numero = :n"_s, sale), u"10,98"_s);

        // Reversed once more, the bakery takes a third packet on account in
        // two instalments: the cash taken stays, the new packet is owed.
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            procureForReversal(f.btnprocurar, again);
            sell(f, {{u"3"_s, u"1"_s}});
            // Now one packet is put on account in two instalments, and the only question is still
            // the one about printing. The amount handed to the helper is the 5,49 not yet paid,
            // not the order's 16,47.
            EXPECT_EQ(payOnAccount(f, u"2"_s, u"5,49"_s), QStringList{u"Deseja imprimir o pedido?"_s});
        });
        EXPECT_EQ(value(of.arg(u"orc_pedido"_s), sale).toInt(), again);
        // Four entries are the two cash ones and the two new instalments. Debits add up to 16,47,
        // three times 5,49, and credits stay at 10,98, so 5,49 is owed.
        EXPECT_EQ(count(settled.arg(u"count(*)"_s), sale), 4);
        EXPECT_EQ(money(settled.arg(u"sum(ctr_debito)"_s), sale), u"16,47"_s);
        EXPECT_EQ(money(settled.arg(u"sum(ctr_credito)"_s), sale), u"10,98"_s);
        EXPECT_EQ(valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 3"_s)),
                  sugar - Currency(2));
    });

    // A sale given up ("&Desistir") leaves the screen: F11 finds nothing to
    // pay, the document stays cancelled, dated and unpaid, and the sale made
    // again is a new document, paid and counted once in the cash closing; at
    // the default counter and, set up as a weighing shop, at the weighing one.
    step("a sale given up then attempted again at both counters", [&] {
        const auto sugar = [&] {
            return valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 3"_s));
        };
        const auto lastDocument = [&] { return value(u"select max(orc_numero) from orcamento"_s).toInt(); };
        const auto orderNumber = [&](int document) {
            return value(u"select orc_pedido from orcamento where orc_numero = :n"_s, {{u"n"_s, document}}).toInt();
        };
        // The document given up as the database keeps it: cancelled today,
        // dated and timed, no number, nothing paid.
        const auto expectGivenUp = [&](int number) {
            const Params doc{{u"n"_s, number}};
            EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :n and orc_datacancel = cast(shop_now() as date) "
                            "and coalesce(orc_pedido, 0) = 0 and orc_data = cast(shop_now() as date) and orc_hora is not null"_s,
                            doc),
                      1);
            // The two tables are the payment lines and the account. A sale that was given up may
            // have a row in neither, or the closing would count money that never came in.
            for (const char* table : {"orcapg", "receber"})
                EXPECT_EQ(count(u"select count(*) from %1 where orc_numero = :n"_s.arg(QLatin1String(table)), doc), 0)
                    << table;
        };
        // The drawer and the stock are read before the two counters are tried. The two sales made
        // again are then expected to add 10,98 to one and take two packets from the other.
        const Currency drawer = figure(closingReport(), u"Total do Caixa"_s), stock = sugar();

        int given = 0;
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{u"3"_s, u"1"_s}});  // to the payment panel, and given up there
            // The document's number is read while the sale is on the screen, before it is given
            // up; afterwards the highest number would belong to the next sale.
            given = lastDocument();
            op::click(f.btndesistir);
            EXPECT_FALSE(f.Panel5->isVisible());
            EXPECT_EQ(f.st2->text(), u"00000"_s);
            EXPECT_EQ(f.label40->text().trimmed(), u"0,00"_s);
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 0);
            // With no sale on the screen F11 opens the documents browser instead of the payment
            // panel, so a handler that leaves it has to be waiting, or the key press would not
            // return.
            thenModal<Tfrmedorca>([&](Tfrmedorca& browser) { op::click(browser.btnsair); });
            op::key(Qt::Key_F11, f.editbar);  // nothing to pay: the documents, left at once
            EXPECT_FALSE(f.Panel5->isVisible());
            sell(f, {{u"3"_s, u"1"_s}});
            op::fill(f.edit3, u"1"_s);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"5,49"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        expectGivenUp(given);
        // The sale made again must have a higher document number: the cancelled document is not
        // taken up again, and so keeps its own date and state.
        EXPECT_GT(lastDocument(), given);
        EXPECT_GT(orderNumber(lastDocument()), 0);
        EXPECT_EQ(sugar(), stock - Currency(1));

        // From here to the end of the step the shop is a weighing one, because the guard lives as
        // long as this lambda. That includes the closing printed in the last check.
        const auto shop = asShop(u"QUIT"_s);
        fromMenu<Tfrmbalcao8>("PedidodeVenda1", [&](Tfrmbalcao8& f) {
            const auto weigh = [&] { typeLine(f, u"3"_s, u"1"_s); };
            weigh();
            given = lastDocument();
            op::click(f.BitBtn2);
            EXPECT_EQ(f.st->text(), u"00000"_s);
            EXPECT_EQ(f.label40->text().trimmed(), u"0,00"_s);
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 0);
            thenModal<Tfrmedorca>([&](Tfrmedorca& browser) { op::click(browser.btnsair); });
            op::key(Qt::Key_F11, f.editbar);
            EXPECT_FALSE(f.Panel5->isVisible());
            weigh();
            // At this counter F11 opens the payment panel when there is something to pay, while
            // the same key a few lines above, with an empty sale, opened the browser.
            op::key(Qt::Key_F11, f.editbar);
            ASSERT_TRUE(f.Panel5->isVisible());
            op::fill(f.edit3, u"1"_s);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"5,49"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        expectGivenUp(given);
        EXPECT_GT(orderNumber(lastDocument()), 0);
        EXPECT_EQ(sugar(), stock - Currency(2));
        // The two sales made again, 5,49 each, in the drawer; nothing of those given up.
        EXPECT_EQ(figure(closingReport(), u"Total do Caixa"_s), drawer + Currency::parse(u"10,98").value());
    });

    step("supplier NF-e import", [&] {
        NfeXmlInvoice invoice;
        NfeXmlItem biscuit;
        biscuit.code = u"BIS400"_s;
        biscuit.name = u"BISCOITO AMANTEIGADO 400G"_s;
        // The amounts are consistent with one another, as a real note's would be: 24 at 4,50 make
        // 108,00, 10 at 13,00 make 130,00, and the two duplicates of 119,00 add up to the same
        // 238,00.
        biscuit.quantity = u"24.0000"_s;
        biscuit.unitValue = u"4.5000000000"_s;
        biscuit.total = u"108.00"_s;
        // The second item starts as a copy of the first, so the fields not named below keep equal
        // values in both.
        NfeXmlItem coffee = biscuit;
        coffee.code = u"CAF500"_s;
        coffee.name = u"CAFE TORRADO 500G"_s;
        coffee.quantity = u"10.0000"_s;
        coffee.unitValue = u"13.0000000000"_s;
        coffee.total = u"130.00"_s;
        invoice.items = {biscuit, coffee};
        invoice.dups = {{u"001"_s, today.addDays(30).toString(Qt::ISODate), u"119.00"_s},
                        {u"002"_s, today.addDays(60).toString(Qt::ISODate), u"119.00"_s}};
        const QString file = writeSupplierNfe(folder(), u"distribuidora-4321.xml"_s, invoice);

        fromMenu<TFrmcompra1>("EntradadeMercadoriasComPrecodeVenda1", [&](TFrmcompra1& f) {
            op::click(f.btngravar);  // "Nova Nota"
            // The company has to be chosen before the file is read. A later step shows that the
            // import is refused while this box is empty.
            EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));  // the company that receives it
            {
                ScriptedDialogs answers{file};
                op::click(f.RzBitBtn4);
            }
            EXPECT_EQ(f.btngravar->text(), u"&Confirmar"_s);
            EXPECT_TRUE(op::pick(f.dblfin, u"BOLETO"_s));  // the duplicates come by boleto
            {
                // The two questions are whether the note is complete and whether to make payment
                // instalments on the screen. No to the second is right here, since the note brings
                // its own duplicates and the two payables are checked below.
                ScriptedDialogs answers{Answer::Yes, Answer::No};
                op::click(f.btngravar);
            }
            op::click(f.RzBitBtn3);  // "Sair"
        });
        // A file taken in is moved from the xml folder to its importados subfolder, so the same
        // note is not offered again. Both places are checked, as a copy without the removal would
        // pass the second check alone.
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"xml/importados/distribuidora-4321.xml"_s)));
        EXPECT_EQ(count(u"select count(*) from compra"_s), 1);
        EXPECT_EQ(count(u"select count(*) from fornecedor"_s), 1);  // the supplier registered in the morning
        // The quantities received are added to what the day left: 38 + 24 = 62 and, for the
        // coffee, 17 + 10 = 27.
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s), u"62,00"_s);
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 2"_s), u"27,00"_s);
        // Weighted: 38 at 4,00 and 24 at 4,50; 17 at 12,00 and 10 at 13,00.
        EXPECT_EQ(money(u"select customedio from produtos where pro_codigo = 1"_s), u"4,19"_s);
        // The average weighs the old stock with the new: (17 x 12,00 + 130,00) / 27 = 334 / 27 =
        // 12,37. For the biscuits it is (152,00 + 108,00) / 62 = 4,19.
        EXPECT_EQ(money(u"select customedio from produtos where pro_codigo = 2"_s), u"12,37"_s);
        // The plain cost is replaced by the last purchase price, 4,50, and not by the average. The
        // margins report and the purchase steps later tell these two columns apart.
        EXPECT_EQ(money(u"select custo from produtos where pro_codigo = 1"_s), u"4,50"_s);
        const ResultSet payables = query(u"select ctp_vencto, ctp_debito from pagar order by ctp_vencto"_s);
        ASSERT_EQ(payables.rows.size(), 2);
        EXPECT_EQ(payables.rows[0][0].toDate(), today.addDays(30));
        EXPECT_EQ(payables.rows[1][0].toDate(), today.addDays(60));
        EXPECT_EQ(money(u"select sum(ctp_debito) from pagar"_s), u"238,00"_s);
    });

    // A receipt typed again on the screen of `entry` and its deletion
    // confirmed with "EXCLUIR": refused, naming the payable paid (`paid`),
    // and the receipts, their items, the payables and the stock stay.
    const auto deletionRefused = [&](const char* entry, const QString& number, const QString& paid) {
        // The snapshot joins receipts, items, payables and every product's stock in one text.
        // Selecting from rdb$database, which has one row, lets several independent subqueries come
        // back as a single value.
        const auto receipts = [&] {
            return value(u"select (select count(*) from compra) || ':' || "
                         "(select count(*) || ':' || sum(ico_quantidade) from itenscompra) || ':' || "
                         "(select count(*) || ':' || sum(ctp_debito) || ':' || sum(coalesce(ctp_credito, 0)) "
                         "from pagar) || ':' || (select list(qtdatual) from produtos) from rdb$database"_s)
                .toString();
        };
        const QString before = receipts();
        fromMenu<TFrmcompra1>(entry, [&](TFrmcompra1& f) {
            op::click(f.btngravar);  // "Nova Nota"
            EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));
            op::fill(f.dbedit14, u"1"_s);
            op::fill(f.dbenota, number);
            {
                // The three dialogs come while the series box is being left, as supplier, number
                // and series together identify a note already stored. So the script is made before
                // that box is filled, not before a button.
                ScriptedDialogs answers{Answer::Yes, u"EXCLUIR"_s, Answer::Ok};
                op::fill(f.dbedit5, u"1"_s);
                ASSERT_EQ(answers.texts().size(), 3) << answers.texts().join(u" | "_s).toStdString();
                const QString refusal = answers.texts()[2];
                EXPECT_TRUE(refusal.startsWith(
                    u"Esta nota tem parcelas já pagas ao fornecedor, que não podem ser apagadas:\nLcto "_s))
                    << refusal.toStdString();
                EXPECT_TRUE(refusal.contains(paid)) << refusal.toStdString();
            }
            // The button's text shows that the screen has gone back to its starting state and does
            // not hold the refused note for editing.
            EXPECT_EQ(f.btngravar->text(), u"&Nova Nota"_s);
            op::click(f.RzBitBtn3);  // "Sair"
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(receipts(), before);
    };

    step("a receipt whose payable was paid is not deleted", [&] {
        // The supplier's first duplicate paid whole from the shop's account.
        const QString first = u"select %1 from pagar where ctp_vencto = :v"_s;
        // The payable is found by its due date; the two duplicates of the note are 30 and 60 days
        // ahead, so this one row is the first.
        const Params due{{u"v"_s, today.addDays(30)}};
        fromMenu<Tfrmpagfor>("Pagamentos1", [&](Tfrmpagfor& f) {
            op::type(f.Edit1, u"DISTRIBUIDORA"_s);
            thenModal<Tfrmpgfor>([&](Tfrmpgfor& account) {
                ASSERT_TRUE(op::clickRow(account.DBGrid1, today.addDays(30).toString(u"dd/MM/yyyy"_s)));
                // The button opens the payment of the selected row. Amount and date are typed into
                // the form and the same button that starts entries elsewhere saves it.
                op::click(account.btnbaixar);
                op::fill(account.edtcredito, u"119,00"_s);
                op::fill(account.edtpagamento, today.toString(u"dd/MM/yyyy"_s));
                op::click(account.btnincluir);  // now "Gravar"
                op::click(account.btnsair);
            });
            op::click(f.btnpagamentos);
            op::click(f.btnsair);
        });
        EXPECT_EQ(money(first.arg(u"ctp_credito"_s), due), u"119,00"_s);
        EXPECT_EQ(value(first.arg(u"ctp_dtpg"_s), due).toDate(), today);

        // Typed again, its deletion refused for the duplicate paid.
        deletionRefused("EntradadeMercadoriasComPrecodeVenda1", u"4321"_s, u"valor 119,00, pago 119,00"_s);
    });

    step("the second duplicate paid in part stays in the commitments and the cash flow for the rest", [&] {
        const QString due = today.addDays(60).toString(u"dd/MM/yyyy"_s);
        fromMenu<Tfrmpagfor>("Pagamentos1", [&](Tfrmpagfor& f) {
            op::type(f.Edit1, u"DISTRIBUIDORA"_s);
            thenModal<Tfrmpgfor>([&](Tfrmpgfor& account) {
                ASSERT_TRUE(op::clickRow(account.DBGrid1, due));
                op::click(account.btnbaixar);
                // Of the 119,00 just 50,00 is paid, leaving 69,00. The two reports below are
                // expected to show the rest and not the original amount.
                op::fill(account.edtcredito, u"50,00"_s);
                op::fill(account.edtpagamento, today.toString(u"dd/MM/yyyy"_s));
                op::click(account.btnincluir);  // now "Gravar"
                op::click(account.btnsair);
            });
            op::click(f.btnpagamentos);
            op::click(f.btnsair);
        });
        EXPECT_EQ(money(u"select ctp_credito from pagar where ctp_vencto = :v"_s, {{u"v"_s, today.addDays(60)}}),
                  u"50,00"_s);
        // 69,00 of its 119,00 still owed.
        fromMenu<Tfrmcompro>("CompromissosFinanceiros1", [&](Tfrmcompro& f) {
            // Both ends of the period are the due date itself, so nothing else that falls due in
            // between can enter the total.
            op::fill(f.edtdata1, due);
            op::fill(f.edtdata2, due);
            EXPECT_TRUE(op::clickRow(f.grdpagar, u"69,00"_s));
            EXPECT_EQ(f.lbltotpagar->text(), u"69,00"_s);
            f.close();
        });
        QStringList flow;
        fromMenu<TFRMFLUXO>("FluxodeCaixa1", [&](TFRMFLUXO& f) {
            op::fill(f.edtdata1, due);
            op::fill(f.edtdata2, due);
            thenModal<ReportPreview>([&](ReportPreview& preview) {
                // The printed texts are kept as a list, which makes it possible to count how often
                // an amount appears as a text of its own.
                for (const Page& page : preview.model().pages) flow += page.texts();
                preview.close();
            });
            op::click(f.btnimprimir);
            op::click(f.btnsair);
        });
        EXPECT_TRUE(flow.contains(due)) << flow.join(u' ').toStdString();
        EXPECT_EQ(flow.count(u"69,00"_s), 2) << flow.join(u' ').toStdString();  // the day's "A Pagar" and its total
    });

    // São Paulo's homologation service, reached by the address of the
    // program's own table, answers on loopback as the NF-e tests have it and
    // judges every request as the authority does (no canned answer); its
    // test certificate is this company's, CNPJ 11.222.333/0001-81. The
    // service of a screen trusts the stand-in's certificates (the addresses
    // stay the program's own).
    CertificadosTeste certificados;
    // The authority and its certificates live in the test's body, not in a step, because later
    // steps cancel, consult or invoice again notes that it authorised earlier. It is built on
    // certificados, declared before it and therefore destroyed after it.
    AutoridadeDeHomologacao sefaz{certificados};
    const QString store = CertificateStore::root();
    // The certificate store's location is global to the program, so the guard puts it back when
    // the test ends, also after a failed assertion. It reads the saved path by reference, and the
    // path is declared before the guard so that it outlives it.
    const auto storeBack = qScopeGuard([&] { CertificateStore::setRoot(store); });
    // The protocol under which the stand-in authorised the note of `key`.
    const auto protocolOf = [&](const QString& key) {
        // The note may be absent, and the failure is then recorded without stopping, as this
        // lambda returns a text. Callers assert that the protocol is not empty before they compare
        // it.
        const auto held = sefaz.julgadora.Nota(key);
        EXPECT_TRUE(held) << "not authorised: " << key.toStdString();
        return held ? held->nProt : QString();
    };
    QString firstProtocol;
    // On the emission screen: the company, Enter: the note's header, on to
    // its CFOP.
    const auto noteHeader = [&](Tfrmorca& f) {
        // Entering past the company is what creates the document on this screen, and
        // NumeroOrcamento has its number from then on. The focus check shows that the header is
        // ready for the fields that follow.
        EXPECT_TRUE(op::pick(f.dblempresa, u"MERCEARIA"_s));
        op::enter();
        EXPECT_GT(NumeroOrcamento, 0);
        EXPECT_EQ(QApplication::focusWidget(), f.DBEdit19);
    };
    // Each item: its code, its quantity, then Enter through its fields;
    // leaving the last one stores it.
    const auto noteItem = [&](Tfrmorca& f, const QString& code, const QString& quantity) {
        // The number of fields an item shows is not assumed: Enter is pressed until the focus is
        // back in the code box, which is the sign that the item was stored. The limit of 30 ends
        // the loop if the focus never returns, and the assertion then reports it.
        op::scan(f.editbar, code);
        op::scan(f.dbeqtd, quantity);
        for (int field = 0; field < 30 && QApplication::focusWidget() != f.editbar; ++field) {
            // The tax code is typed just when the box is empty, so a product registered with one
            // of its own keeps it. The first products of the day have none, while those made by
            // the product helper bring 102.
            if (QApplication::focusWidget() == f.DBEdit26 && f.DBEdit26->text().trimmed().isEmpty())
                op::type(f.DBEdit26, u"102"_s);  // Simples Nacional without credit
            op::enter();
        }
        ASSERT_EQ(QApplication::focusWidget(), f.editbar) << "the item was not stored";
    };

    // "Salvar" answered Sim to the stock and to the note: the note authorised,
    // then "Desistir" and the screen closed. The note's key.
    const auto emitAndLeave = [&](Tfrmorca& f) {
        QString key;
        {
            ScriptedDialogs answers{Answer::Yes, Answer::Yes};  // lower the stock; emit the note
            op::click(f.btnpedido);
        }
        // The print button is enabled when the note was authorised. If it was not, the screen's
        // message box holds the reason, and its text is put in the failure.
        EXPECT_TRUE(f.BitBtn7->isEnabled()) << f.Memo5->toPlainText().toStdString();
        TNotasFiscais& notes = f.emissao().ZEDuNFe1().NotasFiscais();
        // The key is read while the note is still on the screen, before it is given up; the count
        // guards against an empty list when the emission failed. Callers then get an empty key,
        // and looking it up finds no note.
        if (notes.Count() > 0) key = notes[0].NumID();
        op::click(f.BitBtn3);  // "Desistir"
        f.close();
        return key;
    };

    step("NF-e of a sale", [&] {
        // The accountant hands over the company's A1 certificate: a PFX file
        // in the program's folder. The computer's own store holds none.
        const QString pfx = certificados.GravarPfx(folder());
        // The program's certificate store is pointed at a folder of this shop, so that neither the
        // result nor the computer's real store depends on the other.
        CertificateStore::setRoot(QDir(folder()).filePath(u"certificados"_s));

        // The company's invoice data and its certificate, on its register.
        fromMenu<Tfrmempresas>("Empresas1", [&](Tfrmempresas& f) {
            op::fill(f.edtempresa, u"1"_s);
            // The assertion waits for the company to be loaded by its code before anything else is
            // typed; saving over an unloaded form would wipe what the first step registered.
            ASSERT_EQ(f.edtdescricao->text(), u"MERCEARIA BOA VISTA LTDA"_s);
            op::fill(f.edtcfop, u"5102"_s);
            op::fill(f.edtmodelonota, u"55"_s);
            op::fill(f.edtserienf, u"1"_s);
            EXPECT_TRUE(op::choose(f.rgsonota, u"Pergunta a nota"_s));
            // Each box is paired with the library name it has to offer, and the message names the
            // one that could not be picked.
            for (const auto& [box, library] : {std::pair{f.cbSSLLib, u"libOpenSSL"_s},
                                               std::pair{f.cbCryptLib, u"cryOpenSSL"_s},
                                               std::pair{f.cbHttpLib, u"httpOpenSSL"_s},
                                               std::pair{f.cbXmlSignLib, u"xsXmlSec"_s}})
                EXPECT_TRUE(op::pick(box, library)) << library.toStdString();
            {
                ScriptedDialogs file{pfx};
                op::click(f.btnarquivo);
            }
            op::fill(f.edtsenhassl, certificados.senha);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        const QString company = u"select %1 from empresa where emp_empresa = 1"_s;
        EXPECT_EQ(value(company.arg(u"caminossl"_s)).toString(), pfx);
        // The stored column may not contain the password as typed. The step after this one types a
        // wrong one and then the right one again on the same box.
        EXPECT_FALSE(value(company.arg(u"senhassl"_s)).toString().contains(certificados.senha));
        EXPECT_EQ(value(company.arg(u"cfop"_s)).toString(), u"5102"_s);
        EXPECT_EQ(value(company.arg(u"emp_modelonota"_s)).toInt(), 55);
        EXPECT_EQ(value(company.arg(u"sonota"_s)).toString(), u"S"_s);
        EXPECT_EQ(value(company.arg(u"ssllib"_s)).toInt(), 1);

        // The company's NF-e settings: homologation, the folder of the notes,
        // and the certificate chosen among those the computer knows.
        const QString notes = QDir(folder()).filePath(u"nfe"_s);
        fromMenu<Tfrmconfnfe>("ConfiguracaodaNotaFiscalEletronica1", [&](Tfrmconfnfe& f) {
            op::click(f.btnincluir);
            EXPECT_TRUE(op::pick(f.dblempresa, u"MERCEARIA"_s));
            EXPECT_TRUE(op::choose(f.rgambiente, u"Homologação"_s));
            op::fill(f.edtenvio, notes);
            // The list opens modally from btncertificado below, so its handler is set up first.
            // The row is found by the certificate's serial number, which is expected in the box,
            // in the settings and on the company afterwards.
            thenModal<TfrmSeletorCertificado>([&](TfrmSeletorCertificado& picker) {
                EXPECT_TRUE(op::clickRow(picker.grade(), u"4A1B2C3D5E6F"_s));
                op::click(op::button(&picker, u"OK"_s));
            });
            op::click(f.btncertificado);
            EXPECT_EQ(f.edtcertificado->text(), u"4A1B2C3D5E6F"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            f.close();
        });
        const QString settings = u"select %1 from confnfe where emp_codigo = 1"_s;
        // These settings are not in the shop's main database but in the one behind
        // dmvend->zsqlite, hence the direct call instead of the test's value helper.
        EXPECT_EQ(dmvend->zsqlite->value(settings.arg(u"cfg_ambiente"_s)).toString(), u"H"_s);
        EXPECT_EQ(dmvend->zsqlite->value(settings.arg(u"cfg_envio"_s)).toString(), notes);
        EXPECT_EQ(dmvend->zsqlite->value(settings.arg(u"cfg_certificado"_s)).toString(), u"4A1B2C3D5E6F"_s);
        // Choosing the certificate in the settings also writes its serial number on the company's
        // register, the same column that an earlier step expected to stay unchanged.
        EXPECT_EQ(value(company.arg(u"seriecert"_s)).toString(), u"4A1B2C3D5E6F"_s);

        // What the note must leave: the stock less what it sells, and JOSE
        // DA SILVA's account as the day left it, the note paid in cash.
        const auto stock = [&](int product) {
            return valueconversion::toCurrency(
                value(u"select qtdatual from produtos where pro_codigo = :p"_s, {{u"p"_s, product}}));
        };
        // Stock, balance and the number of entries are taken before the note is made, because
        // earlier steps have moved them. The checks at the end of the step are differences from
        // these values.
        const Currency biscuits = stock(1), coffee = stock(2);
        const Params jose{{u"cli"_s, 2}};
        const QString owes = u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = :cli"_s;
        const QString owed = money(owes, jose);
        const QString balance = money(u"select saldo from saldocli where cli_codigo = :cli"_s, jose);
        const int receivables = count(u"select count(*) from receber"_s);

        int document = 0;
        QString key, pdf;
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            // Each opened screen has an emission service of its own, so it has to be pointed at
            // the local authority each time, before anything is sent. A screen opened without this
            // call would use the service's usual configuration.
            sefaz.Configura(f.emissao());
            noteHeader(f);
            document = NumeroOrcamento;
            ASSERT_GT(document, 0);
            // The company's CFOP, proposed as the box is entered, is typed
            // over (a slip); the search beside it hands the right one back.
            EXPECT_EQ(f.DBEdit19->text(), u"5102"_s);
            // The text goes to the box that has the focus, which is the CFOP box after the header.
            // Typing replaces the proposed value, and the search that follows has to put the right
            // one back.
            op::keys(u"5405"_s);
            op::tab();
            EXPECT_EQ(f.DBEdit19->text(), u"5405"_s);
            thenModal<TFRMCFO>([&](TFRMCFO& search) {
                EXPECT_TRUE(search.isModal());
                EXPECT_TRUE(op::clickRow(search.DBGrid1, u"5102"_s));
                op::click(search.btnaceitar);
            });
            op::click(f.BitBtn5);
            EXPECT_EQ(f.DBEdit19->text(), u"5102"_s);
            op::fill(f.dbecliente, u"2"_s);  // JOSE DA SILVA
            EXPECT_EQ(f.dbenome->text(), u"JOSE DA SILVA"_s);
            EXPECT_TRUE(op::pick(f.dblfin, u"DINHEIRO"_s));

            noteItem(f, u"1"_s, u"2"_s);
            noteItem(f, u"2"_s, u"1"_s);
            EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, document}}), 2);
            // Two packets at 7,50 and one at 18,90 make 33,90. The amount is given in plain form
            // with a point, which parsePlain reads, unlike the comma form used in the boxes.
            EXPECT_EQ(f.CurrencyEdit3->value(), *Currency::parsePlain(u"33.90"));

            {
                ScriptedDialogs answers{Answer::Yes, Answer::Yes};  // lower the stock; emit the note
                op::click(f.btnpedido);
                ASSERT_EQ(answers.texts().size(), 2)
                    << answers.texts().join(u" | "_s).toStdString() << f.Memo5->toPlainText().toStdString();
                EXPECT_EQ(answers.texts()[1], u"Deseja emitir a nota fiscal?"_s);
            }
            ASSERT_TRUE(f.BitBtn7->isEnabled()) << f.Memo5->toPlainText().toStdString();
            // The reference points into the screen's own list, so it is used while the screen is
            // open. Only the key is copied out, for the checks that follow the closing.
            NotaFiscal& nota = f.emissao().ZEDuNFe1().NotasFiscais()[0];
            key = nota.NumID();
            EXPECT_EQ(NFeFixture::validar(nota), QString());
            EXPECT_EQ(nota.NFe().det.Count(), 2);
            EXPECT_EQ(nota.NFe().Emit.CNPJCPF, u"11222333000181"_s);
            // This is the code that was stored through the city picked on the company's register,
            // now as a number in the XML's address.
            EXPECT_EQ(nota.NFe().Emit.enderEmit.cMun, 3516200);

            // "Imprimir Danfe": shown, then saved as PDF; no e-mail.
            pdf = notes + u"/pdf/"_s + key + u"-nfe.pdf"_s;
            thenModal<ReportPreview>([&](ReportPreview& preview) {
                QString shown;
                for (const Page& page : preview.model().pages) shown += page.texts().join(u'\n');
                EXPECT_TRUE(shown.contains(u"MERCEARIA BOA VISTA LTDA"_s)) << shown.toStdString();
                EXPECT_TRUE(shown.contains(u"CAFE TORRADO 500G"_s)) << shown.toStdString();
                preview.close();
            });
            // Two dialogs follow the preview: the message with the file's path and an offer
            // answered No. The handler for the preview is set up before them because it is shown
            // first, within the same click.
            ScriptedDialogs answers{Answer::Ok, Answer::No};
            op::click(f.BitBtn7);
            EXPECT_EQ(answers.texts().value(0), DanfeGravado + pdf);
            f.close();
        });
        const Params note{{u"n"_s, document}};
        // The first note of the shop takes number 1. The next step expects 2, so a note inserted
        // before it would shift both.
        EXPECT_EQ(value(u"select onf_nota from orcamento where orc_numero = :n"_s, note).toInt(), 1);
        EXPECT_EQ(value(u"select cli_codigo from orcamento where orc_numero = :n"_s, note).toInt(), 2);
        firstProtocol = protocolOf(key);
        ASSERT_FALSE(firstProtocol.isEmpty());
        EXPECT_EQ(value(u"select nfe_protocolo from nfe where orc_numero = :n"_s, note).toString(), firstProtocol);
        EXPECT_EQ(value(u"select nfe_status from nfe where orc_numero = :n"_s, note).toString().trimmed(), u"E"_s);
        ASSERT_EQ(key.size(), 44);
        // In the 44 digits of the key the issuer's CNPJ takes positions 7 to 20, which is offset 6
        // and length 14 here. It shows that the key was built for this company.
        EXPECT_EQ(key.mid(6, 14), u"11222333000181"_s);
        QStringList saved;
        // The folder layout under the notes' directory is left open: the file is searched by its
        // name, which is the key followed by -nfe.xml, in all subfolders.
        for (QDirIterator it(notes, {key + u"-nfe.xml"_s}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            saved << it.next();
        ASSERT_FALSE(saved.isEmpty()) << "the authorised note's XML was not saved under " << notes.toStdString();
        QFile xml(saved.first());
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(xml.readAll());
        EXPECT_TRUE(content.contains(u"<nProt>"_s + firstProtocol + u"</nProt>"_s));
        EXPECT_EQ(value(u"select nfe_motivo from nfe where orc_numero = :n"_s, note).toString(),
                  u"Autorizado o uso da NF-e"_s);
        // Issue and departure on São Paulo's clock, whatever the computer's
        // zone, minutes apart.
        const auto stamp = [&](const QString& tag) {
            const qsizetype at = content.indexOf(u'<' + tag + u'>');
            // A date with its zone, such as 2024-05-10T09:30:00-03:00, has 25 characters; the
            // offset skips the tag's name and its two brackets. An absent tag gives an empty text,
            // which then fails the check on the zone.
            return at < 0 ? QString() : content.mid(at + tag.size() + 2, 25);
        };
        const QString issued = stamp(u"dhEmi"_s), left = stamp(u"dhSaiEnt"_s);
        EXPECT_TRUE(issued.endsWith(u"-03:00"_s)) << issued.toStdString();
        EXPECT_TRUE(left.endsWith(u"-03:00"_s)) << left.toStdString();
        const qint64 apart =
            QDateTime::fromString(issued, Qt::ISODate).secsTo(QDateTime::fromString(left, Qt::ISODate));
        // Half an hour is the tolerance between issue and departure. An error of zone would move
        // one of them by whole hours and be seen here.
        EXPECT_LE(std::abs(apart), 30 * 60) << issued.toStdString() << " " << left.toStdString();
        QFile danfe(pdf);
        ASSERT_TRUE(danfe.open(QIODevice::ReadOnly)) << "no DANFE at " << pdf.toStdString();
        EXPECT_TRUE(danfe.read(5).startsWith("%PDF-"));

        EXPECT_EQ(stock(1), biscuits - Currency(2));
        EXPECT_EQ(stock(2), coffee - Currency(1));
        EXPECT_EQ(money(owes, jose), owed);
        EXPECT_EQ(money(u"select saldo from saldocli where cli_codigo = :cli"_s, jose), balance);
        // Exactly one entry is added, the payment in cash of the note, already settled with 33,90.
        // Since it is settled, the sum owed and the balance of the customer stay what they were.
        EXPECT_EQ(count(u"select count(*) from receber"_s), receivables + 1);
        EXPECT_EQ(money(u"select sum(ctr_credito) from receber where orc_numero = :n and ctr_pgto = cast(shop_now() as date)"_s,
                        note),
                  u"33,90"_s);
    });

    step("NF-e stopped before the authority, sent again from the documents browser", [&] {
        // The company's password is changed twice in this step, first to a wrong one and then
        // back. The second call is needed by the steps that follow, which emit their notes with
        // the same certificate.
        const auto certificatePassword = [&](const QString& typed) {
            fromMenu<Tfrmempresas>("Empresas1", [&](Tfrmempresas& f) {
                op::fill(f.edtempresa, u"1"_s);
                op::fill(f.edtsenhassl, typed);
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btngravar);
                op::click(f.btnsair);
            });
        };
        // The certificate's password mistyped on the company's register: the
        // note stops before it leaves, and says why.
        certificatePassword(u"senha-errada"_s);
        int document = 0;
        // The number of requests judged so far is kept to prove below that the note never left the
        // program: the wrong password has to be noticed before anything is sent.
        const size_t judged = sefaz.julgadora.Julgamentos().size();
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            sefaz.Configura(f.emissao());
            noteHeader(f);
            op::fill(f.dbecliente, u"3"_s);  // PADARIA ESQUINA
            EXPECT_TRUE(op::pick(f.dblfin, u"DINHEIRO"_s));
            document = NumeroOrcamento;
            noteItem(f, u"2"_s, u"1"_s);
            // The third answer is for the failure message. The stock and the order are already
            // dealt with when it comes, which is why the note keeps its number and its order and
            // can be sent later.
            ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::Ok};  // the stock; the note; the failure
            op::click(f.btnpedido);
            ASSERT_EQ(answers.texts().size(), 3) << answers.texts().join(u" | "_s).toStdString();
            EXPECT_TRUE(answers.texts()[2].contains(u"Provavelmente a senha está errada"_s))
                << answers.texts()[2].toStdString();
            EXPECT_FALSE(f.Panel7->isVisible() && f.Memo5->toPlainText().trimmed().isEmpty());
            f.close();
        });
        EXPECT_EQ(sefaz.julgadora.Julgamentos().size(), judged);  // nothing left
        const Params note{{u"n"_s, document}};
        const int number = value(u"select onf_nota from orcamento where orc_numero = :n"_s, note).toInt();
        const int order = value(u"select orc_pedido from orcamento where orc_numero = :n"_s, note).toInt();
        // The failed note still takes number 2 and holds it, and the resending below must use the
        // same one. Taking a new number would leave a gap in the sequence.
        EXPECT_EQ(number, 2);  // the next after the morning's note, kept
        EXPECT_GT(order, 0);
        // The failure is also written to a log file in the program's folder, so that the reason
        // can be read after the message was closed.
        QFile log(QDir(folder()).filePath(u"LogNota.log"_s));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no LogNota.log";
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(u"Provavelmente a senha está errada"_s));

        // Typed right, the note goes from the documents browser.
        certificatePassword(certificados.senha);
        const QString nfe = u"select %1 from nfe where orc_numero = :n"_s;
        fromMenu<Tfrmedorca>("OrcamentosePedidos1", [&](Tfrmedorca& f) {
            sefaz.Configura(f.emissao());
            ASSERT_TRUE(op::clickRow(f.DBGrid1, QString::number(order)));
            {
                ScriptedDialogs none;
                // The order is picked in the list first, since the menu's commands act on the
                // current row. No dialog is scripted, as a successful sending should come back
                // without a question.
                ASSERT_TRUE(op::chooseFromMenu(f.btnacoesnfe, u"Reenviar Nota para o SEFAZ"_s));
            }
            const QString protocol = protocolOf(value(nfe.arg(u"nfe_arquivo"_s), note).toString().trimmed());
            ASSERT_FALSE(protocol.isEmpty());
            // A protocol equal to that of the first note would mean that an earlier answer was
            // taken for this one.
            EXPECT_NE(protocol, firstProtocol);
            EXPECT_EQ(value(nfe.arg(u"nfe_protocolo"_s), note).toString(), protocol);
            EXPECT_EQ(value(nfe.arg(u"nfe_status"_s), note).toString().trimmed(), u"E"_s);
            EXPECT_EQ(value(nfe.arg(u"nfe_motivo"_s), note).toString(), u"Autorizado o uso da NF-e"_s);
            EXPECT_EQ(value(u"select onf_nota from orcamento where orc_numero = :n"_s, note).toInt(), number);
            EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :n"_s, note).toInt(), order);

            // Its DANFE, from the browser, with its own protocol.
            thenModal<ReportPreview>([&](ReportPreview& preview) {
                QString shown;
                for (const Page& page : preview.model().pages) shown += page.texts().join(u'\n');
                // The printed sheet has to carry this note's protocol, and the check further down
                // makes sure that the first note's is not on it. Both notes contain the same
                // product, so the product's name alone would not tell them apart.
                EXPECT_TRUE(shown.contains(protocol)) << shown.toStdString();
                EXPECT_TRUE(shown.contains(u"CAFE TORRADO 500G"_s)) << shown.toStdString();
                EXPECT_FALSE(shown.contains(firstProtocol)) << shown.toStdString();
                preview.close();
            });
            ASSERT_TRUE(op::clickRow(f.DBGrid1, QString::number(order)));
            EXPECT_TRUE(op::chooseFromMenu(f.btnacoesnfe, u"Imprimir"_s));

            // The consultation keeps the protocol and stores the authority's answer.
            thenModal<TextPreview>([&](TextPreview& report) {
                EXPECT_TRUE(report.shownText().contains(protocol)) << report.shownText().toStdString();
                op::click(op::button(&report, u"Fechar"_s));
            });
            ASSERT_TRUE(op::clickRow(f.DBGrid1, QString::number(order)));
            EXPECT_TRUE(op::chooseFromMenu(f.btnacoesnfe, u"Consultar"_s));
            // The last request the authority judged has to be the consultation. It shows that the
            // command asked the authority and did not merely display what was stored.
            EXPECT_EQ(sefaz.julgadora.Julgamentos().back().servico, SefazJulgadora::Servico::ConsultaProtocolo);
            EXPECT_EQ(value(nfe.arg(u"nfe_protocolo"_s), note).toString(), protocol);
            EXPECT_EQ(value(nfe.arg(u"nfe_motivo"_s), note).toString(), u"Autorizado o uso da NF-e"_s);
            f.close();
        });
    });

    // The first week's NF-e as the shop meets it, the authority judging each
    // request: an answer lost after the lot was processed, the protocol
    // retrieved for the note as it was sent, the note cancelled at the
    // authority, a skipped number voided.
    step("NF-e whose answer was lost: retrieved, cancelled; a number voided", [&] {
        SefazJulgadora& authorityOf = sefaz.julgadora;
        const size_t judgedBefore = authorityOf.Julgamentos().size();
        // The authority will judge the next lot and keep the note, but its answer will not arrive.
        // From the program's side this looks like a failure, though the note is already valid.
        authorityOf.PerderProximaResposta(SefazJulgadora::Servico::Autorizacao);
        int document = 0;
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            sefaz.Configura(f.emissao());
            noteHeader(f);
            op::fill(f.dbecliente, u"3"_s);  // PADARIA ESQUINA
            // On his account: nothing received yet, so the sale can be given up.
            EXPECT_TRUE(op::pick(f.dblfin, u"CREDIARIO"_s));
            document = NumeroOrcamento;
            noteItem(f, u"2"_s, u"1"_s);
            ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::Ok};  // the stock; the note; its answer lost
            op::click(f.btnpedido);
            // The message has to warn that the note may have been received. Telling the operator
            // that it failed would invite a second note for the same sale.
            EXPECT_EQ(answers.texts().value(2), AvisoTalvezRecebida) << answers.texts().join(u" | "_s).toStdString();
            f.close();
        });
        const Params note{{u"n"_s, document}};
        const QString nfe = u"select %1 from nfe where orc_numero = :n"_s;
        // The key is taken from the program's own row and looked up at the authority, which shows
        // that the note kept there is the one the program believes it sent.
        const auto kept = authorityOf.Nota(value(nfe.arg(u"nfe_arquivo"_s), note).toString().trimmed());
        ASSERT_TRUE(kept) << "the stand-in authorised no note";
        const SefazJulgadora::NotaRegistrada held = *kept;
        // No protocol is stored yet, as none arrived. The browser's command below fetches it and
        // must store exactly the one the authority holds.
        EXPECT_TRUE(value(nfe.arg(u"nfe_protocolo"_s), note).toString().isEmpty());
        const int order = value(u"select orc_pedido from orcamento where orc_numero = :n"_s, note).toInt();

        fromMenu<Tfrmedorca>("OrcamentosePedidos1", [&](Tfrmedorca& f) {
            sefaz.Configura(f.emissao());
            ASSERT_TRUE(op::clickRow(f.DBGrid1, QString::number(order)));
            {
                ScriptedDialogs answers{Answer::Ok};
                ASSERT_TRUE(op::chooseFromMenu(f.btnacoesnfe, u"Buscar Protocolo (Nota em duplicidade)"_s));
                EXPECT_TRUE(answers.texts().value(0).startsWith(u"Protocolo recuperado"_s));
            }
            EXPECT_EQ(value(nfe.arg(u"nfe_protocolo"_s), note).toString(), held.nProt);

            // The customer gave the sale up: cancelled at the authority, then here.
            ASSERT_TRUE(op::clickRow(f.DBGrid1, QString::number(order)));
            {
                // The reason is typed between the confirmation and the final message. The sale was
                // put on account with nothing received, so it can be given up whole, unlike a sale
                // that holds cash.
                ScriptedDialogs answers{Answer::Yes, u"Cliente desistiu da compra"_s, Answer::Ok};
                op::click(f.BitBtn6);
                EXPECT_TRUE(answers.texts().value(2).startsWith(u"Cancelamento registrado pelo SEFAZ: 135"_s))
                    << answers.texts().join(u" | "_s).toStdString();
            }
            // Number 10 was skipped by mistake: voided, with its protocol; the
            // accountant not mailed without a mail server.
            ScriptedDialogs answers{u"26"_s,    u"55"_s,   u"1"_s,
                                    u"10"_s,    u"10"_s,   u"Numero pulado por engano na emissao"_s,
                                    Answer::Ok, Answer::Ok};
            op::click(f.btninutilizar);
            EXPECT_TRUE(
                answers.texts().value(6).startsWith(u"Numeração inutilizada pelo SEFAZ: série 1, de 10 a 10."_s))
                << answers.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(answers.texts().last(), u"O e-mail NÃO foi enviado!"_s);
            f.close();
        });
        EXPECT_EQ(authorityOf.Nota(held.chave)->situacao, 101);
        EXPECT_FALSE(value(u"select orc_datacancel from orcamento where orc_numero = :n"_s, note).isNull());
        // Cancelling removes what the sale had put on the customer's account, so a customer is not
        // left owing for goods he gave up.
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :n"_s, note), 0);
        ASSERT_EQ(authorityOf.Inutilizacoes().size(), 1u);
        EXPECT_EQ(authorityOf.Inutilizacoes().front().nNFIni, 10);
        int lots = 0;
        // The list is copied before the loop so that its size cannot change while it is walked. It
        // starts at the requests made before this step, and just one of the later ones may be a
        // lot: fetching the protocol must not send the note again.
        const auto judged = authorityOf.Julgamentos();
        for (size_t i = judgedBefore; i < judged.size(); ++i)
            lots += judged[i].servico == SefazJulgadora::Servico::Autorizacao;
        EXPECT_EQ(lots, 1);
    });

    // Nor does the NF-e screen reopen JOSE DA SILVA's order to invoice it,
    // nor the documents browser delete it.
    step("a sale with money received is neither recalled for a note nor deleted", [&] {
        // The same snapshot as at the counter is taken, because two more screens can reach the
        // order. It is compared after each of them.
        const QString before = joseOrderAsClosed();
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            // The browser itself asks nothing for a note and lets the order through; the refusal
            // comes from the invoice screen when it tries to take the order over.
            thenModal<Tfrmedorca>([&](Tfrmedorca& browser) { recallAsPaid(browser, joseOrder); });
            {
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.btnprocurar);
                ASSERT_EQ(answers.texts().size(), 1) << answers.texts().join(u" | "_s).toStdString();
                refusesPaidEntries(answers.texts()[0]);
            }
            // Nothing of the order is left on the screen to save.
            EXPECT_FALSE(f.btnpedido->isEnabled());
            // Neither saving nor printing may be possible after the refusal. An enabled save
            // button here could write an order that was loaded halfway.
            EXPECT_FALSE(f.BitBtn7->isEnabled());
            f.close();
        });
        EXPECT_EQ(joseOrderAsClosed(), before);

        fromMenu<Tfrmedorca>("OrcamentosePedidos1", [&](Tfrmedorca& f) {
            findOrder(f, joseOrder);
            // Deleting asks twice before the supervisor's password is accepted and the refusal
            // appears. The script has to be made before the click, although its last answers are
            // used after the password has been typed.
            ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::Ok};
            op::click(f.btnexcluir);
            ASSERT_TRUE(f.Panel3->isVisible());
            op::scan(f.Edit1, supervisorPassword());
            ASSERT_EQ(answers.texts().size(), 3) << answers.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(answers.texts()[1], u"Deseja excluir este Pedido?"_s);
            refusesPaidEntries(answers.texts()[2]);
            f.close();
        });
        EXPECT_EQ(joseOrderAsClosed(), before);
    });

    step("billing run of the day's orders", [&] {
        // Every order of the day went on the account at its closing: paid at
        // once (the walk-in sales, the NF-e) or in its own instalments.
        const int orders = count(u"select count(*) from orcamento where orc_pedido > 0 and orc_tipo = 'O'"_s);
        // There have to be orders of the day for the final message to mean anything: it must count
        // them as left out because they are already on the accounts.
        ASSERT_GT(orders, 0);
        const int receivables = count(u"select count(*) from receber"_s);
        // The balances of all customers are joined into one text, so that a change on any of them
        // shows in a single comparison.
        const QString balances = u"select list(cli_codigo || ':' || saldo) from saldocli"_s;
        const QString before = value(balances).toString();
        fromMenu<Tfrmgerafat>("GerarFaturamento1", [&](Tfrmgerafat& f) {
            const QString date = today.toString(u"dd/MM/yyyy"_s);
            op::fill(f.edtdata1, date);
            op::fill(f.edtdata2, date);
            op::fill(f.edtvenc1, today.addDays(30).toString(u"dd/MM/yyyy"_s));
            // Two kinds of wrong customer are tried, a text that is no number and a code nobody
            // has. Both must give the same message and leave the form open with nothing billed.
            for (const QString& typed : {u"abc"_s, u"99"_s}) {
                op::fill(f.edtcliente, typed);
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.btniniciar);
                EXPECT_EQ(answers.texts(), QStringList{u"Cliente não encontrado!"_s}) << typed.toStdString();
            }
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(count(u"select count(*) from receber"_s), receivables);
            EXPECT_EQ(count(u"select count(*) from orcarec"_s), 0);

            // An empty box means every customer, so it has to be cleared after the loop, which
            // left 99 in it.
            op::fill(f.edtcliente, QString());  // every customer
            ScriptedDialogs answers{Answer::Ok};
            op::click(f.btniniciar);
            EXPECT_EQ(answers.texts(),
                      QStringList{u"Processo Concluído!\nNenhum pedido a faturar no período.\n%1 pedido(s) já "
                                  "lançado(s) por inteiro na conta do cliente ficaram fora do faturamento."_s.arg(
                                      orders)});
        });
        // Nothing billed twice.
        EXPECT_EQ(count(u"select count(*) from receber"_s), receivables);
        // The table that links orders to billed entries stays empty too. A run that billed the
        // orders again would double what customers owe.
        EXPECT_EQ(count(u"select count(*) from orcarec"_s), 0);
        EXPECT_EQ(value(balances).toString(), before);
    });

    // A boleto configuration of MERCEARIA on `bank`, its boxes in their
    // order: carteira, convênio, agência and digit, conta and digit, cedente
    // and digit, nosso número.
    const auto configureBoletos = [&](const QString& bank, const QStringList& boxes) {
        // The list of boxes is filled by position, so callers must pass the nine values in the
        // order of the edits. A shorter list is allowed: QStringList::value gives an empty text
        // for the rest.
        fromMenu<Tfrmconfbol>("ConfiguracaodosBoletos1", [&](Tfrmconfbol& f) {
            op::click(f.btnincluir);
            EXPECT_TRUE(op::pick(f.dblempresa, u"MERCEARIA"_s));
            EXPECT_TRUE(op::pick(f.DBComboBox1, bank));
            const QList<DBEdit*> edits{f.DBEdit1, f.DBEdit2, f.DBEdit3, f.DBEdit4, f.DBEdit5,
                                       f.DBEdit6, f.DBEdit7, f.DBEdit8, f.DBEdit9};
            for (int box = 0; box < edits.size(); ++box) op::fill(edits[box], boxes.value(box));
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            f.close();
        });
    };

    step("boletos and their remittance", [&] {
        // The bank code picks the layout of the remittance file. A later step sets up a second
        // bank for the same company, and both keep a file sequence of their own.
        configureBoletos(u"756"_s,
                         {u"1"_s, u"12345"_s, u"3040"_s, u"1"_s, u"12345"_s, u"6"_s, u"998877"_s, u"1"_s, u"1"_s});
        EXPECT_EQ(value(u"select banco from confboleto where empresa = 1"_s).toString(), u"756"_s);

        // One boleto, printed after the remittance, for each customer owing in
        // the period: for the sum of the customer's open entries.
        const QString open = u"from receber where cli_codigo > 1 and ctr_pgto is null "
                             "and ctr_vencto between :a and :b"_s;
        // The period is wide enough for both ends of the day's debts, the overdue ones and those
        // due months ahead. The same dates are typed on the boleto screen, so the query and the
        // screen select the same entries.
        const Params period{{u"a"_s, today.addDays(-60)}, {u"b"_s, today.addDays(90)}};
        // Customers are counted, not entries, because the run makes one boleto for each customer.
        // Two customers mean two boletos, two previews and two title records.
        const int customers = count(u"select count(distinct cli_codigo) "_s + open, period);
        ASSERT_EQ(customers, 2);  // JOSE DA SILVA and PADARIA ESQUINA
        const auto owes = [&](int customer) {
            // The parameters are copied before the customer is added, so that the shared period
            // stays fit for the queries without a customer.
            Params of = period;
            of.insert(u"c"_s, customer);
            return money(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) "_s + open + u" and cli_codigo = :c"_s,
                         of);
        };
        const QString jose = owes(2), padaria = owes(3);
        // Neither customer has a CEP, without which the bank refuses a title:
        // the run is refused naming both and issues nothing, until the shop
        // types their CEPs in the customer register.
        fromMenu<Tfrmselbol>("EmissaodeBoletoBancario1", [&](Tfrmselbol& f) {
            EXPECT_TRUE(op::pick(f.combo2, u"MERCEARIA"_s));
            op::tab();
            op::fill(f.maskdatain, today.addDays(-60).toString(u"dd/MM/yyyy"_s));
            op::fill(f.maskdatafin, today.addDays(90).toString(u"dd/MM/yyyy"_s));
            // The box is given back its own text: what matters is entering and leaving it, which
            // loads the list for the dates typed.
            op::fill(f.Edit2, f.Edit2->text());
            op::click(f.BitBtn1);
            op::click(f.CheckBox5);
            ScriptedDialogs answers{Answer::Ok};
            op::click(f.btnimprimir);
            EXPECT_EQ(answers.texts(), QStringList{missingCepMessage({u"JOSE DA SILVA"_s, u"PADARIA ESQUINA LTDA"_s})});
            op::click(f.btnsair);
        });
        // A refused run may leave neither a boleto nor a bank number on an entry. Otherwise the
        // entries would be taken as issued and be skipped by the second attempt.
        EXPECT_EQ(count(u"select count(*) from boleto"_s), 0);
        EXPECT_EQ(count(u"select count(*) "_s + open + u" and ctr_nossonum is not null"_s, period), 0);
        fromMenu<TFrmClientes1>("Clientes1", [&](TFrmClientes1& f) {
            for (const auto& [name, cep] :
                 {std::pair{u"JOSE DA SILVA"_s, u"14400000"_s}, std::pair{u"PADARIA ESQUINA LTDA"_s, u"14401100"_s}}) {
                // For each customer a handler is set up for the search window, then the window is
                // opened, the record is put in edit mode and the CEP is saved. The save uses the
                // same button as a new entry does.
                thenModal<Tfrmccli>([&](Tfrmccli& picker) {
                    op::type(picker.Edit1, name);
                    EXPECT_TRUE(op::clickRow(picker.dbgccli, name));
                    op::click(picker.btnaceitar);
                });
                op::click(f.btnprocurar);
                op::click(f.btnalterar);
                op::fill(f.edtcep, cep);
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);
            }
            op::click(f.btnsair);
        });
        // Eight digits were typed and the register stores them with the hyphen. The remittance
        // file, further down, holds the digits alone.
        EXPECT_EQ(value(u"select cli_cep from cliente where cli_codigo = 2"_s).toString(), u"14400-000"_s);
        EXPECT_EQ(value(u"select cli_cep from cliente where cli_codigo = 3"_s).toString(), u"14401-100"_s);
        fromMenu<Tfrmselbol>("EmissaodeBoletoBancario1", [&](Tfrmselbol& f) {
            EXPECT_TRUE(op::pick(f.combo2, u"MERCEARIA"_s));
            op::tab();
            op::fill(f.maskdatain, today.addDays(-60).toString(u"dd/MM/yyyy"_s));
            op::fill(f.maskdatafin, today.addDays(90).toString(u"dd/MM/yyyy"_s));
            op::fill(f.Edit2, f.Edit2->text());  // on to the list: it loads
            op::click(f.BitBtn1);    // every receivable of the period
            op::click(f.CheckBox2);  // one boleto per customer
            op::click(f.CheckBox5);  // with the remittance file
            op::click(f.CheckBox6);  // and printed after it
            // Each boleto shown in its own preview.
            QString shown;
            // One handler is queued for each boleto before the click, because the previews open
            // one after the other while that click is still being handled. With fewer handlers
            // than boletos a preview would be left waiting.
            for (int boleto = 0; boleto < customers; ++boleto)
                thenModal<ReportPreview>([&](ReportPreview& preview) {
                    for (const Page& page : preview.model().pages) shown += page.texts().join(u'\n') + u'\n';
                    preview.close();
                });
            {
                ScriptedDialogs answers{Answer::Yes, Answer::Ok};  // issue them; the file was written
                op::click(f.btnimprimir);
                EXPECT_TRUE(answers.texts().last().startsWith(u"O arquivo foi gerado com sucesso."_s));
            }
            for (const auto& [name, owed] :
                 {std::pair{u"JOSE DA SILVA"_s, jose}, std::pair{u"PADARIA ESQUINA LTDA"_s, padaria}}) {
                // The name and the sum owed must both be in the gathered text. The sums were read
                // from the database before the run, as the entries change when the boletos are
                // issued.
                EXPECT_TRUE(shown.contains(name)) << name.toStdString() << " not in:\n" << shown.toStdString();
                EXPECT_TRUE(shown.contains(owed)) << owed.toStdString() << " not in:\n" << shown.toStdString();
            }
            // The payers' addresses end at the state and the CEP.
            EXPECT_TRUE(shown.contains(u"/ SP - 14400-000"_s)) << shown.toStdString();
            EXPECT_TRUE(shown.contains(u"/ SP - 14401-100"_s)) << shown.toStdString();
            // What was issued reads so at once; a second "Emitir" issues nothing.
            const QAbstractItemModel& list = *f.wwDBGrid1->model();
            // Without this assertion an empty list would make the loop below pass without checking
            // anything.
            ASSERT_GT(list.rowCount(), 0);
            for (int row = 0; row < list.rowCount(); ++row) {
                EXPECT_EQ(list.index(row, 4).data().toString(), u"J"_s);
                // The colour is what tells the operator that an entry is already issued, and it
                // has to change at once, without the list being loaded again.
                EXPECT_EQ(list.index(row, 4).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 128, 0));
            }
            {
                // The second click finds nothing marked, so it may neither issue the titles twice
                // nor write another file. The search for remittance files below expects a single
                // one.
                ScriptedDialogs again{Answer::Ok};
                op::click(f.btnimprimir);
                EXPECT_EQ(again.texts(), QStringList{u"Não há contas marcadas para emitir."_s});
            }
            op::click(f.btnsair);
        });
        ASSERT_EQ(count(u"select count(*) from boleto"_s), customers);
        QStringList issued, owed{jose, padaria};
        for (const QList<QVariant>& boleto : query(u"select bol_valor from boleto"_s).rows)
            issued << valueconversion::toCurrency(boleto[0]).format(2);
        issued.sort();
        // Both lists are sorted because the query sets no order, and the comparison is about the
        // amounts, not about which boleto came first.
        owed.sort();
        EXPECT_EQ(issued, owed);
        EXPECT_EQ(count(u"select count(*) "_s + open + u" and ctr_nossonum is null"_s, period), 0);
        QStringList remittances;
        for (QDirIterator it(folder(), {u"*.rem"_s, u"*.REM"_s, u"*.txt"_s, u"*.TXT"_s}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            if (const QString path = it.next(); path.contains(u"remessa"_s, Qt::CaseInsensitive)) remittances << path;
        // The files are searched by extension in the whole folder and kept when their path
        // contains the word remessa. Exactly one is expected, which also confirms that the refused
        // run wrote none.
        ASSERT_EQ(remittances.size(), 1) << remittances.join(u", "_s).toStdString();
        QFile remittance(remittances.first());
        ASSERT_TRUE(remittance.open(QIODevice::ReadOnly));
        // SICOOB takes CNAB 400: the header, a title for each, the trailer.
        QList<QByteArray> lines = remittance.readAll().split('\n');
        if (lines.last().isEmpty()) lines.removeLast();
        // Four records are the header, one title for each of the two customers, and the trailer.
        ASSERT_EQ(lines.size(), 4);
        // The file is split at the line feed, so each record keeps its carriage return: 400
        // characters of the layout plus one. Records of another length would shift the fields
        // checked below.
        for (const QByteArray& line : lines) EXPECT_EQ(line.size(), 401);  // with its CR
        EXPECT_TRUE(lines[0].startsWith("01REMESSA01COBRAN")) << lines[0].left(20).toStdString();
        // The offsets in the code count from zero, while bank layouts count from one: offset 76
        // with length 3 is columns 77 to 79, where the bank's code stands.
        EXPECT_EQ(lines[0].mid(76, 3), "756");
        EXPECT_TRUE(lines[1].startsWith('1'));
        EXPECT_TRUE(lines[2].startsWith('1'));
        EXPECT_TRUE(lines[3].startsWith('9'));
        // Each payer's CEP at 327-334.
        EXPECT_EQ(lines[1].mid(326, 8) + lines[2].mid(326, 8), "1440000014401100");
    });

    step("a sale taken back and cancelled, out of the sales by group", [&] {
        // "Total das Vendas por Grupo" of the day, as its preview shows it.
        const auto salesByGroup = [&] {
            QString shown;
            // The entry is triggered directly instead of through fromMenu, since the report's
            // window is not modal and would not be caught as one. It is then looked for among the
            // visible children of the main window.
            trigger("TotaldasVendasporGrupo1");
            // Not modal: a window inside the main one.
            Tfrmprvfor* report = nullptr;
            for (Tfrmprvfor* open : menu().findChildren<Tfrmprvfor*>())
                if (open->isVisible()) report = open;
            if (!report) {
                // This lambda returns a text, so a missing window is recorded and an empty text
                // returned. Callers compare texts and fail as well, with the cause already stated.
                ADD_FAILURE() << "the sales by group did not open";
                return shown;
            }
            const QString date = today.toString(u"dd/MM/yyyy"_s);
            op::fill(report->maskdatain, date);
            op::fill(report->maskdatafin, date);
            // The preview's handler is held in a local object, so it has to stay alive until the
            // print button has been clicked in the block below.
            ScriptedModals preview{modalStep<TextPreview>([&](TextPreview& p) {
                shown = p.shownText();
                op::click(op::button(&p, u"Fechar"_s));
            })};
            {
                ScriptedDialogs printer{Answer::Ok};  // the printer as proposed; a preview first
                op::click(report->btnimprimir);
            }
            op::click(report->btnsair);
            return shown;
        };
        const QString before = salesByGroup();
        EXPECT_TRUE(before.contains(u"000001  MERCEARIA"_s)) << before.toStdString();
        EXPECT_TRUE(before.contains(u"Total Geral"_s)) << before.toStdString();

        // A walk-in customer pays a packet of coffee, then brings it back.
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{u"2"_s, u"1"_s}});
            op::fill(f.edit3, u"1"_s);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"18,90"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        const QVariant sale = value(u"select max(orc_numero) from orcamento"_s);
        const int order = value(u"select orc_pedido from orcamento where orc_numero = :n"_s, {{u"n"_s, sale}}).toInt();
        ASSERT_GT(order, 0);
        fromMenu<Tfrmedorca>("OrcamentosePedidos1", [&](Tfrmedorca& f) {
            ASSERT_TRUE(op::clickRow(f.DBGrid1, QString::number(order)));
            // F7 on the list cancels the order of the current row. The sale was a cash one to
            // nobody in particular, and it is cancelled on the same day it was made.
            op::key(Qt::Key_F7, f.DBGrid1);
            f.close();
        });
        EXPECT_EQ(value(u"select orc_datacancel from orcamento where orc_numero = :n"_s, {{u"n"_s, sale}}).toDate(),
                  today);
        // The report is compared whole with the one printed before the sale. A cancelled sale must
        // leave no trace, neither in the group's line nor in the general total.
        EXPECT_EQ(salesByGroup(), before);
    });

    step("products sold with their margins", [&] {
        // The walk-in customers' and the bakery's biscuits made 87,50% on
        // their cost, the rest less: asked for no margin below 87,50, those
        // two rows print and make the period's totals.
        QString shown;
        fromMenu<Tfrmrprv>("ProdutosVendidos1", [&](Tfrmrprv& f) {
            const QString date = today.toString(u"dd/MM/yyyy"_s);
            op::fill(f.maskdatain, date);
            op::fill(f.maskdatafin, date);
            EXPECT_TRUE(op::choose(f.radio1, u"Analítico"_s));
            // Only rows with a margin of 87,50 or more should be printed. A packet sold at 7,50
            // with a cost of 4,00 earns 3,50, and 3,50 / 4,00 is exactly that margin, so the
            // boundary itself is tested.
            op::fill(f.lucroabaixo, u"87,50"_s);
            EXPECT_TRUE(op::choose(f.radio2, u"Não exibir"_s));
            thenModal<ReportPreview>([&](ReportPreview& preview) {
                for (const Page& page : preview.model().pages) shown += page.texts().join(u'\n') + u'\n';
                preview.close();
            });
            op::click(f.btnimprimir);
            op::click(f.btnsair);
        });
        for (const char* customer : {"CONSUMIDOR", "PADARIA ESQUINA LTDA"})
            EXPECT_TRUE(shown.contains(u"\n87,50\n"_s + QString::fromUtf8(customer)))
                << customer << shown.toStdString();
        // These margins fall below the limit. Coffee bought at 13,00 and sold at 18,90 gives 5,90
        // / 13,00 = 45,38; three packets at a cost of 12,00 and one at 13,00 give 26,60 / 49,00 =
        // 54,29; four packets of biscuits costing 17,00 give 13,00 / 17,00 = 76,47.
        for (const char* below : {"\n76,47\n", "\n54,29\n", "\n45,38\n"})
            EXPECT_FALSE(shown.contains(QString::fromUtf8(below))) << below << shown.toStdString();
        // The ten packets in question are the 2 and 4 of the walk-in sales and the 4 sold in
        // instalments: 75,00 in sales, 40,00 in cost, 35,00 earned, and 35,00 / 40,00 = 87,50.
        EXPECT_TRUE(shown.contains(u"Total do Período \n75,00\n0,00\n40,00\n35,00\n87,50"_s)) << shown.toStdString();
    });

    // The biscuits' stock and cost, as the purchases move them.
    const auto biscuits = [&](const char* column) {
        return money(u"select %1 from produtos where pro_codigo = 1"_s.arg(QLatin1String(column)));
    };
    // The amount comes in as the text that money gives, is raised by a whole number of units and
    // goes back to text, so that it can be compared with the next reading. Parsing assumes that
    // the text is a number; it is meant for values just read from the stock.
    const auto plus = [&](const QString& amount, int more) {
        return (*Currency::parse(amount) + Currency(more)).format(2);
    };

    step("a purchase order received in part waits for the rest, and is received once", [&] {
        const QString stock = biscuits("qtdatual");
        int order = 0;
        fromMenu<Tfrmpedcompra>("PedidodeCompra1", [&](Tfrmpedcompra& f) {
            // "Atender" on the supplier's note `invoice`: the receipt it
            // prepares, its line mended by `arrived` to what came, paid in
            // cash and confirmed, not yet complete.
            const auto attend = [&](const QString& invoice, const std::function<void(TFrmcompra3&)>& arrived) {
                // The handler is set up first and the script second, yet the script is used first:
                // its answers identify the supplier's note, and the receipt window opens after
                // them.
                thenModal<TFrmcompra3>([&](TFrmcompra3& receipt) {
                    EXPECT_EQ(receipt.dbgitens->model()->rowCount(), 1);
                    arrived(receipt);
                    EXPECT_TRUE(op::pick(receipt.dblfin, u"DINHEIRO"_s));
                    {
                        // Answering No marks the receipt as not complete, so no payment question
                        // follows here.
                        ScriptedDialogs answers{Answer::No};
                        op::click(receipt.btngravar);
                        EXPECT_EQ(answers.texts(), QStringList{u"Esta nota está completa?"_s});
                    }
                    op::click(receipt.RzBitBtn3);  // "Sair"
                });
                ScriptedDialogs answers{Answer::Yes, invoice, u"1"_s};
                op::click(f.RzBitBtn5);
            };
            // The order's number is taken by reference and is zero when the lambda is written. It
            // is called after the number was read from the screen, to open the same order again.
            const auto openOrder = [&] {
                op::click(f.btngravar);  // "Novo Pedido"
                EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));
                op::tab();
                op::fill(f.Edit1, QString::number(order));
            };
            op::click(f.btngravar);  // "Novo Pedido"
            EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));
            op::tab();
            order = f.Edit1->text().toInt();
            ASSERT_GT(order, 0);
            op::fill(f.Edit1, QString::number(order));
            op::fill(f.DBEdit14, u"1"_s);
            op::fill(f.EditBar, u"1"_s);
            op::fill(f.DBEdit2, u"4"_s);
            op::fill(f.dbedit10, u"6,00"_s);
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 1);
            // Four were ordered and the receipt proposes the whole order; its line is opened again
            // and mended to three. The last Tab matters, since leaving the line is what commits
            // the new quantity.
            attend(u"7001"_s, [](TFrmcompra3& receipt) {
                // 3 of the 4 came.
                op::focus(receipt.dbgitens);
                op::enter();
                op::fill(receipt.DBEDIT9, u"3"_s);
                op::focus(receipt.DBEdit11);
                op::tab();  // on to "Confirmar": the line is committed
            });
            EXPECT_EQ(biscuits("qtdatual"), plus(stock, 3));
            // While goods are still due the order has no attendance number. At the end of the step
            // the column holds the order's own number, which is the sign that it was attended
            // whole.
            EXPECT_EQ(value(u"select coalesce(pco_pedido, 0) from pedcompra where pco_numero = :n"_s,
                            {{u"n"_s, order}})
                          .toInt(),
                      0);

            // Opened again by its number: the receipt brings the one still due.
            openOrder();
            attend(u"7002"_s, [&](TFrmcompra3&) {
                // The second receipt must propose just what is left, 4 - 3 = 1, and nothing is
                // typed over it.
                EXPECT_EQ(money(u"select ico_quantidade from itenscompra where com_nota = '7002'"_s), u"1,00"_s);
            });
            EXPECT_EQ(biscuits("qtdatual"), plus(stock, 4));

            // Attended whole, it is not received again.
            openOrder();
            {
                // The refusal comes before the note's number is asked, so a single answer is
                // enough and no receipt window opens.
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.RzBitBtn5);
                EXPECT_EQ(answers.texts(),
                          QStringList{u"Este pedido já foi atendido: todas as suas mercadorias foram recebidas."_s});
            }
            op::click(f.RzBitBtn3);
        });
        EXPECT_EQ(biscuits("qtdatual"), plus(stock, 4));
        EXPECT_EQ(biscuits("custo"), u"6,00"_s);
        const Params key{{u"n"_s, order}};
        EXPECT_EQ(value(u"select pco_pedido from pedcompra where pco_numero = :n"_s, key).toInt(), order);
        // The quantity attended is the sum of both receipts, 3 + 1. The stock moved by the same
        // four, checked just above.
        EXPECT_EQ(money(u"select ipc_atendido from itpedcompra where pco_numero = :n"_s, key), u"4,00"_s);
    });

    // "Nova Nota" of the distributor's note `number`, series 1, paid in cash.
    const auto startReceipt = [&](TFrmcompra3& f, const QString& number) {
        // The supplier is number 1, the one registered in the morning. Each step that uses this
        // helper passes a note number of its own, because typing a number already stored leads to
        // the question about deleting it.
        op::click(f.btngravar);
        EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));
        op::fill(f.dbedit14, u"1"_s);
        op::fill(f.dbenota, number);
        op::fill(f.dbedit5, u"1"_s);
        EXPECT_TRUE(op::pick(f.dblfin, u"DINHEIRO"_s));
    };

    step("a receipt line typed and confirmed at once is stored", [&] {
        const QString stock = biscuits("qtdatual");
        fromMenu<TFrmcompra3>("EntradadeMercadorias1", [&](TFrmcompra3& f) {
            startReceipt(f, u"5150"_s);
            // The totals are those of the single line, 10 x 8,00. A complete note without them is
            // refused, as the next step shows.
            op::fill(f.DBEdit28, u"80,00"_s);  // the note's totals, as printed on it
            op::fill(f.DBEdit29, u"80,00"_s);
            op::fill(f.EditBar, u"1"_s);
            op::fill(f.DBEDIT9, u"10"_s);
            op::fill(f.dbedit10, u"8,00"_s);
            op::fill(f.DBEdit20, u"1102"_s);
            // "Confirmar" with the line still in its boxes: complete, paid
            // in cash in one payable.
            {
                // Nothing was done to leave the last box before the button is pressed, so
                // confirming has to store the line by itself. Were it lost, the note would be
                // saved with no goods.
                ScriptedDialogs answers{Answer::Yes, Answer::No};
                op::click(f.btngravar);
                EXPECT_EQ(answers.texts(), (QStringList{u"Esta nota está completa?"_s,
                                                        u"Deseja lançar as parcelas de pagamento?"_s}));
            }
            EXPECT_EQ(f.btngravar->text(), u"&Nova Nota"_s);
            op::click(f.RzBitBtn3);
        });
        const ResultSet lines = query(
            u"select ico_quantidade, ico_unitario, ico_total, cfo_codigo from itenscompra where com_nota = '5150'"_s);
        // One line has to exist, not none and not two: the pending line could be dropped by the
        // button, or be stored both on leaving the box and on confirming.
        ASSERT_EQ(lines.rows.size(), 1);
        EXPECT_EQ(valueconversion::toCurrency(lines.rows[0][0]), Currency(10));
        EXPECT_EQ(valueconversion::toCurrency(lines.rows[0][1]), Currency(8));
        EXPECT_EQ(valueconversion::toCurrency(lines.rows[0][2]), Currency(80));
        EXPECT_EQ(lines.rows[0][3].toString().trimmed(), u"1102"_s);
        EXPECT_EQ(biscuits("qtdatual"), plus(stock, 10));
        // Paid at once, it is not deleted either.
        EXPECT_EQ(money(u"select sum(ctp_credito) from pagar where ctp_nota = '5150'"_s), u"80,00"_s);
        // The note was paid at once in cash, so its payable is already settled, and the same
        // refusal applies on the other receipt screen.
        deletionRefused("EntradadeMercadorias1", u"5150"_s, u"valor 80,00, pago 80,00"_s);
    });

    step("a refused goods-receipt save", [&] {
        // "Confirmar" of a complete note without its "Total da Nota" is
        // refused and writes nothing; with the total typed the line enters
        // stock once.
        const QString stock = biscuits("qtdatual");
        const QString noted = u"select count(*) from itenscompra where com_nota = '5151'"_s;
        fromMenu<TFrmcompra3>("EntradadeMercadorias1", [&](TFrmcompra3& f) {
            startReceipt(f, u"5151"_s);
            op::fill(f.EditBar, u"1"_s);
            op::fill(f.DBEDIT9, u"6"_s);
            op::fill(f.dbedit10, u"8,00"_s);
            {
                // The first answer says that the note is complete, which is what makes its total
                // compulsory. The second closes the refusal.
                ScriptedDialogs answers{Answer::Yes, Answer::Ok};
                op::click(f.btngravar);
                EXPECT_EQ(answers.texts(),
                          (QStringList{u"Esta nota está completa?"_s, u"Informe o Total da Nota antes de gravar!"_s}));
            }
            EXPECT_EQ(biscuits("qtdatual"), stock);
            EXPECT_EQ(count(noted), 0);
            // The receipt's header exists at this point but is not marked as posted, and neither
            // the line nor the stock has been touched. The save that follows can thus do the whole
            // work once.
            EXPECT_TRUE(value(u"select com_lancado from compra where com_nota = '5151'"_s).isNull());
            EXPECT_FALSE(f.dblock1->isEnabled());  // the receipt keeps its company
            // Just the total is added, 6 x 8,00 = 48,00; the line is still in its boxes from the
            // first attempt. The stock check at the end would show 12 instead of 6 if it entered
            // twice.
            op::type(f.DBEdit29, u"48,00"_s);
            {
                ScriptedDialogs answers{Answer::Yes, Answer::No};  // one payable
                op::click(f.btngravar);
            }
            EXPECT_EQ(f.btngravar->text(), u"&Nova Nota"_s);
            op::click(f.RzBitBtn3);
        });
        EXPECT_EQ(count(noted), 1);
        EXPECT_EQ(biscuits("qtdatual"), plus(stock, 6));
        EXPECT_EQ(money(u"select sum(ctp_debito) from pagar where ctp_nota = '5151'"_s), u"48,00"_s);
    });

    step("a receipt taken back leaves its product's stock and costs as before it", [&] {
        // Cost and average cost are kept along with the stock, because a receipt changes all three
        // and taking it back has to restore all three.
        const QString stock = biscuits("qtdatual"), cost = biscuits("custo"), average = biscuits("customedio");
        fromMenu<TFrmcompra3>("EntradadeMercadorias1", [&](TFrmcompra3& f) {
            startReceipt(f, u"7100"_s);
            op::fill(f.EditBar, u"1"_s);
            op::fill(f.DBEDIT9, u"10"_s);
            op::fill(f.dbedit10, u"9,50"_s);
            {
                // The note is saved as not complete, which moves the stock and the cost already
                // but leaves nothing paid. That is what lets it be deleted, unlike the two paid
                // notes tried before.
                ScriptedDialogs answers{Answer::No};  // saved, not complete yet
                op::click(f.btngravar);
            }
            EXPECT_EQ(biscuits("qtdatual"), plus(stock, 10));
            EXPECT_EQ(biscuits("custo"), u"9,50"_s);
            // Typed again and deleted whole with EXCLUIR.
            op::click(f.btngravar);  // "Nova Nota"
            EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));
            op::fill(f.dbedit14, u"1"_s);
            op::fill(f.dbenota, u"7100"_s);
            {
                // Two answers suffice here, the question and the word that confirms it; the paid
                // notes needed a third for their refusal.
                ScriptedDialogs answers{Answer::Yes, u"EXCLUIR"_s};
                op::fill(f.dbedit5, u"1"_s);
            }
            op::click(f.RzBitBtn3);  // "Sair"
        });
        EXPECT_EQ(count(u"select count(*) from compra where com_nota = '7100'"_s), 0);
        EXPECT_EQ(biscuits("qtdatual"), stock);
        EXPECT_EQ(biscuits("custo"), cost);
        // The average cannot be worked back from the last price alone, so an exact match shows
        // that the earlier value was restored and not merely recomputed with a loss.
        EXPECT_EQ(biscuits("customedio"), average);
    });

    step("two products the shop did not sell registered from a supplier's NF-e", [&] {
        // Neither comes with a GTIN: each registered with F2 on its line gets
        // a bar code of its own.
        NfeXmlInvoice invoice;
        // The note needs a number of its own, since the first import used the generator's default.
        // The file's name and the queries below carry the same 4400.
        invoice.number = 4400;
        NfeXmlItem flour;
        flour.code = u"FAR1KG"_s;
        flour.name = u"FARINHA DE MANDIOCA 1KG"_s;
        flour.quantity = u"12.0000"_s;
        flour.unitValue = u"5.0000000000"_s;
        flour.total = u"60.00"_s;
        NfeXmlItem beans = flour;
        beans.code = u"FEI1KG"_s;
        beans.name = u"FEIJAO CARIOCA 1KG"_s;
        beans.unitValue = u"7.0000000000"_s;
        beans.total = u"84.00"_s;
        invoice.items = {flour, beans};
        // Twelve at 5,00 and twelve at 7,00 are 60,00 + 84,00 = 144,00, in a single duplicate.
        invoice.dups = {{u"001"_s, today.addDays(30).toString(Qt::ISODate), u"144.00"_s}};
        const QString file = writeSupplierNfe(folder(), u"distribuidora-4400.xml"_s, invoice);
        const int products = count(u"select count(*) from produtos"_s);
        fromMenu<TFrmcompra1>("EntradadeMercadoriasComPrecodeVenda1", [&](TFrmcompra1& f) {
            op::click(f.btngravar);  // "Nova Nota"
            EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));
            {
                ScriptedDialogs answers{file};
                op::click(f.RzBitBtn4);
            }
            ASSERT_EQ(f.dbgitens->model()->rowCount(), 2);
            // F2 registers the product of the current line, so each line has to be selected first
            // by its name. The names are taken from the items of the note, so the test and the
            // file cannot drift apart.
            for (const QString& name : {flour.name, beans.name}) {
                ASSERT_TRUE(op::clickRow(f.dbgitens, name)) << name.toStdString();
                op::key(Qt::Key_F2, f.dbgitens);
            }
            EXPECT_TRUE(op::pick(f.dblfin, u"BOLETO"_s));
            {
                ScriptedDialogs answers{Answer::Yes, Answer::No};
                op::click(f.btngravar);
            }
            op::click(f.RzBitBtn3);
        });
        EXPECT_EQ(count(u"select count(*) from produtos"_s), products + 2);
        const ResultSet registered = query(
            u"select trim(pro_codbarras) from produtos where descricao in ('FARINHA DE MANDIOCA 1KG', "
            "'FEIJAO CARIOCA 1KG')"_s);
        ASSERT_EQ(registered.rows.size(), 2);
        const QString first = registered.rows[0][0].toString(), second = registered.rows[1][0].toString();
        EXPECT_FALSE(first.isEmpty());
        EXPECT_FALSE(second.isEmpty());
        // Two products without a code from the maker must not end up sharing one, or the counter
        // could not tell them apart.
        EXPECT_NE(first, second);
        EXPECT_EQ(count(u"select count(*) from itenscompra where com_nota = '4400' and pro_codigo >= 99999"_s), 0);
    });

    step("a transfer refuses a quantity below one and is given up whole", [&] {
        const int documents = count(u"select count(*) from orcamento"_s);
        int transfer = 0;
        fromMenu<Tfrmorcares2>("Transferenciaseperdas1", [&](Tfrmorcares2& f) {
            op::focus(f.dblempresa);
            op::tab();  // the company proposed: a transfer begins
            // The number is kept from the moment the transfer begins, so that its total
            // disappearance can be checked after the screen has closed.
            transfer = NumeroOrcamento;
            ASSERT_GT(transfer, 0);
            op::fill(f.dbecliente, u"3"_s);  // PADARIA ESQUINA
            op::fill(f.editbar, u"1"_s);
            // A negative and a zero quantity are refused with the same message. The focus must go
            // back to the quantity each time, which is also what the second round of the loop
            // needs.
            for (const QString& quantity : {u"-5"_s, u"0"_s}) {
                ScriptedDialogs answers{Answer::Ok};
                op::fill(f.dbeqtd, quantity);
                op::tab();  // leaving the price posts the item
                EXPECT_EQ(answers.texts(), QStringList{u"A quantidade deve ser maior que zero!"_s})
                    << quantity.toStdString();
                EXPECT_EQ(QApplication::focusWidget(), f.dbeqtd);
            }
            EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, transfer}}), 0);
            {
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.BitBtn3);  // "Desistir"
                EXPECT_EQ(answers.texts(),
                          QStringList{u"Deseja desistir deste documento? O que foi digitado será descartado."_s});
            }
            ScriptedDialogs none;
            op::click(f.btnsair);
        });
        // Giving up deletes the document itself. This differs from a sale given up at the counter,
        // whose document stays in the table as cancelled.
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :n"_s, {{u"n"_s, transfer}}), 0);
        EXPECT_EQ(count(u"select count(*) from orcamento"_s), documents);
    });

    step("labels printed to a file", [&] {
        // The installer names the label printer's port: a file here.
        const QString printer = QDir(folder()).filePath(u"etiquetas.prn"_s);
        {
            // The file is opened in a block of its own so that the destructor writes and closes it
            // before the label screen reads the setting. Appending keeps what the file already
            // contains.
            QFile settings(QDir(folder()).filePath(u"juxdados.ini"_s));
            ASSERT_TRUE(settings.open(QIODevice::Append));
            settings.write(("\r\n[PORTAS]\r\nLPT1=file:" + printer + "\r\n").toUtf8());
        }
        fromMenu<Tfrmarqox3>("Etiquetas1Carreira3x2cm1", [&](Tfrmarqox3& f) {
            // The settings window opens on F11 from the label screen, and its handler picks the
            // port just named and the printer's model. The second label screen below prints to the
            // same port.
            thenModal<Tfrmconfig>([&](Tfrmconfig& settings) {
                op::fill(settings.cbporta, u"LPT1"_s);
                EXPECT_TRUE(op::pick(settings.cbModelo, u"etqPpla"_s));
                ScriptedDialogs saved{Answer::Ok};
                op::click(settings.Button2);
                EXPECT_EQ(saved.texts(), QStringList{u"Gravado com sucesso!"_s});
            });
            op::key(Qt::Key_F11, f.Edit1);
            op::type(f.Edit1, u"1"_s);
            op::fill(f.Edit2, u"3"_s);
            ScriptedDialogs answers;
            op::click(f.BitBtn1);
            f.close();
        });
        QFile job(printer);
        ASSERT_TRUE(job.open(QIODevice::ReadOnly)) << "nothing reached the label printer";
        const QByteArray sent = job.readAll();
        EXPECT_TRUE(sent.contains("BISCOITO")) << sent.toStdString();
        EXPECT_TRUE(sent.contains("7,50")) << sent.toStdString();
        // The quantity of labels goes to the printer as one command with four digits, not as three
        // repeated labels.
        EXPECT_TRUE(sent.contains("Q0003\rE\r")) << sent.toStdString();  // three copies

        // The sugar three across on the ZPL printer: each column's Code 128
        // in 1-dot bars, to stay inside the stock's 813 dots.
        fromMenu<Tfrmetq>("Etiquetas3Carreiras5x31", [&](Tfrmetq& f) {
            op::fill(f.dbedit6, u"3"_s);
            EXPECT_EQ(f.Label1->text().trimmed(), u"ACUCAR REFINADO 1KG"_s);
            op::type(f.Edit1, u"1"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Impressão?"_s});
            f.close();
        });
        QFile zpl(printer);
        ASSERT_TRUE(zpl.open(QIODevice::ReadOnly)) << "nothing reached the label printer";
        const QByteArray three = zpl.readAll();
        // The file begins with the new job, so the first printer's commands are no longer in front
        // of it. The width sent, 813 dots, is the limit that the three columns have to respect.
        EXPECT_TRUE(three.startsWith("^XA\r\n^PW813\r\n")) << three.toStdString();
        // In each column the code is sent as digit pairs, with the odd thirteenth digit after a
        // change of code set: 789100000030 in six pairs, then 5. Pairs halve the length of the
        // bars, and together with the one-dot width this lets three codes fit side by side.
        for (const char* column : {"^BY1^FO52,", "^BY1^FO312,", "^BY1^FO579,"})
            EXPECT_TRUE(three.contains(QByteArray(column) + "16^BCN,56,N,N^FD>;789100000030>65^FS^BY2"))
                << column << "\n" << three.toStdString();
    });

    step("a product coded with a letter no bar code carries is refused on its label", [&] {
        fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
            op::click(f.btnincluir);
            op::fill(f.fieldFor(u"DESCRICAO"_s), u"ACO INOX ESCOVADO"_s);
            // The register accepts the letter with a cedilla; it is the printing that has to
            // refuse it. The description is written without it, so the message can only have found
            // the letter in the code.
            op::fill(f.fieldFor(u"PRO_CODBARRAS"_s), u"AÇO-12345"_s);
            EXPECT_TRUE(op::pick(f.cmbgrupo, u"MERCEARIA"_s));
            op::fill(f.fieldFor(u"UNIDADE"_s), u"UN"_s);
            op::fill(f.fieldFor(u"PRECO"_s), u"9,90"_s);
            op::fill(f.fieldFor(u"NCM"_s), u"19053100"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);  // now "Gravar"
            op::click(f.btnsair);
        });
        const int steel = value(u"select pro_codigo from produtos where descricao = 'ACO INOX ESCOVADO'"_s).toInt();
        ASSERT_GT(steel, 0);
        const QString printer = QDir(folder()).filePath(u"etiquetas.prn"_s);
        // The file still holds the previous step's labels. It is removed so that the last check,
        // an absent or empty file, speaks of this attempt alone.
        QFile::remove(printer);
        fromMenu<Tfrmarqox3>("Etiquetas1Carreira3x2cm1", [&](Tfrmarqox3& f) {
            op::type(f.Edit1, QString::number(steel));
            op::fill(f.Edit2, u"1"_s);
            ScriptedDialogs answers{Answer::Ok};
            op::click(f.BitBtn1);
            EXPECT_EQ(answers.texts(),
                      QStringList{u"O código de barras AÇO-12345 do produto %1 - ACO INOX ESCOVADO tem caracteres que "
                                  u"um código de barras não representa (Ç): use só letras sem acento, algarismos e "
                                  u"sinais comuns. A etiqueta deste produto não foi impressa."_s.arg(steel)});
            f.close();
        });
        QFile job(printer);
        EXPECT_TRUE(!job.open(QIODevice::ReadOnly) || job.readAll().isEmpty()) << "a label reached the printer";
    });

    // A reseller's shop (TIPO_LOJA "RECO") sells in "Orçamentos e Pedidos":
    // PADARIA ESQUINA LTDA takes two of product 2 on account; the order is
    // in the day's list of "Pesquisa Orçamentos" and in the cash closing.
    step("an order closed in the reseller quote screen, in the day's list and the cash closing", [&] {
        const auto shop = asShop(u"RECO"_s);
        // The closing is printed before the order, with the shop already set to the new kind. Only
        // the difference between the two closings is checked, so earlier sales do not matter.
        const QString before = closingReport();
        int number = 0;
        Currency total;
        fromMenu<Tfrmorcares>("PedidodeVenda1", [&](Tfrmorcares& f) {
            number = bakeryResellerOrder(f);
            // The total is read from the stored line rather than computed, and is asserted to be
            // above zero; with a zero total the comparisons that follow would hold for an order
            // without a price.
            total = Currency::parse(money(u"select sum(ite_total) from itensorca where orc_numero = :n"_s,
                                          {{u"n"_s, number}}))
                        .value_or(Currency());
            ASSERT_GT(total, Currency());
            EXPECT_EQ(f.Label40->text(), total.format(2));  // "Total a Pagar"
            EXPECT_TRUE(op::pick(f.dblfin, u"CREDIARIO"_s));
            EXPECT_EQ(f.Label40->text(), total.format(2));
            EXPECT_EQ(f.editpar->text(), total.format(2));  // all of it to split
            op::fill(f.Edit1, u"1"_s);
            op::focus(f.editpar);
            // The instalment is made when the amount box is left. The number of instalments is
            // typed before, since it is used at that moment.
            op::tab();  // the instalment made
            saveScreenshot(f, u"shopday_tfrmorcares"_s);
            op::click(f.btnpedido);
            // Found in the list "Pesquisa Orçamentos" opens with.
            thenModal<Tfrmedorca>([&](Tfrmedorca& browser) {
                const QAbstractItemModel& list = *browser.DBGrid1->model();
                bool listed = false;
                // The number is looked for in any cell of the list, so the check depends neither
                // on the position of the column nor on zeros in front of the number.
                for (int row = 0; row < list.rowCount(); ++row)
                    for (int column = 0; column < list.columnCount(); ++column)
                        listed = listed || list.index(row, column).data().toString().trimmed().toInt() == number;
                EXPECT_TRUE(listed) << number;
                op::click(browser.btnsair);
            });
            op::click(f.btnprocurar);
            op::click(f.btnsair);
        });
        const ResultSet order = query(
            u"select orc_data, orc_hora, orc_dtpedido, orc_pedido from orcamento where orc_numero = :n"_s,
            {{u"n"_s, number}});
        ASSERT_EQ(order.rows.size(), 1);
        EXPECT_EQ(order.rows[0][0].toDate(), today);
        EXPECT_FALSE(order.rows[0][1].toString().isEmpty());
        EXPECT_EQ(order.rows[0][2].toDate(), today);
        EXPECT_GT(order.rows[0][3].toInt(), 0);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :n and fpg_codigo = 2"_s, {{u"n"_s, number}}),
                  1);
        const QString after = closingReport();
        // The whole order is on account, so both the form's line and the day's sales grow by the
        // same total, and the drawer is left out of the check.
        EXPECT_EQ(figure(after, u"CREDIARIO"_s), figure(before, u"CREDIARIO"_s) + total);
        EXPECT_EQ(figure(after, u"Total das Vendas"_s), figure(before, u"Total das Vendas"_s) + total);
    });

    // An order closed whole: its total, plan, payment lines and receivables
    // are what its lines come to, and the cash closing counts that once more
    // than `before`.
    const auto expectClosedWhole = [&](int number, const QString& before) {
        // Callers pass the closing printed before the order was begun, and call this while the
        // shop is still of the same kind. Four tables are then compared with the sum of the items,
        // so a difference names the query that disagrees.
        const Params order{{u"n"_s, number}};
        EXPECT_GT(value(u"select orc_pedido from orcamento where orc_numero = :n"_s, order).toInt(), 0);
        const QString total = money(u"select sum(ite_total) from itensorca where orc_numero = :n"_s, order);
        for (const char* sql : {"select onf_total from orcamento where orc_numero = :n",
                                "select sum(pag_valor) from pagamento where orc_numero = :n",
                                "select sum(opg_real) from orcapg where orc_numero = :n",
                                "select sum(ctr_debito) from receber where orc_numero = :n"})
            EXPECT_EQ(money(QString::fromLatin1(sql), order), total) << sql;
        EXPECT_EQ(figure(closingReport(), u"Total das Vendas"_s),
                  figure(before, u"Total das Vendas"_s) + Currency::parse(total).value_or(Currency()));
    };
    // The bakery's next order: a line added after its two instalments were
    // made. "&Pedido" is refused with nothing written; the plan made again
    // for the new total, the order, its payment lines, receivables and the
    // cash closing all carry that total.
    step("a reseller order with an item added after its plan, closed on a plan for its total", [&] {
        const auto shop = asShop(u"RECO"_s);
        const QString before = closingReport();
        int number = 0;
        fromMenu<Tfrmorcares>("PedidodeVenda1", [&](Tfrmorcares& f) {
            number = bakeryResellerOrder(f);
            // The plan is made twice, so its steps are kept together. The second time it must be
            // made for three units instead of two.
            const auto planOnCredit = [&] {
                EXPECT_TRUE(op::pick(f.dblfin, u"CREDIARIO"_s));
                op::fill(f.Edit1, u"2"_s);
                op::focus(f.editpar);
                op::tab();
            };
            planOnCredit();
            op::fill(f.editbar, u"2"_s);
            op::tab();
            op::fill(f.dbeqtd, u"1"_s);
            op::tab();  // a third unit, after the plan
            {
                // The second answer agrees to the old plan being deleted, which happens in the
                // same click as the refusal. The order is then free of instalments and the plan
                // can be typed again from the start.
                ScriptedDialogs answers{Answer::Ok, Answer::Yes};  // the refusal; the old plan deleted
                op::click(f.btnpedido);
                EXPECT_TRUE(answers.texts().value(0).startsWith(u"O pedido soma R$ "_s))
                    << answers.texts().value(0).toStdString();
            }
            // The refusal comes before the payment lines are written, so the second attempt starts
            // from nothing.
            EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :n"_s, {{u"n"_s, number}}), 0);
            planOnCredit();
            op::click(f.btnpedido);
            op::click(f.btnsair);
        });
        expectClosedWhole(number, before);
    });

    // A furniture shop (TIPO_LOJA "MADE"): the bakery's order with 5,00 down
    // in cash and two instalments; another line added after the plan. The
    // order is refused until the plan is made again, which keeps the down
    // payment and spreads the rest.
    step("a furniture order with an item added after its plan, closed on a plan for its total", [&] {
        const auto shop = asShop(u"MADE"_s);
        const QString before = closingReport();
        int number = 0;
        fromMenu<Tfrmorcares3>("PedidodeVenda1", [&](Tfrmorcares3& f) {
            op::focus(f.dblempresa);
            op::tab();
            number = NumeroOrcamento;
            op::fill(f.dbecliente, u"3"_s);
            op::focus(f.dbenome);
            op::tab();
            EXPECT_TRUE(op::pick(f.dblvendedor, u"ANA CAIXA"_s));
            const auto sellProduct2 = [&](const QString& quantity) {
                op::fill(f.editbar, u"2"_s);
                op::fill(f.dbeqtd, quantity);
                // The number of boxes between the quantity and the code can vary, so Tab is
                // pressed until the focus is back at the code, four times at most. The assertion
                // then shows whether the line was posted.
                for (int field = 0; field < 4 && QApplication::focusWidget() != f.editbar; ++field) op::tab();
                ASSERT_EQ(QApplication::focusWidget(), f.editbar) << "the line was not posted";
            };
            sellProduct2(u"2"_s);
            op::key(Qt::Key_F11);
            op::tab();
            op::tab();
            op::tab();  // "Valor a Prazo"
            // The amount on credit is given the screen's own total, and the down payment is typed
            // after it. The total is read at this moment, with two units in the order, which is
            // what makes the plan outdated once a third is added.
            op::fill(f.DBEdit21, f.Label40->text());
            op::fill(f.DBEdit22, u"5,00"_s);  // "Entrada"
            EXPECT_TRUE(op::pick(f.downPaymentForm, u"DINHEIRO"_s));
            EXPECT_TRUE(op::pick(f.dblfin, u"CREDIARIO"_s));
            op::fill(f.Edit1, u"2"_s);
            op::focus(f.editpar);
            op::tab();
            op::focus(f.editbar);
            sellProduct2(u"1"_s);  // after the plan
            {
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.btnpedido);
                EXPECT_TRUE(answers.texts().value(0).startsWith(u"O pedido soma R$ "_s))
                    << answers.texts().value(0).toStdString();
            }
            // The order has no number after the refusal, so it is still a quote and does not count
            // in the closing.
            EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :n"_s, {{u"n"_s, number}}).toInt(),
                      0);
            // Only the number of instalments is typed again and the amount box left once more. The
            // down payment is not typed again, and the check after the step expects it still to be
            // 5,00.
            op::fill(f.Edit1, u"2"_s);
            op::focus(f.editpar);
            op::tab();  // the plan made again
            {
                ScriptedDialogs answers{Answer::No};  // "Deseja imprimir o pedido?"
                op::click(f.btnpedido);
            }
            op::click(f.btnsair);
        });
        // The down payment is the plan's row of order 0, ahead of the instalments.
        // expectClosedWhole then checks that it and the new instalments add up to the total of
        // three units.
        EXPECT_EQ(
            money(u"select pag_valor from pagamento where orc_numero = :n and pag_ordem = 0"_s, {{u"n"_s, number}}),
            u"5,00"_s);
        expectClosedWhole(number, before);
    });

    // MARIA's gate motor closed on a plan of 5,00 down in cash and two
    // instalments of 5,00, the first due today: that one is received now,
    // with the down payment's form, and the drawer holds both.
    step("a service order closed with a plan whose first instalment is due today", [&] {
        const QString before = closingReport();
        fromMenu<Tfrmos1>("OSSimplificada1", [&](Tfrmos1& f) {
            op::click(f.btnnova);
            op::fill(f.dbecliente, u"2"_s);
            op::fill(f.DBEdit2, u"motor do portao"_s);
            EXPECT_TRUE(op::pick(f.dblock1, u"ANA CAIXA"_s));
            EXPECT_TRUE(op::pick(f.dblforma, u"CREDIARIO"_s));
            {
                ScriptedDialogs answers{Answer::No};
                op::click(f.btnnova);  // "Gravar", no print
            }
            ASSERT_EQ(f.DBGrid2->model()->rowCount(), 1);
            op::focus(f.DBGrid2);
            op::enter();
            op::click(f.BitBtn4);  // "Alterar"
            op::scan(f.editbar, u"1"_s);
            op::scan(f.dbeqtd, u"2"_s);
            op::tab();
            {
                // As with the first service order, the first click is refused for the empty
                // delivery date and puts today's in the box; the click after the plan's handler is
                // the one that closes the order.
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.BitBtn3);  // the delivery date proposed
            }
            thenModal<Tfrmparcelas>([&](Tfrmparcelas& plan) {
                EXPECT_EQ(plan.CurrencyEdit1->value(), Currency(15));
                // The 30 days come from the payment form changed at the start of the day. Typing
                // zero instead moves the first due date to today, which is the case this step is
                // about.
                EXPECT_EQ(plan.edtcarencia->value(), 30);  // CREDIARIO's days give the first due date
                EXPECT_EQ(plan.edtvencto->date(), today.addDays(30));
                op::fill(plan.edtparcelas, u"2"_s);
                op::fill(plan.edtcarencia, u"0"_s);
                EXPECT_EQ(plan.edtvencto->date(), today);
                op::fill(plan.edtentrada, u"5,00"_s);
                EXPECT_TRUE(op::pick(plan.cmbentrada, u"DINHEIRO"_s));
                op::click(plan.btncalcular);
                // Three rows are the down payment and two instalments, each of 5,00 out of 15,00.
                ASSERT_EQ(plan.rows().size(), 3);
                saveScreenshot(plan, u"shopday_tfrmparcelas"_s);
                op::click(plan.btnconfirmar);
            });
            ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::No};  // the plan, formalised, no print
            op::click(f.BitBtn3);
            EXPECT_EQ(answers.texts().size(), 3);
            op::click(f.btnsair);
        });
        const ResultSet entries = query(
            u"select ctr_debito, ctr_credito, ctr_pgto, ctr_vencto, fpg_codigo from receber where ord_numero = 2 "
            "order by ctr_ordem"_s);
        ASSERT_EQ(entries.rows.size(), 3);
        // The table says for each entry, in plan order, the payment form, the due date and whether
        // it was received. The instalment due today is received with the form of the down payment,
        // while the last stays on account and is due a calendar month later, not 30 days.
        const struct {
            int form;
            QDate due;
            bool received;
        } expected[] = {{1, today, true}, {1, today, true}, {2, today.addMonths(1), false}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const QList<QVariant>& entry = entries.rows[i];
            EXPECT_EQ(valueconversion::toCurrency(entry[0]), Currency(5));
            EXPECT_EQ(valueconversion::toCurrency(entry[1]), expected[i].received ? Currency(5) : Currency());
            // For the entry still open a null date is expected; QVariant turns a null into an
            // invalid QDate, which equals the default one.
            EXPECT_EQ(entry[2].toDate(), expected[i].received ? today : QDate());
            EXPECT_EQ(entry[3].toDate(), expected[i].due);
            EXPECT_EQ(entry[4].toInt(), expected[i].form);
        }
        // The down payment a sale in cash, the instalment a receipt in cash:
        // 10,00 more in the drawer.
        const QString after = closingReport();
        EXPECT_EQ(figure(after, u"DINHEIRO"_s), figure(before, u"DINHEIRO"_s) + Currency(5));
        EXPECT_EQ(figure(after, u"CREDIARIO"_s), figure(before, u"CREDIARIO"_s) + Currency(10));
        // The sale adds 5,00 in cash and 10,00 on account, and the instalment received at once
        // adds 5,00 to the receipts. The drawer thus grows by 5,00 + 5,00, although just 5,00 of
        // it is under cash sales.
        EXPECT_EQ(figure(after, u"Total dos Recebimentos"_s), figure(before, u"Total dos Recebimentos"_s) + Currency(5));
        EXPECT_EQ(figure(after, u"Total do Caixa"_s), figure(before, u"Total do Caixa"_s) + Currency(10));
    });

    // The NF-e of products that carry ICMS, each judged by the stand-in
    // authority as São Paulo's judges it (no canned answer): after the day's
    // reports, which they would change.
    // A note made on "Notas Fiscais" by `fill` after its header and saved,
    // the stock lowered when it `movesStock` and the note emitted: the note
    // as the stand-in kept it, empty when it kept none.
    const auto emittedNote = [&](const std::function<void(Tfrmorca&)>& fill, bool movesStock) {
        QString key;
        int document = 0;
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            sefaz.Configura(f.emissao());
            noteHeader(f);
            document = NumeroOrcamento;
            fill(f);
            // How many questions will come depends on an argument, so the script is built in place
            // in an optional, before the click. The list's type is spelled out because emplace
            // cannot deduce it from braces.
            std::optional<ScriptedDialogs> answers;
            if (movesStock) answers.emplace(std::initializer_list<ScriptedAnswer>{Answer::Yes, Answer::Yes});
            else answers.emplace(std::initializer_list<ScriptedAnswer>{Answer::Yes});  // the sale moved the stock
            op::click(f.btnpedido);
            ASSERT_TRUE(f.BitBtn7->isEnabled()) << f.Memo5->toPlainText().toStdString();
            key = f.emissao().ZEDuNFe1().NotasFiscais()[0].NumID();
            op::click(f.BitBtn3);  // "Desistir"
            f.close();
        });
        // The note is returned as the authority stored it, so the checks of the callers are about
        // what was really accepted. When it was refused, the message gives the authority's reason
        // and detail.
        const auto kept = sefaz.julgadora.Nota(key);
        EXPECT_TRUE(kept) << "not authorised: " << sefaz.julgadora.Julgamentos().back().xMotivo.toStdString() << " "
                          << sefaz.julgadora.Julgamentos().back().detalhe.toStdString();
        if (kept)
            EXPECT_EQ(value(u"select nfe_protocolo from nfe where orc_numero = :n"_s, {{u"n"_s, document}}).toString(),
                      kept->nProt);
        // An empty text is returned for a refused note, so the searches in the callers fail one by
        // one after the real cause has been reported.
        return kept ? kept->xml : QString();
    };
    const auto judgedNote = [&](const QString& customer, const std::vector<std::pair<QString, QString>>& items) {
        // The inner lambda holds the customer and the items by reference, which is sound because
        // emittedNote calls it before it returns. The true at the end says that this note moves
        // the stock, so two questions are prepared.
        return emittedNote(
            [&](Tfrmorca& f) {
                op::fill(f.dbecliente, customer);
                EXPECT_TRUE(op::pick(f.dblfin, u"DINHEIRO"_s));
                for (const auto& [code, quantity] : items) noteItem(f, code, quantity);
            },
            true);
    };
    const auto product = [&](const QString& name, const QString& price,
                             const std::vector<std::pair<QString, QString>>& taxes) {
        fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
            op::click(f.btnincluir);
            op::fill(f.fieldFor(u"DESCRICAO"_s), name);
            EXPECT_TRUE(op::pick(f.cmbgrupo, u"MERCEARIA"_s));
            op::fill(f.fieldFor(u"UNIDADE"_s), u"UN"_s);
            op::fill(f.fieldFor(u"PRECO"_s), price);
            op::fill(f.fieldFor(u"QTDATUAL"_s), u"100"_s);
            op::fill(f.fieldFor(u"NCM"_s), u"22021000"_s);
            // Each pair names a column of the register and the text for it, which lets the steps
            // register products with just the tax fields they need.
            for (const auto& [column, typed] : taxes) op::fill(f.fieldFor(column), typed);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);  // now "Gravar"
            op::click(f.btnsair);
        });
        // The code comes back as text, ready to be typed at a counter or on a note. It is found by
        // the name, as the screen does not hand it over.
        return value(u"select pro_codigo from produtos where descricao = :d"_s, {{u"d"_s, name}}).toString();
    };
    // Both codes are set by the next step and used by several later ones, so they are declared
    // outside. The steps that sell them have to come after it.
    QString soda, beer;

    step("products with ICMS; a Sit. Tributária of two digits refused", [&] {
        fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
            op::click(f.btnincluir);
            op::fill(f.fieldFor(u"DESCRICAO"_s), u"AGUA MINERAL 500ML"_s);
            EXPECT_TRUE(op::pick(f.cmbgrupo, u"MERCEARIA"_s));
            op::fill(f.fieldFor(u"STRIB"_s), u"00"_s);
            ScriptedDialogs answers{Answer::Ok};
            op::click(f.btnincluir);
            EXPECT_EQ(answers.texts(),
                      QStringList{u"A Sit. Tributária deve ter 3 dígitos: a origem e o CST (por exemplo 000)!"_s});
            EXPECT_TRUE(f.fieldFor(u"STRIB"_s)->hasFocus());
            // The corrected value is accepted this time, and the question that shows it is
            // answered No, so the product is still not stored. Leaving afterwards is expected to
            // be free of questions.
            ScriptedDialogs giveUp{Answer::No};
            op::fill(f.fieldFor(u"STRIB"_s), u"000"_s);
            op::click(f.btnincluir);  // "Confirma a Gravação?" No: nothing kept
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from produtos where descricao = 'AGUA MINERAL 500ML'"_s), 0);
        soda = product(u"REFRIGERANTE COLA 2L"_s, u"8,00"_s,
                       {{u"STRIB"_s, u"000"_s}, {u"CSOSN"_s, u"102"_s}, {u"ALIQUOTA"_s, u"18"_s}});
        // The second product has its tax collected in advance: a margin of 40 on the price and a
        // rate of 18. These are the numbers behind the amounts of the normal-regime note.
        beer = product(u"CERVEJA LATA 350ML"_s, u"5,00"_s,
                       {{u"STRIB"_s, u"010"_s},
                        {u"CSOSN"_s, u"102"_s},
                        {u"ALIQUOTA"_s, u"18"_s},
                        {u"PRO_IVA"_s, u"40"_s},
                        {u"PRO_ALISUB"_s, u"18"_s}});
        EXPECT_EQ(money(u"select aliquota from produtos where descricao = 'CERVEJA LATA 350ML'"_s), u"18,00"_s);
    });

    step("NF-e of a Simples Nacional sale of a product with an ICMS rate, authorised at the first send", [&] {
        const QString xml = judgedNote(u"3"_s, {{soda, u"2"_s}});  // PADARIA ESQUINA
        EXPECT_TRUE(xml.contains(u"<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"_s)) << xml.toStdString();
        // The product has a rate of 18, but under this company's regime the totals of the note
        // must show no base and no tax. The total of the note is just the goods, 2 x 8,00 = 16,00.
        EXPECT_TRUE(xml.contains(u"<ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS>"_s)) << xml.toStdString();
        EXPECT_TRUE(xml.contains(u"<vNF>16.00</vNF>"_s)) << xml.toStdString();
    });

    // The company's tax regime and its PIS and COFINS rates, on its register.
    const auto regime = [&](const QString& choice, const QString& pis, const QString& cofins) {
        // The regime is switched and later switched back by the same helper, because the other
        // notes expect the simplified one. There is no guard, so a step that changes it has to
        // restore it itself.
        fromMenu<Tfrmempresas>("Empresas1", [&](Tfrmempresas& f) {
            op::fill(f.edtempresa, u"1"_s);
            EXPECT_TRUE(op::choose(f.rgsimples, choice));
            op::fill(f.edtpis, pis);
            op::fill(f.edtcofins, cofins);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
    };
    step("NF-e of a normal-regime sale with ICMS and substitution, authorised at the first send", [&] {
        // The accountant moves the company to the normal regime for a while.
        regime(u"Normal"_s, u"0,65"_s, u"3,00"_s);
        const QString xml = judgedNote(u"3"_s, {{soda, u"2"_s}, {beer, u"12"_s}});
        // 16.00 at 18 %, 60.00 at 18 % with its substitution: 84.00 × 18 % − 10.80.
        EXPECT_TRUE(xml.contains(u"<ICMSTot><vBC>76.00</vBC><vICMS>13.68</vICMS>"_s)) << xml.toStdString();
        // The base of the substitution is 60,00 raised by 40 %, that is 84,00; 18 % of it is
        // 15,12, and less the 10,80 of the sale's own tax 4,32 remain. The total of the note adds
        // that to the goods: 76,00 + 4,32 = 80,32.
        EXPECT_TRUE(xml.contains(u"<vBCST>84.00</vBCST><vST>4.32</vST>"_s)) << xml.toStdString();
        EXPECT_TRUE(xml.contains(u"<vNF>80.32</vNF>"_s)) << xml.toStdString();
        EXPECT_TRUE(xml.contains(u"<pPIS>0.6500</pPIS>"_s)) << xml.toStdString();
        regime(u"Simples Nacional"_s, u"0,00"_s, u"0,00"_s);
        EXPECT_EQ(value(u"select emp_simples from empresa"_s).toString(), u"1"_s);
    });

    // The counter keeps comandas (CONVENIENCIA in the terminal's parecf.ini):
    // MERCADINHO BOA VISTA's tab runs on account under CREDIARIO. F9 closes
    // it at once, never given up; F6 with his code brings it back for one
    // more item, and F9 closes the same tab again.
    // The terminal keeps comandas on CREDIARIO until the guard it answers goes.
    const auto keepComandas = [&] {
        const QString path = QDir(folder()).filePath(u"parecf.ini"_s);
        QFile settings(path);
        // Whether the file existed is asked before it is opened, since opening it for reading and
        // writing creates it. Asked later, the guard would leave an empty file behind instead of
        // removing it.
        const bool hadSettings = settings.exists();
        QByteArray before;
        if (settings.open(QIODevice::ReadWrite)) {
            // Reading everything leaves the position at the end, so the lines written next are
            // added after the old content. Closing the file makes them visible to the counter
            // before it starts.
            before = settings.readAll();
            settings.write("\r\n[PARAM]\r\nCONVENIENCIA=2\r\n");
            settings.close();
        }
        // The guard keeps copies of the path and the old content, because the local file object is
        // gone when it runs. Callers hold it in a variable for the length of their step.
        return qScopeGuard([path, hadSettings, before] {
            QFile settings(path);
            if (!hadSettings) settings.remove();
            else if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate)) settings.write(before);
        });
    };

    step("a comanda closed with F9 and found again with the customer's code", [&] {
        const auto back = keepComandas();
        // The customer is the one registered without a city, who has bought nothing so far. The
        // count of one document at the end of the step depends on that.
        const QString customer =
            value(u"select cli_codigo from cliente where cli_nome = 'MERCADINHO BOA VISTA'"_s).toString();
        const auto sugar = [&](Tfrmbalcao0& f) { typeLine(f, u"3"_s, u"1"_s); };
        const auto closeTab = [&](Tfrmbalcao0& f) {
            ScriptedDialogs answers{Answer::No};  // no printed order
            op::key(Qt::Key_F9, f.editbar);
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            EXPECT_FALSE(f.Panel5->isVisible());
        };
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            op::type(f.editbar, customer);
            // F2 after a customer's code opens a tab for him, and F6 brings back a closed one. The
            // code is typed into the product box both times; it is the key that decides how it is
            // read.
            op::key(Qt::Key_F2, f.editbar);  // no tab yet: the sale starts one
            sugar(f);
            closeTab(f);
            op::type(f.editbar, customer);
            op::key(Qt::Key_F6, f.editbar);
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 1);
            sugar(f);
            // Closing for the second time must act on the recalled document. The checks below
            // expect one document with two lines, not two documents with one line each.
            closeTab(f);
            op::key(Qt::Key_Escape, f.editbar);
        });
        const Params tab{{u"c"_s, customer}};
        EXPECT_EQ(count(u"select count(*) from orcamento where cli_codigo = :c"_s, tab), 1);
        EXPECT_EQ(count(u"select count(*) from orcamento where cli_codigo = :c and orc_formapg = 2 "
                        "and orc_datacancel is null and orc_pedido > 0"_s,
                        tab),
                  1);
        EXPECT_EQ(count(u"select count(*) from itensorca i join orcamento o on o.orc_numero = i.orc_numero "
                        "where o.cli_codigo = :c"_s,
                        tab),
                  2);
        EXPECT_EQ(money(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = :c"_s, tab),
                  u"10,98"_s);
    });

    // A counter sale on account of a product that carries IPI, invoiced
    // afterwards on "Notas Fiscais": the note's IPI is at the rate the counter
    // computed it with, on the item's goods.
    step("NF-e of a counter sale of a product with IPI, authorised at the first send", [&] {
        // The rate of 5 is registered on the product, and the note made from the counter's sale
        // has to show it with 100,00 as the base and 5,00 as the tax.
        const QString paint = product(u"TINTA ACRILICA 18L"_s, u"100,00"_s,
                                      {{u"STRIB"_s, u"000"_s}, {u"CSOSN"_s, u"102"_s}, {u"IPI"_s, u"5"_s}});
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{paint, u"1"_s}});
            payOnAccount(f, u"1"_s, u"100,00"_s);
        });
        // The order just closed has the highest order number. It is read before the invoice screen
        // opens, because the browser is then searched by it.
        const int order = value(u"select max(orc_pedido) from orcamento"_s).toInt();
        QString key;
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            sefaz.Configura(f.emissao());
            EXPECT_TRUE(op::pick(f.dblempresa, u"MERCEARIA"_s));
            // The sale is on account with nothing received, so it comes back by reversal, with the
            // question and the password, and not by the way used for paid orders.
            procureForReversal(f.btnprocurar, order);
            key = emitAndLeave(f);
        });
        const auto kept = sefaz.julgadora.Nota(key);
        ASSERT_TRUE(kept) << "not authorised: " << sefaz.julgadora.Julgamentos().back().xMotivo.toStdString() << " "
                          << sefaz.julgadora.Julgamentos().back().detalhe.toStdString();
        EXPECT_TRUE(kept->xml.contains(u"<vBC>100.00</vBC><pIPI>5.0000</pIPI><vIPI>5.00</vIPI>"_s))
            << kept->xml.toStdString();
    });
    // At the weighing counter PADARIA ESQUINA's code and F2 start a tab (his
    // reseller order on CREDIARIO is none), F9 closes it on CREDIARIO; his
    // code and F2 bring it back and "&Desistir" gives the recall up: the sale
    // stays as it was closed, counted once in the cash closing.
    step("a comanda closed at the weighing counter, recalled by the customer's code and given up", [&] {
        const auto back = keepComandas();
        const auto shop = asShop(u"QUIT"_s);
        const QString before = closingReport();
        // The last document of this customer on the account form is noted, because it looks much
        // like a tab: same customer, same form. The tab opened below has to have a higher number,
        // which shows that the old order was not taken for one.
        const int reseller =
            value(u"select max(orc_numero) from orcamento where cli_codigo = 3 and orc_formapg = 2"_s).toInt();
        ASSERT_GT(reseller, 0);
        // The tab's order number, cancellation, items, receivables and stock.
        const QString tab =
            u"select o.orc_pedido || '/' || coalesce(cast(o.orc_datacancel as varchar(24)), '-') || '/' || "
            "(select count(*) from itensorca i where i.orc_numero = o.orc_numero) || '/' || "
            "(select count(*) || ':' || coalesce(sum(ctr_debito), 0) from receber r where r.orc_numero = o.orc_numero) "
            "|| '/' || (select qtdatual from produtos where pro_codigo = 3) from orcamento o "
            "where o.orc_numero = (select max(orc_numero) from orcamento)"_s;
        // The state is kept as std::string so that a failed comparison prints it readably. It is
        // declared outside the lambda, as it is compared again after the screen has closed.
        std::string asClosed;
        fromMenu<Tfrmbalcao8>("PedidodeVenda1", [&](Tfrmbalcao8& f) {
            const auto padaria = [&] {
                op::type(f.editbar, u"3"_s);
                op::key(Qt::Key_F2, f.editbar);
            };
            padaria();
            EXPECT_GT(value(u"select max(orc_numero) from orcamento"_s).toInt(), reseller);
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 0);
            ASSERT_NO_FATAL_FAILURE(typeLine(f, u"3"_s, u"1"_s));
            {
                ScriptedDialogs answers{Answer::No};  // no printed order
                op::key(Qt::Key_F9, f.editbar);
                EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            }
            EXPECT_FALSE(f.Panel5->isVisible());
            asClosed = value(tab).toString().toStdString();
            // The same two keystrokes that opened the tab now find it closed and bring it back,
            // with its one line.
            padaria();
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 1);
            EXPECT_EQ(value(tab).toString().toStdString(), asClosed);
            // Giving up a recalled sale must not cancel it. The text of the tab, with its number,
            // cancellation date, items, debts and stock, is compared with the one taken right
            // after the closing.
            op::click(f.BitBtn2);
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 0);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(value(tab).toString().toStdString(), asClosed);
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = (select max(orc_numero) from orcamento) "
                        "and cli_codigo = 3 and orc_formapg = 2 and orc_pedido > 0 and orc_datacancel is null"_s),
                  1);
        const QString after = closingReport();
        const Currency sugar = Currency::parse(u"5,49"_s).value();
        // One packet at 5,49 is added once, though the tab was on the screen twice. A recall that
        // closed again or a cancelled one would show as 10,98 or as nothing.
        EXPECT_EQ(figure(after, u"CREDIARIO"_s), figure(before, u"CREDIARIO"_s) + sugar);
        EXPECT_EQ(figure(after, u"Total das Vendas"_s), figure(before, u"Total das Vendas"_s) + sugar);
    });

    // The day's shift holds its sales, receipts and withdrawals: "Excluir"
    // on it is refused, saying so, and its cash closing stays.
    step("a shift with movements refused for deletion", [&] {
        const Currency drawer = figure(closingReport(), u"Total do Caixa"_s);
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            ScriptedDialogs answers{Answer::Ok};
            op::click(f.btnexcluir);
            ASSERT_EQ(answers.texts().size(), 1);
            const QString refusal = answers.texts().front();
            EXPECT_TRUE(refusal.startsWith(u"Este turno não pode ser excluído: ele tem "_s)) << refusal.toStdString();
            // The refusal has to count all three kinds of movement that the day put on this shift.
            // The words are searched with a space in front, since numbers stand before them.
            for (const QString& held : {u" vendas"_s, u" recebimento"_s, u" retirada"_s})
                EXPECT_TRUE(refusal.contains(held)) << refusal.toStdString();
            f.close();
        });
        EXPECT_EQ(count(u"select count(*) from caixa where cax_data = cast(shop_now() as date)"_s), 1);
        // The shift is still there and its drawer holds the same amount as before the attempt, so
        // the refusal was not a partial deletion.
        EXPECT_EQ(figure(closingReport(), u"Total do Caixa"_s), drawer);
    });

    // A customer registered with a city chosen (its UF taken from the city)
    // buys on account in two instalments; one is remitted to SICOOB, the
    // other to Banco do Brasil the same day. SICOOB's file of the morning
    // and this one keep their names and contents: each run writes a file of
    // its own, and each reads back at its layout with the payer's UF.
    step("remittances to SICOOB and Banco do Brasil on the same day, each file kept", [&] {
        fromMenu<TFrmClientes1>("Clientes1", [&](TFrmClientes1& f) {
            op::click(f.btnincluir);
            op::fill(f.edtnome, u"ARMAZEM CAMPINEIRO LTDA"_s);
            op::fill(f.edtendereco, u"RUA BARAO DE JAGUARA"_s);
            op::fill(f.edtnumero, u"1200"_s);
            op::fill(f.edtbairro, u"CENTRO"_s);
            EXPECT_TRUE(op::pick(f.cmbcidade, u"CAMPINAS / SP"_s));
            op::fill(f.edtcep, u"13015002"_s);
            op::fill(f.edtcpf, u"11144477735"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);
            op::click(f.btnsair);
        });
        const QString customer =
            value(u"select cli_codigo from cliente where cli_nome = 'ARMAZEM CAMPINEIRO LTDA'"_s).toString();
        ASSERT_FALSE(customer.isEmpty());
        // The state was not typed for this customer; it must have come with the city picked. The
        // remittance files below print it, so a blank here would be a blank in the bank's record.
        EXPECT_EQ(value(u"select cli_estado from cliente where cli_codigo = :c"_s, {{u"c"_s, customer}}).toString(),
                  u"SP"_s);
        const QString coffee =
            product(u"CAFE TORRADO 500G"_s, u"25,00"_s, {{u"STRIB"_s, u"000"_s}, {u"CSOSN"_s, u"102"_s}});
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{coffee, u"2"_s}});
            payOnAccount(f, u"2"_s, u"50,00"_s, customer);
        });
        ASSERT_EQ(count(u"select count(*) from receber where cli_codigo = :c"_s, {{u"c"_s, customer}}), 2);

        configureBoletos(
            u"001"_s, {u"17-19"_s, u"1234567"_s, u"3040"_s, u"1"_s, u"54321"_s, u"0"_s, u"1234567"_s, u"1"_s, u"0"_s});

        // The company's remittance folder beside the program.
        const auto remittance = [&](int number) {
            // The name is made of CB, day and month, and a number of two digits: on 5 March the
            // second file is CB050302.TXT. All banks share the company's folder, so their files
            // compete for these names.
            return QDir(QDir(folder()).filePath(u"remessa01"_s))
                .filePath(u"CB"_s + today.toString(u"ddMM"_s) + QString::number(number).rightJustified(2, u'0') +
                          u".TXT"_s);
        };
        const auto bytes = [](const QString& path) {
            // A file that cannot be opened gives an empty result, which lets the callers fail on
            // the content and not crash.
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The file written by the earlier boleto step is read before any new run, so that it can
        // be compared byte by byte once the others exist.
        const QByteArray morning = bytes(remittance(1));
        ASSERT_FALSE(morning.isEmpty()) << remittance(1).toStdString();
        // The customer's entries of the sale's day on `carteira`, the one in
        // `row` marked, remitted; what the screen said.
        const auto remit = [&](const QString& carteira, int row) {
            QStringList said;
            fromMenu<Tfrmselbol>("EmissaodeBoletoBancario1", [&](Tfrmselbol& f) {
                EXPECT_TRUE(op::pick(f.combo2, u"MERCEARIA"_s));
                op::tab();
                EXPECT_TRUE(op::pick(f.DBLookupComboBox1, carteira));
                op::click(f.CheckBox1);  // by the day of the sale: today
                op::fill(f.Edit3, customer);
                op::fill(f.Edit2, f.Edit2->text());  // on to the list: it loads
                ASSERT_EQ(f.wwDBGrid1->model()->rowCount(), 2);
                // The list has the customer's two entries, and the cursor goes down to the wanted
                // one before the space bar marks it. The other entry stays unmarked and goes to
                // the other bank in the next call.
                for (int down = 0; down < row; ++down) op::key(Qt::Key_Down, f.wwDBGrid1);
                op::key(Qt::Key_Space, f.wwDBGrid1);
                op::click(f.CheckBox5);
                ScriptedDialogs answers{Answer::Yes, Answer::Ok};
                op::click(f.btnimprimir);
                said = answers.texts();
                op::click(f.btnsair);
            });
            return said;
        };
        const QString written = u"O arquivo foi gerado com sucesso.\r"_s;
        // The bank of the morning's file gets the second name. The path shown to the operator is
        // in the system's own form, hence the conversion.
        EXPECT_EQ(remit(u"756 - 1"_s, 0),
                  QStringList({u"Deseja emitir os boletos?"_s, written + QDir::toNativeSeparators(remittance(2))}));
        // Banco do Brasil's first file would be named 01, then 02: both names
        // are taken today, so it takes the next; its number stays its own 1.
        EXPECT_EQ(remit(u"001 - 17-19"_s, 1),
                  QStringList({u"Deseja emitir os boletos?"_s, written + QDir::toNativeSeparators(remittance(3))}));
        EXPECT_EQ(bytes(remittance(1)), morning);
        // The name of the file and the bank's sequence are separate counters. Bank 756 has had two
        // runs and stands at 2, bank 001 has had one and stands at 1, although its file is the
        // third of the day.
        EXPECT_EQ(value(u"select numarq from confboleto where banco = '756'"_s).toInt(), 2);
        EXPECT_EQ(value(u"select numarq from confboleto where banco = '001'"_s).toInt(), 1);
        EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = :c and ctr_nossonum is not null"_s,
                        {{u"c"_s, customer}}),
                  2);

        const auto records = [&](int number) {
            QList<QByteArray> lines = bytes(remittance(number)).split('\n');
            if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
            // The carriage return is removed here, so record lengths are compared with the
            // layout's own 400 and 240, while the earlier boleto step kept it and expected 401.
            for (QByteArray& line : lines) line.chop(1);  // its CR
            return lines;
        };
        // SICOOB, CNAB 400: header, the title, trailer; the payer at 235-274,
        // the CEP at 327-334, the UF at 350-351.
        const QList<QByteArray> sicoob = records(2);
        ASSERT_EQ(sicoob.size(), 3);
        for (const QByteArray& line : sicoob) EXPECT_EQ(line.size(), 400);
        EXPECT_EQ(sicoob[0].mid(76, 3), "756");
        // Offset 234 with length 40 is the payer's field, columns 235 to 274; it is padded to its
        // full length and is therefore trimmed before the comparison.
        EXPECT_EQ(sicoob[1].mid(234, 40).trimmed(), "ARMAZEM CAMPINEIRO LTDA");
        EXPECT_EQ(sicoob[1].mid(326, 8), "13015002");
        EXPECT_EQ(sicoob[1].mid(349, 2), "SP");
        // Banco do Brasil, CNAB 240: segment Q holds the payer at 34-73, the
        // CEP at 129-136, the UF at 152-153.
        const QList<QByteArray> bb = records(3);
        for (const QByteArray& line : bb) EXPECT_EQ(line.size(), 240);
        ASSERT_FALSE(bb.isEmpty());
        EXPECT_EQ(bb[0].left(3), "001");
        // In this layout the eighth character tells the kind of record and the fourteenth the
        // segment. Only the details of segment Q carry the payer, and one title must give exactly
        // one.
        QList<QByteArray> segmentsQ;
        for (const QByteArray& line : bb)
            if (line.mid(7, 1) == "3" && line.mid(13, 1) == "Q") segmentsQ << line;
        ASSERT_EQ(segmentsQ.size(), 1);
        EXPECT_EQ(segmentsQ[0].mid(33, 40).trimmed(), "ARMAZEM CAMPINEIRO LTDA");
        EXPECT_EQ(segmentsQ[0].mid(128, 8), "13015002");
        EXPECT_EQ(segmentsQ[0].mid(151, 2), "SP");
    });

    step("a supplier NF-e imported after the payables report of all companies, under the company shown", [&] {
        // The report is printed twice, before and after the import. The first time its company box
        // is left blank, and the import screen opened next must not inherit a company from that.
        const auto payablesReport = [&] {
            QStringList texts;
            fromMenu<Tfrmrchq1>("RelacaodeContasaPagar1", [&](Tfrmrchq1& f) {
                op::fill(f.edtdata1, today.toString(u"dd/MM/yyyy"_s));
                op::fill(f.edtdata2, today.addDays(90).toString(u"dd/MM/yyyy"_s));  // "Empresa" left blank
                thenModal<ReportPreview>([&](ReportPreview& preview) {
                    for (const Page& page : preview.model().pages) texts += page.texts();
                    preview.close();
                });
                op::click(f.btnimprimir);
                op::click(f.btnsair);
            });
            return texts;
        };
        EXPECT_TRUE(payablesReport().contains(u"MERCEARIA BOA VISTA LTDA - Todas"_s));

        NfeXmlInvoice invoice;
        invoice.number = 4500;
        NfeXmlItem biscuit;
        biscuit.code = u"BIS400"_s;
        biscuit.name = u"BISCOITO AMANTEIGADO 400G"_s;
        biscuit.quantity = u"25.0000"_s;
        biscuit.unitValue = u"6.5000000000"_s;
        biscuit.total = u"162.50"_s;
        invoice.items = {biscuit};
        invoice.dups = {{u"001"_s, today.addDays(30).toString(Qt::ISODate), u"162.50"_s}};
        const QString file = writeSupplierNfe(folder(), u"distribuidora-4500.xml"_s, invoice);
        fromMenu<TFrmcompra1>("EntradadeMercadoriasComPrecodeVenda1", [&](TFrmcompra1& f) {
            {
                // The import button is pressed with no company shown, and the screen has to ask
                // for one. Going on with a company left over elsewhere would store the note under
                // the wrong one without a sign.
                ScriptedDialogs answers{Answer::Ok};  // no company shown yet: asked for
                op::click(f.RzBitBtn4);
                EXPECT_EQ(answers.texts(), QStringList{u"Escolha a Empresa que recebe a nota!"_s});
            }
            EXPECT_TRUE(op::pick(f.dblock1, u"MERCEARIA"_s));
            {
                ScriptedDialogs answers{file};
                op::click(f.RzBitBtn4);
            }
            EXPECT_TRUE(op::pick(f.dblfin, u"BOLETO"_s));
            {
                ScriptedDialogs answers{Answer::Yes, Answer::No};  // complete; the invoice's duplicate
                op::click(f.btngravar);
            }
            op::click(f.RzBitBtn3);  // "Sair"
        });
        // The company's code is looked up by its name, and the receipt, its line and its payable
        // are each compared with it. The amount is 25 x 6,50 = 162,50.
        const QString company =
            value(u"select emp_empresa from empresa where emp_descricao = 'MERCEARIA BOA VISTA LTDA'"_s).toString();
        EXPECT_EQ(value(u"select emp_codigo from compra where com_nota = '4500'"_s).toString(), company);
        EXPECT_EQ(count(u"select count(*) from itenscompra where com_nota = '4500' and emp_codigo = :e"_s,
                        {{u"e"_s, company}}),
                  1);
        EXPECT_EQ(money(u"select sum(ctp_debito) from pagar where ctp_nota = '4500' and emp_codigo = :e"_s,
                        {{u"e"_s, company}}),
                  u"162,50"_s);
        EXPECT_TRUE(value(u"select com_incomplete from compra where com_nota = '4500'"_s).isNull());
        EXPECT_TRUE(payablesReport().contains(u"162,50"_s));
    });

    // PADARIA ESQUINA buys on credit in two instalments, with a discount on
    // the item and the freight paid by the shop; the header is done first,
    // no freight taking the focus to the dates before any item exists.
    step("NF-e on credit with a discount and freight: its receivables are the note's total", [&] {
        int document = 0;
        const QString xml = emittedNote(
            [&](Tfrmorca& f) {
                // The document's number is taken inside the callback, where the header has been
                // made and the number is current. emittedNote returns the XML alone, so this is
                // how the checks below learn which document it was.
                document = NumeroOrcamento;
                op::fill(f.dbecliente, u"3"_s);  // PADARIA ESQUINA
                EXPECT_TRUE(op::pick(f.dblfin, u"CREDIARIO"_s));
                EXPECT_TRUE(op::choose(f.DBRadioGroup1, u"Sem "_s));
                op::tab();
                op::scan(f.editbar, u"2"_s);
                op::scan(f.dbeqtd, u"4"_s);
                // The walk through the item's boxes is the same as in noteItem, with one stop
                // more: the discount of 5,00 is typed when its box has the focus. That is why the
                // helper is not used here.
                for (int field = 0; field < 30 && QApplication::focusWidget() != f.editbar; ++field) {
                    QWidget* at = QApplication::focusWidget();
                    if (at == f.DBEdit37) op::type(f.DBEdit37, u"5,00"_s);
                    if (at == f.DBEdit26 && f.DBEdit26->text().trimmed().isEmpty()) op::type(f.DBEdit26, u"102"_s);
                    op::enter();
                }
                ASSERT_EQ(QApplication::focusWidget(), f.editbar) << "the item was not stored";
                op::type(f.Edit1, u"2"_s);  // "N.Parcelas"
                for (int field = 0; field < 4 && QApplication::focusWidget() != f.DBGrid3; ++field) op::enter();
                // The shop takes the freight after all.
                EXPECT_TRUE(op::choose(f.DBRadioGroup1, u"Emit."_s));
                // The freight is chosen and typed after the two instalments were made, so the plan
                // no longer fits the note's total by itself. The last checks expect the entries to
                // have been brought up to it.
                op::fill(f.DBEdit23, u"12,50"_s);
            },
            true);
        EXPECT_TRUE(xml.contains(u"<vFrete>12.50</vFrete><vSeg>0.00</vSeg><vDesc>5.00</vDesc>"_s)) << xml.toStdString();
        // The total is cut out of the XML, from after the opening tag to before the closing one,
        // and read in its plain form with a point. The receivables and the plan are then compared
        // with what the note really declares.
        const auto vNF = Currency::parsePlain(xml.section(u"<vNF>"_s, 1).section(u"</vNF>"_s, 0, 0));
        ASSERT_TRUE(vNF);
        const Params note{{u"n"_s, document}};
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :n"_s, note), 2);
        EXPECT_EQ(money(u"select sum(ctr_debito) from receber where orc_numero = :n"_s, note), vNF->format(2));
        EXPECT_EQ(money(u"select sum(pag_valor) from pagamento where orc_numero = :n"_s, note), vNF->format(2));
    });

    // A cash sale at the counter of a product with ICMS, in the normal
    // regime, invoiced afterwards with Shift+F9 on "Notas Fiscais": the note
    // carries the item's ICMS and the sale's payment in cash.
    step("a counter sale invoiced with its ICMS", [&] {
        regime(u"Normal"_s, u"0,65"_s, u"3,00"_s);
        const QString juice = product(u"SUCO DE UVA 1L"_s, u"10,00"_s,
                                      {{u"STRIB"_s, u"000"_s}, {u"CSOSN"_s, u"102"_s}, {u"ALIQUOTA"_s, u"18"_s}});
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{juice, u"2"_s}});
            op::fill(f.edit3, u"1"_s);  // DINHEIRO
            ScriptedDialogs answers{Answer::No};  // no printed order
            op::fill(f.recebido, u"20,00"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        // The order number is kept as text because it is used to find the row in the list of sales
        // to be invoiced.
        const QString sale = value(u"select max(orc_pedido) from orcamento"_s).toString();
        const QString xml = emittedNote(
            [&](Tfrmorca& f) {
                op::fill(f.dbecliente, u"3"_s);  // PADARIA ESQUINA asks for the note
                // The form picked here is deliberately not the sale's. Taking over the sale must
                // replace it with cash, which is checked after the window has closed.
                EXPECT_TRUE(op::pick(f.dblfin, u"CREDIARIO"_s));
                op::focus(f.editbar);
                thenModal<Tfrmselcupom>([&](Tfrmselcupom& coupons) {
                    // The customer filter is emptied because the counter sale was made to nobody
                    // in particular, while the note is for customer 3. With the filter on, the
                    // sale would not be listed.
                    op::fill(coupons.edcliente, QString());  // whoever bought
                    op::focus(coupons.eddata2);
                    op::enter();
                    ASSERT_TRUE(op::clickRow(coupons.DBGrid1, sale));
                    op::key(Qt::Key_Space);
                    op::click(coupons.btnconfirmar);
                });
                QTest::keyClick(f.editbar, Qt::Key_F9, Qt::ShiftModifier);
                EXPECT_EQ(f.dblfin->currentText(), u"DINHEIRO"_s);
            },
            false);
        // The base is the two bottles at 10,00, and 18 % of 20,00 is 3,60. The false passed above
        // says that the sale already took the goods out of stock, so no question about it is
        // expected.
        EXPECT_TRUE(xml.contains(u"<vBC>20.00</vBC><pICMS>18.0000</pICMS><vICMS>3.60</vICMS>"_s)) << xml.toStdString();
        EXPECT_TRUE(xml.contains(u"<tPag>01</tPag>"_s)) << xml.toStdString();
        // The company goes back to the simplified regime, which the notes of the following steps
        // are made under.
        regime(u"Simples Nacional"_s, u"0,00"_s, u"0,00"_s);
    });

    // The next number voided at the authority: the next note skips it; a
    // correction letter goes for that note at once, dated on the state's
    // clock and never before the note.
    step("a number voided, the next note numbered after it and its correction letter sent at once", [&] {
        // The first number from `n` on that no voiding holds.
        const auto free = [&](int n) {
            // The loop moves on one number at a time while a voided range contains it, so it also
            // gets past several ranges that touch. It is used twice: for the number to void, and
            // after the voiding for the number the next note should take.
            while (count(u"select count(*) from inutilizacao where :n between inu_inicial and inu_final"_s,
                         {{u"n"_s, n}}) > 0)
                ++n;
            return n;
        };
        // The number the next note would take: past the last one, and past the morning's voiding.
        const int next = free(value(u"select max(onf_nota) from orcamento where onf_nota < 99999999"_s).toInt() + 1);
        const QString voided = QString::number(next);
        fromMenu<Tfrmedorca>("OrcamentosePedidos1", [&](Tfrmedorca& f) {
            sefaz.Configura(f.emissao());
            ScriptedDialogs answers{shopToday().toString(u"yy"_s), u"55"_s,    u"1"_s,    voided, voided,
                                    u"Numero reservado e nao usado"_s,      Answer::Ok, Answer::Ok};
            op::click(f.btninutilizar);
            // The seventh text is the authority's answer after the six prompts. The number is
            // given as both the first and the last of the range, so a single number is voided.
            EXPECT_TRUE(answers.texts().value(6).contains(u"Protocolo: "_s))
                << answers.texts().join(u" | "_s).toStdString();
            f.close();
        });
        const int number = free(next);
        // The voided number is now inside a range, so the search has to end beyond it. Equality
        // would mean that the voiding was not recorded in the shop's own table.
        EXPECT_GT(number, next);
        const QString xml = judgedNote(u"3"_s, {{soda, u"1"_s}});
        EXPECT_TRUE(xml.contains(u"<nNF>%1</nNF>"_s.arg(number))) << xml.left(400).toStdString();
        const int order = value(u"select orc_pedido from orcamento where onf_nota = :n"_s, {{u"n"_s, number}}).toInt();
        fromMenu<Tfrmedorca>("OrcamentosePedidos1", [&](Tfrmedorca& f) {
            sefaz.Configura(f.emissao());
            findOrder(f, order);
            ASSERT_TRUE(op::chooseFromMenu(f.btnacoesnfe, u"Emitir Carta de Correção"_s));
            op::type(f.Memo1, u"Endereco de entrega: Rua Tres, 30"_s);
            // The letter is shown in a window after it was accepted; its handler closes it and has
            // to be there before the button is pressed.
            thenModal<Tfrmcarta>([](Tfrmcarta& letter) { letter.close(); });
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnconfcarta);
            f.close();
        });
        // The last thing the authority judged has to be the event, and its result says that it was
        // registered. Sent right after the note, it would be refused if its time were earlier than
        // the note's.
        EXPECT_EQ(sefaz.julgadora.Julgamentos().back().servico, SefazJulgadora::Servico::Evento);
        EXPECT_EQ(sefaz.julgadora.Julgamentos().back().cStat, 135)
            << sefaz.julgadora.Julgamentos().back().xMotivo.toStdString();
        EXPECT_EQ(count(u"select count(*) from carta where onf_nota = :n"_s, {{u"n"_s, number}}), 1);
    });

    // A sale printed with "Sim" (the shop prints its orders on A4): the
    // order's preview closed, and the counter takes the next sale at once.
    step("a sale printed with Sim, then the next sale made", [&] {
        const int ordersBefore = count(u"select count(*) from orcamento where orc_pedido > 0"_s);
        int previews = 0;
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{u"1"_s, u"1"_s}});
            op::fill(f.edit3, u"1"_s);
            thenModal<ReportPreview>([&](ReportPreview& preview) {
                // The counter shows that the preview opened once, and not never or twice. Without
                // it the checks inside the handler could be skipped without a failure here.
                ++previews;
                const int order = value(u"select max(orc_pedido) from orcamento"_s).toInt();
                // The order number is printed with zeros in front, six digits in all, so order 42
                // would read 000042. The highest number is the sale being printed, because the
                // order is closed before it is printed.
                EXPECT_TRUE(preview.model().pages.at(0).texts().join(u'|').contains(
                    QString::number(order).rightJustified(6, u'0')));
                op::click(op::button(&preview, u"Fechar"_s));
            });
            {
                ScriptedDialogs answers{Answer::Yes};
                op::fill(f.recebido, u"20,00"_s);
                EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            }
            EXPECT_EQ(previews, 1);
            EXPECT_FALSE(f.Panel5->isVisible());
            // The second sale is typed on the same open screen. It would fail if the printing had
            // left the payment panel open or the focus elsewhere.
            sell(f, {{u"2"_s, u"1"_s}});
            op::fill(f.edit3, u"1"_s);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"20,00"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_pedido > 0"_s), ordersBefore + 2);
    });

    // At the counter PADARIA ESQUINA takes two sodas and pays them in cash,
    // with no printed order.
    const auto sodasInCashForTheBakery = [&](Tfrmbalcao0& f) {
        // Two bottles at 8,00 cost 16,00, and 20,00 is handed over. The customer is named, since
        // the invoice made from the sale needs an addressee.
        sell(f, {{soda, u"2"_s}});
        op::fill(f.Edit9, u"3"_s);  // PADARIA ESQUINA
        op::fill(f.edit3, u"1"_s);  // DINHEIRO
        ScriptedDialogs answers{Answer::No};  // no printed order
        op::fill(f.recebido, u"20,00"_s);
        op::key(Qt::Key_Escape, f.editbar);
    };
    // What the NF-e declares of a quote and its freight: PADARIA ESQUINA's
    // quote at the counter, paid in cash, brought into "Notas Fiscais" with
    // "Procurar"; its freight of 15,00 is stopped until the operator says who
    // pays it, then goes as the shop's, by the carrier typed. The note is
    // paid as the quote was, and declares the freight as chosen, on its DANFE too.
    step("a counter quote invoiced with Procurar, its freight by the shop's carrier", [&] {
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            op::click(f.CheckBox1);  // "Orçamento"
            sodasInCashForTheBakery(f);
        });
        // A quote has neither an order number nor a note number, and those two conditions tell it
        // from the customer's other documents. The newest one is taken.
        const int quote = value(
                              u"select max(orc_numero) from orcamento where cli_codigo = 3 and "
                              "coalesce(orc_pedido, 0) = 0 and coalesce(onf_nota, 0) = 0"_s)
                              .toInt();
        ASSERT_GT(quote, 0);
        QString key, danfe;
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            sefaz.Configura(f.emissao());
            // The quote found by its number among the documents listed.
            thenModal<Tfrmedorca>([&](Tfrmedorca& browser) {
                op::click(browser.btnselecao);
                // The dates are emptied and the quote's own number is typed, so the list is
                // narrowed by number alone. This differs from findOrder, which searches by order
                // number, something a quote does not have.
                op::fill(browser.eddata1, QString());
                op::fill(browser.eddata2, QString());
                op::fill(browser.edorcamento, QString::number(quote));
                op::click(browser.btnconfirma);
                op::click(browser.btnaceitar);
            });
            op::click(f.btnprocurar);
            ASSERT_EQ(NumeroOrcamento, quote);
            EXPECT_EQ(f.dbenome->text(), u"PADARIA ESQUINA LTDA"_s);
            op::fill(f.DBEdit23, u"15,00"_s);  // "Frete"
            {
                // The first attempt gets as far as the stock question and stops at the check on
                // the freight, so the question about emitting is not reached and just one answer
                // is needed.
                ScriptedDialogs answers{Answer::Yes};  // lower the stock
                op::click(f.btnpedido);
            }
            EXPECT_TRUE(f.Panel7->isVisible());
            EXPECT_TRUE(f.Memo5->toPlainText().contains(u"A nota cobra frete de R$ 15,00"_s))
                << f.Memo5->toPlainText().toStdString();
            op::key(Qt::Key_Escape);
            EXPECT_TRUE(op::choose(f.DBRadioGroup1, u"Emit."_s));
            op::fill(f.DBEdit3, u"TRANSPORTES RAPIDOS LTDA"_s);
            {
                // Once the payer of the freight is chosen the same button asks both questions. The
                // stock question comes again, as the first attempt did not complete the order.
                ScriptedDialogs answers{Answer::Yes, Answer::Yes};  // lower the stock; emit the note
                op::click(f.btnpedido);
            }
            ASSERT_TRUE(f.BitBtn7->isEnabled()) << f.Memo5->toPlainText().toStdString();
            key = f.emissao().ZEDuNFe1().NotasFiscais()[0].NumID();
            thenModal<ReportPreview>([&](ReportPreview& preview) {
                for (const Page& page : preview.model().pages) danfe += page.texts().join(u'\n');
                preview.close();
            });
            ScriptedDialogs answers{Answer::Ok, Answer::No};  // the PDF saved; no e-mail
            op::click(f.BitBtn7);
            f.close();
        });
        const auto kept = sefaz.julgadora.Nota(key);
        ASSERT_TRUE(kept) << sefaz.julgadora.Julgamentos().back().xMotivo.toStdString();
        const QString& xml = kept->xml;
        // The payment declared is 16,00 of goods plus 15,00 of freight, 31,00, in cash as the
        // quote was paid. It has to equal the note's total checked below.
        EXPECT_TRUE(xml.contains(u"<detPag><tPag>01</tPag><vPag>31.00</vPag></detPag>"_s)) << xml.toStdString();
        EXPECT_TRUE(xml.contains(u"<vFrete>15.00</vFrete>"_s)) << xml.toStdString();
        EXPECT_TRUE(xml.contains(u"<vNF>31.00</vNF>"_s)) << xml.toStdString();
        EXPECT_TRUE(xml.contains(u"<transp><modFrete>0</modFrete><transporta><xNome>TRANSPORTES RAPIDOS LTDA"_s))
            << xml.toStdString();
        EXPECT_TRUE(danfe.contains(u"0 - REMETENTE"_s)) << danfe.toStdString();
        EXPECT_TRUE(danfe.contains(u"TRANSPORTES RAPIDOS LTDA"_s)) << danfe.toStdString();
    });

    // Amounts nobody typed are never stored: a mistyped or negative price
    // suggestion and an account entry with a negative amount or none are
    // refused with what was typed kept; the purchases report saved as a
    // spreadsheet keeps its numbers and dates; a report date that does not
    // exist is refused.
    step("a mistyped and a negative suggested price refused, the prices kept", [&] {
        const ResultSet receipt = query(u"select first 1 for_codigo, com_nota, com_serie from compra order by com_data"_s);
        ASSERT_EQ(receipt.rows.size(), 1);
        const QString prices = u"select list(pro_codigo || '=' || preco || '/' || prprazo) from produtos"_s;
        // The cash and credit prices of all products are joined in one text; after the two
        // refusals and the confirmation it must be the same as now.
        const QString before = value(prices).toString();
        fromMenu<Tfrmaltprecos>("SugestaodePrecospelaEntrada1", [&](Tfrmaltprecos& f) {
            op::fill(f.dbedit12, receipt.rows[0][0].toString());
            op::fill(f.Edit3, receipt.rows[0][1].toString());
            op::fill(f.Edit5, receipt.rows[0][2].toString());
            ASSERT_FALSE(f.rows().isEmpty());
            // Each wrong text is paired with its own message: the first has the letter O in place
            // of a zero and is no number, the second is a number but below zero.
            for (const auto& [typed, refusal] : {std::pair{u"2O,00"_s, u"'2O,00' não é um valor válido."_s},
                                                 std::pair{u"-5"_s, u"O valor não pode ser negativo."_s}}) {
                op::key(Qt::Key_Return, f.DBGrid1);
                ScriptedDialogs answers{Answer::Ok};
                op::scan(f.CurrencyEdit1, typed);
                EXPECT_EQ(answers.texts(), QStringList{refusal});
                // The row must not be marked for change. The confirmation that follows writes the
                // marked rows, so a mark left here would store a price nobody entered.
                EXPECT_FALSE(f.rows().at(f.currentRow()).alterar);
            }
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.BitBtn1);
            op::click(f.BitBtn5);
        });
        EXPECT_EQ(value(prices).toString(), before);
    });

    step("an account entry with a negative amount or none refused, what was typed kept", [&] {
        const int entries = count(u"select count(*) from receber"_s);
        fromMenu<Tfrmpgto>("Recebimentos1", [&](Tfrmpgto& f) {
            op::type(f.Edit1, u"JOSE"_s);
            thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                op::click(account.btnincluir);
                {
                    // The first click started the entry, so this one tries to save it with both
                    // amounts empty. The screen stays in the entry, which the next block goes on
                    // filling.
                    ScriptedDialogs answers{Answer::Ok};
                    op::click(account.btnincluir);  // "Gravar" with no amount
                    EXPECT_EQ(answers.texts(), QStringList{u"Informe o valor do lançamento em Débito ou Crédito!"_s});
                }
                {
                    // Two messages are expected, in this order: the document number that is no
                    // integer, then the negative debit. Neither stores anything, and the amount
                    // typed has to be still in its box.
                    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
                    op::fill(account.edtdebito, u"-50,00"_s);
                    op::fill(account.edtdocumento, u"DOC1"_s);
                    op::click(account.btnincluir);
                    EXPECT_EQ(answers.texts(), (QStringList{u"'DOC1' não é um valor inteiro válido."_s,
                                                            u"O valor em Débito não pode ser negativo."_s}));
                }
                EXPECT_EQ(count(u"select count(*) from receber"_s), entries);
                EXPECT_EQ(account.edtdebito->text(), u"-50,00"_s);
                op::fill(account.edtdocumento, u"1001"_s);
                op::fill(account.edtdebito, u"50,00"_s);
                op::click(account.btnincluir);
                op::click(account.btnsair);
            });
            op::click(f.btnpagamentos);
            op::click(f.btnsair);
        });
        // One entry more is the one finally saved with both boxes corrected. The refused attempts
        // before it added none.
        EXPECT_EQ(count(u"select count(*) from receber"_s), entries + 1);
        EXPECT_EQ(money(u"select ctr_debito from receber where ctr_cheque = 1001 and cli_codigo = 2"_s), u"50,00"_s);
    });

    step("the purchases report saved as a spreadsheet, a date that does not exist refused", [&] {
        const QString xlsx = QDir(folder()).filePath(u"compras.xlsx"_s);
        fromMenu<Tfrmrelcom>("RelacaodasCompras1", [&](Tfrmrelcom& f) {
            {
                // The box formats the digits as 31/02/2026 before it refuses them, since February
                // has no such day. The filter must then have no start date instead of a guessed
                // one.
                ScriptedDialogs answers{Answer::Ok};
                op::fill(f.JvDateEdit1, u"31022026"_s);
                EXPECT_EQ(answers.texts(), QStringList{u"'31/02/2026' não é uma data válida."_s});
            }
            EXPECT_FALSE(f.filter().first.isValid());
            op::fill(f.JvDateEdit1, today.addDays(-60).toString(u"ddMMyyyy"_s));
            op::fill(f.JvDateEdit2, today.toString(u"ddMMyyyy"_s));
            thenModal<ReportPreview>([&](ReportPreview& preview) {
                ScriptedDialogs answers{xlsx};
                op::click(op::button(&preview, u"Salvar"_s));
                op::click(op::button(&preview, u"Fechar"_s));
            });
            op::click(f.btnimprimir);
            op::click(f.btnsair);
        });
        // A spreadsheet file is a ZIP archive, and three of its parts are needed: the cells, the
        // shared texts they point to, and the styles, which tell a date from an ordinary number.
        const QMap<QString, StoredCell> cells =
            storedCells(readZipEntry(xlsx, u"xl/worksheets/sheet1.xml"_s), readZipEntry(xlsx, u"xl/sharedStrings.xml"_s),
                        readZipEntry(xlsx, u"xl/styles.xml"_s));
        ASSERT_FALSE(cells.isEmpty());
        int numbers = 0, dates = 0;
        for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
            // Amounts are printed with a comma, so a cell that is a text and contains one would be
            // an amount saved as text, which a spreadsheet cannot add up.
            EXPECT_FALSE(cell->type == u"s"_s && cell->text.contains(u',')) << cell.key().toStdString();
            // A date is stored as a number with a date format, so it is left out of the numbers
            // and counted apart. Both kinds have to be present for the check to say anything.
            numbers += cell->isNumber() && !cell->isDate();
            dates += cell->isDate();
        }
        EXPECT_GT(numbers, 0);
        EXPECT_GT(dates, 0);
    });

    // Payables and boletos: each bank's own file sequence over two runs each.
    // ARMAZEM CAMPINEIRO buys on account again and the new entry goes to
    // Banco do Brasil, its second run of the day (SICOOB has had two). Every
    // file of the day is kept, and each header carries its bank's own
    // sequence, 1 then 2, whatever name the day left the file.
    step("each bank's second run of the day numbered 2, every file kept", [&] {
        const QString customer =
            value(u"select cli_codigo from cliente where cli_nome = 'ARMAZEM CAMPINEIRO LTDA'"_s).toString();
        const QDir files(QDir(folder()).filePath(u"remessa01"_s));
        const auto named = [&](int number) {
            return files.filePath(u"CB"_s + today.toString(u"ddMM"_s) +
                                  QString::number(number).rightJustified(2, u'0') + u".TXT"_s);
        };
        const auto header = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readLine() : QByteArray();
        };
        QList<QByteArray> before;
        // The contents of the three files already written are read before the new run. The same
        // loop runs again afterwards and compares them byte by byte.
        for (int number = 1; number <= 3; ++number) {
            QFile file(named(number));
            before << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            // Two packets at 7,50 make one entry of 15,00 in one instalment. The next step finds
            // this entry again by that amount.
            sell(f, {{u"1"_s, u"2"_s}});
            payOnAccount(f, u"1"_s, u"15,00"_s, customer);
        });
        fromMenu<Tfrmselbol>("EmissaodeBoletoBancario1", [&](Tfrmselbol& f) {
            EXPECT_TRUE(op::pick(f.combo2, u"MERCEARIA"_s));
            op::tab();
            EXPECT_TRUE(op::pick(f.DBLookupComboBox1, u"001 - 17-19"_s));
            op::click(f.CheckBox1);  // by the day of the sale: today
            op::fill(f.Edit3, customer);
            // The button marks the entries not issued yet. The two older entries of this customer
            // already have their boletos, so just the new one goes out.
            op::click(f.BitBtn1);  // loads the list: the entry not issued yet
            op::click(f.CheckBox5);
            ScriptedDialogs answers{Answer::Yes, Answer::Ok};
            op::click(f.btnimprimir);
            // The fourth name of the day is expected, as three are taken, while the sequence
            // inside the file is just the second of its bank.
            EXPECT_EQ(answers.texts().value(1),
                      u"O arquivo foi gerado com sucesso.\r"_s + QDir::toNativeSeparators(named(4)));
            op::click(f.btnsair);
        });
        for (int number = 1; number <= 3; ++number) {
            QFile file(named(number));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << named(number).toStdString();
            EXPECT_EQ(file.readAll(), before[number - 1]) << named(number).toStdString();
        }
        // SICOOB's CNAB 400 header: its sequence at 101-107; Banco do
        // Brasil's CNAB 240 header: at 158-163.
        EXPECT_EQ(header(named(1)).mid(100, 7), "0000001");
        EXPECT_EQ(header(named(2)).mid(100, 7), "0000002");
        EXPECT_EQ(header(named(3)).mid(157, 6), "000001");
        EXPECT_EQ(header(named(4)).mid(157, 6), "000002");
        EXPECT_EQ(value(u"select numarq from confboleto where banco = '756'"_s).toInt(), 2);
        EXPECT_EQ(value(u"select numarq from confboleto where banco = '001'"_s).toInt(), 2);
        EXPECT_EQ(count(u"select count(*) from boleto where bol_envio is null"_s), 0);
    });

    // Boletos the banks registered that no longer stand for a debt: ARMAZEM
    // CAMPINEIRO's 15,00 entry, registered at Banco do Brasil, is issued
    // again, and the file of its successor asks the bank to write the first
    // off; the entry registered at SICOOB is paid at the counter (F8), and the
    // issue screen, on opening, names its boleto, which a file of its own
    // asks SICOOB to write off. Each request names the title as its bank
    // registered it.
    step("boletos replaced or paid at the counter asked off in their banks' next files", [&] {
        const QString customer =
            value(u"select cli_codigo from cliente where cli_nome = 'ARMAZEM CAMPINEIRO LTDA'"_s).toString();
        const auto records = [](const QString& path) {
            QFile file(path);
            QList<QByteArray> lines = file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
            if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
            for (QByteArray& line : lines) line.chop(1);  // its CR
            return lines;
        };
        const QString written = u"O arquivo foi gerado com sucesso.\r"_s;
        // The message holds the path on its first line and may go on with a note about write-offs,
        // so the text is cut at the first line break. When no file was written the result is an
        // empty path, and reading it gives no records.
        const auto fileSaid = [&](const QStringList& said) {
            for (const QString& text : said)
                if (text.startsWith(written)) return QDir::fromNativeSeparators(text.mid(written.size()).section(u'\n', 0, 0));
            return QString();
        };
        // The name of the file that registered a boleto is stored with it, so the original record
        // can be read again. The requests to write it off are compared with that record.
        const auto fileOf = [&](const QString& boleto) {
            return QDir(QDir(folder()).filePath(u"remessa01"_s))
                .filePath(value(u"select bol_arquivo from boleto where id_boleto = :b"_s, {{u"b"_s, boleto}})
                              .toString()
                              .trimmed());
        };
        // The boleto is found through its entry, by customer, amount and bank. It has to be read
        // before the new issue, since afterwards the entry points to the successor.
        const QString atBancoDoBrasil = value(
            u"select b.id_boleto from boleto b join receber r on r.ctr_idboleto = b.id_boleto "
            "where r.cli_codigo = :c and r.ctr_debito = 15 and trim(b.bol_banco) = '001'"_s,
            {{u"c"_s, customer}}).toString();
        const QString atSicoob = value(
            u"select b.id_boleto from boleto b join receber r on r.ctr_idboleto = b.id_boleto "
            "where r.cli_codigo = :c and trim(b.bol_banco) = '756'"_s,
            {{u"c"_s, customer}}).toString();
        ASSERT_FALSE(atBancoDoBrasil.isEmpty());
        ASSERT_FALSE(atSicoob.isEmpty());
        // Banco do Brasil's segment P: movement at 16-17, nosso número at 38-57.
        const QList<QByteArray> registeredP = records(fileOf(atBancoDoBrasil));
        QByteArray registration;
        for (const QByteArray& line : registeredP)
            if (line.mid(7, 1) == "3" && line.mid(13, 1) == "P") registration = line;
        // The registration record must have been found and be of the movement that registers a
        // title; the same offsets are then compared with the record that asks for the write-off.
        ASSERT_EQ(registration.mid(15, 2), "01");

        QStringList said;
        fromMenu<Tfrmselbol>("EmissaodeBoletoBancario1", [&](Tfrmselbol& f) {
            EXPECT_TRUE(op::pick(f.combo2, u"MERCEARIA"_s));
            op::tab();
            EXPECT_TRUE(op::pick(f.DBLookupComboBox1, u"001 - 17-19"_s));
            op::click(f.CheckBox1);  // by the day of the sale: today
            op::fill(f.Edit3, customer);
            op::fill(f.Edit2, f.Edit2->text());  // on to the list: it loads
            ASSERT_TRUE(op::clickRow(f.wwDBGrid1, u"15,00"_s));
            // The space bar marks an entry that was already issued, which the usual marking leaves
            // alone. Issuing it again replaces its boleto and makes the first one void for the
            // shop.
            op::key(Qt::Key_Space, f.wwDBGrid1);  // "J": issued and sent; marked again
            op::click(f.CheckBox5);
            ScriptedDialogs answers{Answer::Yes, Answer::Ok};
            op::click(f.btnimprimir);
            said = answers.texts();
            op::click(f.btnsair);
        });
        ASSERT_EQ(said.size(), 2);
        EXPECT_TRUE(said[1].endsWith(u"\nPedidos de baixa no arquivo: %1 (ARMAZEM CAMPINEIRO LTDA)."_s.arg(atBancoDoBrasil)))
            << said[1].toStdString();
        QList<QByteArray> segmentsP;
        for (const QByteArray& line : records(fileSaid(said)))
            if (line.mid(7, 1) == "3" && line.mid(13, 1) == "P") segmentsP << line;
        // Two titles are in the file: the successor registered and the first one asked off. They
        // are told apart by the movement code checked next, in this order.
        ASSERT_EQ(segmentsP.size(), 2);
        EXPECT_EQ(segmentsP[0].mid(15, 2), "01");  // the successor registered
        EXPECT_EQ(segmentsP[1].mid(15, 2), "02");  // the first asked off
        EXPECT_EQ(segmentsP[1].mid(17, 40), registration.mid(17, 40));  // account and nosso número
        // The request must carry the same due date and value as the registration, columns 78 to
        // 100, and not those of the successor.
        EXPECT_EQ(segmentsP[1].mid(77, 23), registration.mid(77, 23));  // due date and value

        const QDate due =
            value(u"select ctr_vencto from receber where ctr_idboleto = :b"_s, {{u"b"_s, atSicoob}}).toDate();
        fromMenu<Tfrmpgto>("Recebimentos1", [&](Tfrmpgto& f) {
            op::type(f.Edit1, u"ARMAZEM"_s);
            thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                ASSERT_TRUE(op::clickRow(account.dbchq, due.toString(u"dd/MM/yyyy"_s)));
                // The receipt is for the whole entry, so no amount is asked. Paying it at the
                // counter leaves the bank with a title that nobody owes any more, and the boleto's
                // status changes at once.
                ScriptedDialogs answers{u"01 - DINHEIRO"_s, today.toString(u"dd/MM/yyyy"_s), u"ANA"_s, Answer::No};
                op::key(Qt::Key_F8, account.dbchq);
                op::click(account.btnsair);
            });
            op::click(f.btnpagamentos);
            op::click(f.btnsair);
        });
        EXPECT_EQ(value(u"select bol_status from boleto where id_boleto = :b"_s, {{u"b"_s, atSicoob}}).toString(),
                  u"C"_s);
        const QByteArray sicoobRegistration = records(fileOf(atSicoob)).value(1);
        {
            // The script is made before the screen is opened, because the first message appears
            // while it is opening. It is read after the screen has closed, hence the block around
            // both.
            ScriptedDialogs answers{Answer::Ok, Answer::Yes, Answer::Ok};
            fromMenu<Tfrmselbol>("EmissaodeBoletoBancario1", [&](Tfrmselbol& f) {
                EXPECT_TRUE(op::pick(f.combo2, u"MERCEARIA"_s));
                op::tab();
                EXPECT_TRUE(op::pick(f.DBLookupComboBox1, u"756 - 1"_s));
                op::click(f.CheckBox5);
                // Nothing is marked in the list and yet a file has to be written: it holds the
                // header, the single request and the trailer, three records.
                op::click(f.btnimprimir);  // nothing marked: the write-off alone
                op::click(f.btnsair);
            });
            said = answers.texts();
        }
        ASSERT_EQ(said.size(), 3);
        EXPECT_TRUE(said[0].contains(u"%1 (ARMAZEM CAMPINEIRO LTDA)"_s.arg(atSicoob))) << said[0].toStdString();
        // SICOOB's detail: command at 109-110, nosso número at 63-74.
        const QList<QByteArray> asked = records(fileSaid(said));
        ASSERT_EQ(asked.size(), 3);
        EXPECT_EQ(asked[1].mid(108, 2), "02");
        // The bank's own number of the title is taken from the same columns in both records, so
        // the bank can find the title it registered.
        EXPECT_EQ(asked[1].mid(62, 12), sicoobRegistration.mid(62, 12));
        EXPECT_EQ(asked[1].mid(17, 14), sicoobRegistration.mid(17, 14));  // agency and account
        // No request is left waiting without a file, so the next run of either bank will not ask
        // for the same write-off twice.
        EXPECT_EQ(count(u"select count(*) from boleto where bol_baixa is not null and bol_baixaarq is null"_s), 0);
    });

    // The operator's Del and Esc: the reseller's empty line deleted alone,
    // the price check and the quick product registration left at once.
    step("Del drops only the line being typed, Esc leaves the price check and the quick registration", [&] {
        const auto shop = asShop(u"RECO"_s);
        int number = 0;
        fromMenu<Tfrmorcares>("PedidodeVenda1", [&](Tfrmorcares& f) {
            number = bakeryResellerOrder(f);
            const QString total =
                money(u"select sum(ite_total) from itensorca where orc_numero = :n"_s, {{u"n"_s, number}});
            // The code box keeps "2": Tab there opens a line with no quantity.
            op::focus(f.editbar);
            // A line with a code and no quantity is now open below the stored one. Deleting from
            // the grid must remove just that one.
            op::tab();
            op::focus(f.dbgitens);
            {
                ScriptedDialogs answers{Answer::Yes};
                op::key(Qt::Key_Delete);
                EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir o produto selecionado desta venda?"_s});
            }
            // The stored line is still there, and the total on the screen is the one read before
            // the empty line was opened.
            EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, number}}), 1);
            EXPECT_EQ(f.Label40->text(), total);  // "Total a Pagar"
            // Left unsaved, it is asked about, and goes whole on "Sim".
            ScriptedDialogs answers{Answer::Yes};
            // The question about leaving must come even though the order was never closed, since a
            // document and a line already exist in the database. After Yes neither of them may
            // remain.
            op::click(f.btnsair);
            EXPECT_EQ(answers.texts().size(), 1u);
        });
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :n"_s, {{u"n"_s, number}}), 0);
        EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, number}}), 0);
        fromMenu<Tfrmconsulta>("Precospelocodigodebarras1", [](Tfrmconsulta& f) {
            ScriptedDialogs none;
            op::key(Qt::Key_Escape, f.Edit1);
            // No question is prepared for either of the two screens, as nothing was typed in them.
            // Both have to be hidden right after the key.
            EXPECT_FALSE(f.isVisible());
        });
        const int products = count(u"select count(*) from produtos"_s);
        fromMenu<Tfrmprodrap1>("CadastroRapidodeProdutos1", [](Tfrmprodrap1& f) {
            ScriptedDialogs none;
            op::key(Qt::Key_Escape, f.edtdescricao);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(count(u"select count(*) from produtos"_s), products);
    });

    // The less-visited screens: a pharmacy's compounded formula at its counter,
    // and a kit on a service order, each registered as the shop would.
    QString formula, kit;
    step("a formula and a kit registered", [&] {
        fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
            // This local helper hides the outer one of the same name in this step. It adds the
            // kind of product, which the outer one does not set, and leaves tax fields and stock
            // alone.
            const auto product = [&](const QString& name, const QString& price, const QString& kind) {
                op::click(f.btnincluir);
                op::fill(f.fieldFor(u"DESCRICAO"_s), name);
                EXPECT_TRUE(op::pick(f.cmbgrupo, u"MERCEARIA"_s));
                op::fill(f.fieldFor(u"UNIDADE"_s), u"UN"_s);
                op::fill(f.fieldFor(u"PRECO"_s), price);
                op::fill(f.fieldFor(u"NCM"_s), u"30049099"_s);
                EXPECT_TRUE(op::choose(f.fieldFor(u"MATERIAPRIMA"_s), kind));
                ScriptedDialogs answers{Answer::Yes};
                op::click(f.btnincluir);  // now "Gravar"
            };
            // The formula is registered with no price, since its price is given when it is made up
            // at the counter. The kit has a price of its own, whatever its contents cost.
            product(u"FORMULA MANIPULADA"_s, u"0,00"_s, u"Fórmula"_s);
            product(u"KIT BISCOITOS"_s, u"20,00"_s, u"Produto"_s);
            // The kit holds three packets of biscuits.
            thenModal<Tfrmcomposi>([&](Tfrmcomposi& c) {
                // The product search opens from inside the composition window, so its handler is
                // set up within the other handler. The quantity is asked after the product was
                // accepted.
                thenModal<Tfrmcpro>([&](Tfrmcpro& lookup) {
                    op::type(lookup.Edit1, u"BISCOITO"_s);
                    op::click(lookup.btnaceitar);
                });
                ScriptedDialogs quantity{u"3"_s};
                op::click(c.btnprocurar);
                op::click(c.btnsair);
            });
            op::click(f.btncomposicao);
            op::click(f.btnsair);
        });
        formula = value(u"select pro_codigo from produtos where descricao = 'FORMULA MANIPULADA'"_s).toString();
        kit = value(u"select pro_codigo from produtos where descricao = 'KIT BISCOITOS'"_s).toString();
        EXPECT_EQ(value(u"select materiaprima from produtos where pro_codigo = :p"_s, {{u"p"_s, formula}}).toString(),
                  u"F"_s);
        // The kit holds three of product 1. The service order step multiplies this by the number
        // of kits sold.
        EXPECT_EQ(money(u"select com_qtde from composicao where pro_codigo = :p and com_produto = 1"_s, {{u"p"_s, kit}}),
                  u"3,00"_s);
    });

    step("a formula at the pharmacy's counter is its own line", [&] {
        const auto shop = asShop(u"FARMA"_s);
        fromMenu<Tfrmbalcao5>("PedidodeVenda1", [&](Tfrmbalcao5& f) {
            thenModal<Tfrmitform>([&](Tfrmitform& screen) {
                // The ingredient is typed into the formula's own window, which opens when the
                // formula's code is scanned below. F9 ends the list and leads to the instructions
                // and the price.
                op::fill(screen.editbar, u"1"_s);  // the biscuits, as an ingredient
                {
                    ScriptedDialogs answers{Answer::Yes};  // "Confirma a gravação deste item?"
                    op::fill(screen.Edit3, u"5MG"_s);
                }
                op::key(Qt::Key_F9, screen.editbar);
                op::type(screen.RichEdit1, u"1 CAPSULA AO DIA"_s);
                op::tab();
                op::scan(screen.CurrencyEdit1, u"30,00"_s);
            });
            op::scan(f.editbar, formula);
            const ResultSet line = query(
                u"select pro_codigo, pro_descricao, ite_quantidade, ite_total, ite_complemento from itensorca "
                "where orc_numero = :n"_s,
                {{u"n"_s, NumeroOrcamento}});
            // One line must stand for the whole formula, with the price given in the window. The
            // biscuits used as an ingredient are kept in a table of their own and may not appear
            // as a second line.
            ASSERT_EQ(line.rows.size(), 1);
            EXPECT_EQ(line.rows[0][0].toString(), formula);
            EXPECT_EQ(line.rows[0][1].toString().trimmed(), u"FORMULA MANIPULADA"_s);
            EXPECT_EQ(valueconversion::toCurrency(line.rows[0][2]), Currency(1));
            EXPECT_EQ(valueconversion::toCurrency(line.rows[0][3]), Currency(30));
            EXPECT_EQ(line.rows[0][4].toString(), u"1 CAPSULA AO DIA"_s);
            // The sale is still open here, so the global number is that of this document. It is
            // given up afterwards and takes no part in the closing.
            EXPECT_EQ(count(u"select count(*) from itensform where orc_numero = :n"_s, {{u"n"_s, NumeroOrcamento}}),
                      1);
            op::click(f.btndesistir);
            op::click(f.btnsair);
        });
    });

    step("a kit on a service order moves its biscuits, not itself", [&] {
        const QString biscuits = money(u"select qtdatual from produtos where pro_codigo = 1"_s);
        fromMenu<Tfrmos1>("OSSimplificada1", [&](Tfrmos1& f) {
            op::click(f.btnnova);
            op::fill(f.dbecliente, u"2"_s);
            op::fill(f.DBEdit2, u"vitrine"_s);
            EXPECT_TRUE(op::pick(f.dblock1, u"ANA CAIXA"_s));
            // The codes of products are scanned as text, so the kit's code read from the database
            // can be typed as it is.
            op::scan(f.editbar, kit);  // the header is saved with the first item
            op::scan(f.dbeqtd, u"2"_s);
            op::tab();
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 1);
            op::click(f.btnsair);
        });
        // Two kits of three packets take six from the biscuits. The expected amount is formatted
        // and its dots are removed before it is compared with the text read from the database.
        EXPECT_EQ(money(u"select qtdatual from produtos where pro_codigo = 1"_s),
                  (Currency::parse(biscuits).value_or(Currency()) - Currency(6)).format(2).remove(u'.'));
        // The kit itself has no stock to move; a quantity of minus two here would mean that the
        // kit was taken out as well as its contents.
        EXPECT_EQ(money(u"select coalesce(qtdatual, 0) from produtos where pro_codigo = :p"_s, {{u"p"_s, kit}}),
                  u"0,00"_s);
    });

    // Tabs: a tab part paid in cash, recalled, added to and closed again: the
    // cash stays, the customer owes the rest, the closing counts the cash once.
    step("a tab part paid in cash, recalled, added to and closed again", [&] {
        const auto back = keepComandas();
        const QString before = closingReport();
        const QString customer =
            value(u"select cli_codigo from cliente where cli_nome = 'ARMAZEM CAMPINEIRO LTDA'"_s).toString();
        const Params who{{u"c"_s, customer}};
        const QString owed = u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = :c"_s;
        // The customer already owes for his earlier purchases, so his debt is noted first and just
        // the increase is checked. A sum over no rows is null, and value_or covers a text that
        // cannot be read.
        const Currency owedBefore = Currency::parse(money(owed, who)).value_or(Currency());
        const auto sugar = [&](Tfrmbalcao0& f) { typeLine(f, u"3"_s, u"1"_s); };
        int tab = 0, pedido = 0;
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            op::type(f.editbar, customer);
            op::key(Qt::Key_F2, f.editbar);  // his tab starts
            tab = NumeroOrcamento;
            sugar(f);
            op::key(Qt::Key_F11, f.editbar);
            ASSERT_TRUE(f.Panel5->isVisible());
            op::fill(f.edit3, u"1"_s);
            // The first payment is smaller than the sale, so the panel stays open for the other
            // form. Together 2,00 + 3,49 cover the 5,49 of the packet, and the second amount
            // closes the tab.
            op::fill(f.recebido, u"2,00"_s);  // 2,00 in cash now
            op::fill(f.edit3, u"2"_s);
            {
                ScriptedDialogs answers{Answer::No};  // no printed order
                op::fill(f.recebido, u"3,49"_s);  // the rest on his tab
                EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            }
            EXPECT_FALSE(f.Panel5->isVisible());
            pedido = value(u"select orc_pedido from orcamento where orc_numero = :n"_s, {{u"n"_s, tab}}).toInt();
            op::type(f.editbar, customer);
            op::key(Qt::Key_F6, f.editbar);  // the tab back
            // The recall must bring back the same document, with its one line. A new document here
            // would leave the cash on the old one and charge the packet twice.
            EXPECT_EQ(NumeroOrcamento, tab);
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 1);
            sugar(f);
            {
                ScriptedDialogs answers{Answer::No};
                op::key(Qt::Key_F9, f.editbar);  // closed again on his tab
                EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            }
            EXPECT_FALSE(f.Panel5->isVisible());
            op::key(Qt::Key_Escape, f.editbar);
        });
        const Params number{{u"n"_s, tab}};
        EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :n"_s, number).toInt(), pedido);
        // The cash is still one payment line of 2,00 after the second closing. The amount appears
        // with a point because it is cast to a number inside the query.
        EXPECT_EQ(value(u"select count(*) || ':' || cast(sum(opg_real) as numeric(9,2)) from orcapg "
                        "where orc_numero = :n and fpg_codigo = 1"_s,
                        number)
                      .toString(),
                  u"1:2.00"_s);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :n and fpg_codigo = 1 and ctr_credito = 2 "
                        "and ctr_pgto is not null"_s,
                        number),
                  1);
        // The debt grows by the 3,49 left of the first packet and the 5,49 of the second, 8,98.
        EXPECT_EQ(Currency::parse(money(owed, who)).value_or(Currency()) - owedBefore,
                  Currency::parse(u"8,98"_s).value());
        const QString after = closingReport();
        // Sales grow by both packets, 10,98, but the drawer just by the 2,00 taken in cash. Were
        // the cash counted at each closing, both cash figures would show 4,00.
        for (const auto& [caption, added] :
             {std::pair{u"DINHEIRO"_s, u"2,00"_s}, std::pair{u"CREDIARIO"_s, u"8,98"_s},
              std::pair{u"Total das Vendas"_s, u"10,98"_s}, std::pair{u"Total do Caixa"_s, u"2,00"_s}})
            EXPECT_EQ(figure(after, caption), figure(before, caption) + Currency::parse(added).value())
                << caption.toStdString();
    });

    // A counter sale paid in cash, brought into "Notas Fiscais" with
    // "Procurar" and invoiced: its cash entry stays once, as its closing took
    // it, and the cash closing counts the sale once.
    step("a counter sale paid in cash invoiced with Procurar keeps its cash entry once", [&] {
        const QString before = closingReport();
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sodasInCashForTheBakery(f);
        });
        const int order = value(u"select max(orc_pedido) from orcamento"_s).toInt();
        // The document's own number is fixed before the note is made and is used in all later
        // queries, so they do not depend on the order number staying where it is.
        const Params sale{{u"n"_s, value(u"select orc_numero from orcamento where orc_pedido = :p"_s, {{u"p"_s, order}})}};
        const QString total = money(u"select onf_total from orcamento where orc_numero = :n"_s, sale);
        // The text holds the number, amounts, date and operator of the entry, then the payment
        // lines. If the entry were deleted and made again with equal amounts, its number would
        // still give it away.
        const auto cash = [&] {
            return value(u"select list(ctr_lcto || ':' || ctr_debito || ':' || ctr_credito || ':' || ctr_pgto || ':' || "
                         "cax_codigo) from receber where orc_numero = :n"_s,
                         sale)
                       .toString() +
                   u" | "_s +
                   value(u"select list(fpg_codigo || ':' || opg_real) from orcapg where orc_numero = :n"_s, sale)
                       .toString();
        };
        const QString closed = cash();
        ASSERT_EQ(count(u"select count(*) from receber where orc_numero = :n and ctr_credito > 0"_s, sale), 1);
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            sefaz.Configura(f.emissao());
            EXPECT_TRUE(op::pick(f.dblempresa, u"MERCEARIA"_s));
            procureAsPaid(f.btnprocurar, order);
            // The comparison is made while the order is on the invoice screen, before the note is
            // saved. It shows that bringing the order in did not reopen its payment for a moment.
            EXPECT_EQ(cash(), closed);  // nothing of its money reopened
            emitAndLeave(f);
        });
        EXPECT_GT(value(u"select onf_nota from orcamento where orc_numero = :n"_s, sale).toInt(), 0);
        EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :n"_s, sale).toInt(), order);
        EXPECT_EQ(cash(), closed);
        const QString after = closingReport();
        // The three figures grow by the sale's total once, though the sale passed through both the
        // counter and the invoice screen.
        for (const QString& caption : {u"DINHEIRO"_s, u"Total das Vendas"_s, u"Total do Caixa"_s})
            EXPECT_EQ(figure(after, caption), figure(before, caption) + Currency::parse(total).value())
                << caption.toStdString();
    });

    // The note of that cash sale had a mistake: the shop cancels it to issue
    // it again the same day. The cash is not given back: only the note is
    // cancelled, the sale with its money and stock passes to a new document,
    // "Duplicar Nota" points at it, and "Procurar" brings it, asking nothing,
    // for the corrected note, paid as the sale was. The cash closing printed
    // before and after counts the sale once; the copy is no cancelled note.
    step("a cash sale's note cancelled and issued again keeps its cash once", [&] {
        const int order = value(u"select max(orc_pedido) from orcamento where cli_codigo = 3"_s).toInt();
        // The old document is fixed by its own number here. Later the order number belongs to the
        // copy, and a query by it would return the new document.
        const Params sale{
            {u"n"_s, value(u"select orc_numero from orcamento where orc_pedido = :p"_s, {{u"p"_s, order}})}};
        const int number = value(u"select onf_nota from orcamento where orc_numero = :n"_s, sale).toInt();
        ASSERT_GT(number, 0);
        const QString before = closingReport();
        const QString stock = u"select qtdatual from produtos where pro_codigo = :p"_s;
        const Currency sodas = valueconversion::toCurrency(value(stock, {{u"p"_s, soda}}));
        // This text has the name of the helper used elsewhere and hides it for the rest of the
        // step, so amounts are read here with value. It follows the order number and not the
        // document, and so keeps finding the money after it has passed to the copy.
        const QString money =
            u"select count(*) || ':' || sum(r.ctr_credito) from receber r join orcamento o on o.emp_codigo = "
            "r.emp_codigo and o.orc_numero = r.orc_numero where o.orc_pedido = :p"_s;
        const QString paid = value(money, {{u"p"_s, order}}).toString();
        int copy = 0;
        fromMenu<Tfrmedorca>("OrcamentosePedidos1", [&](Tfrmedorca& f) {
            sefaz.Configura(f.emissao());
            findOrder(f, order);
            {
                // Four dialogs are expected: the first confirmation, the notice that the sale
                // holds money, the reason, and the authority's answer. The second is the one that
                // a sale without money does not show.
                ScriptedDialogs answers{Answer::Yes, Answer::Yes, u"Nota emitida com o nome errado do cliente"_s,
                                        Answer::Ok};
                op::click(f.BitBtn6);
                ASSERT_EQ(answers.texts().size(), 4) << answers.texts().join(u" | "_s).toStdString();
                EXPECT_TRUE(answers.texts()[1].contains(u"Esta venda tem dinheiro recebido"_s));
                EXPECT_TRUE(answers.texts()[3].startsWith(u"Cancelamento registrado pelo SEFAZ: 135"_s))
                    << answers.texts()[3].toStdString();
            }
            // The cancelled document points to the one that took its place. Its number is read
            // while the browser is open, because the next check needs it for the message.
            copy = value(u"select orc_reemissao from orcamento where orc_numero = :n"_s, sale).toInt();
            ASSERT_GT(copy, 0);
            // "Duplicar Nota" on the cancelled note, found by its number, makes no second sale.
            op::click(f.btnselecao);
            // The order number is set to zero and the note's number is used instead, since the
            // cancelled document has given its order number away. The assertion below makes sure
            // that the row found is the old document.
            op::fill(f.edpedido, u"0"_s);
            op::fill(f.ednota, QString::number(number));
            op::click(f.btnconfirma);
            ASSERT_EQ(f.DBGrid1->model()->rowCount(), 1);
            ASSERT_EQ(f.Query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), sale.value(u"n"_s).toInt());
            {
                ScriptedDialogs answers{Answer::Yes, Answer::Ok};
                op::click(f.btnduplicar);
                EXPECT_TRUE(answers.texts().value(1).contains(u"passou para o documento %1"_s.arg(copy)));
            }
            op::click(f.btnsair);
        });
        EXPECT_EQ(figure(closingReport(), u"DINHEIRO"_s), figure(before, u"DINHEIRO"_s));
        // Between the cancellation and the new note the money is already with the copy, in the
        // same number of entries and the same amount, and the closing has not changed.
        EXPECT_EQ(value(money, {{u"p"_s, order}}).toString(), paid);
        QString key;
        fromMenu<Tfrmorca>("NotasFiscais1", [&](Tfrmorca& f) {
            sefaz.Configura(f.emissao());
            EXPECT_TRUE(op::pick(f.dblempresa, u"MERCEARIA"_s));
            procureAsPaid(f.btnprocurar, order);
            // Searching by the order number must lead to the copy and not to the cancelled
            // document. The corrected note is then made from it, as paid.
            ASSERT_EQ(NumeroOrcamento, copy);
            key = emitAndLeave(f);
        });
        const auto kept = sefaz.julgadora.Nota(key);
        ASSERT_TRUE(kept) << "not authorised";
        EXPECT_TRUE(kept->xml.contains(u"<tPag>01</tPag>"_s)) << kept->xml.toStdString();
        const Params copied{{u"n"_s, copy}};
        // The new note takes a higher number, as the cancelled one cannot be used again. The copy
        // is a living document, so it must carry no cancellation date.
        EXPECT_GT(value(u"select onf_nota from orcamento where orc_numero = :n"_s, copied).toInt(), number);
        EXPECT_TRUE(value(u"select orc_datacancel from orcamento where orc_numero = :n"_s, copied).isNull());
        EXPECT_EQ(value(money, {{u"p"_s, order}}).toString(), paid);
        const QString after = closingReport();
        for (const QString& caption : {u"DINHEIRO"_s, u"Total das Vendas"_s, u"Total do Caixa"_s})
            EXPECT_EQ(figure(after, caption), figure(before, caption)) << caption.toStdString();
        // The goods left the shop once. Cancelling the note did not bring them back, so making the
        // new note must not take them out again.
        EXPECT_EQ(valueconversion::toCurrency(value(stock, {{u"p"_s, soda}})), sodas);
    });

    // Goods on approval: a form "CONDICIONAL" ("Gera Crédito" "Sem Caixa")
    // registered, PADARIA ESQUINA takes a packet of biscuits and one of sugar
    // under it, brings the sugar back in "Condicionais", and pays the
    // biscuits in cash at the counter. Taken, the conditional holds no money
    // and the closing lists it out of its totals; sold, the biscuits are paid
    // once, in the drawer, and nothing of the conditional is left.
    step("a conditional partly returned, the rest sold in cash", [&] {
        fromMenu<Tfrmformas>("FormasdePagamento1", [&](Tfrmformas& f) {
            op::click(f.btnincluir);
            op::fill(f.edtdescricao, u"CONDICIONAL"_s);
            // This choice is what makes the form a conditional one, stored as C. The query below
            // asks for that letter along with the name, since the steps after it depend on the
            // kind and not on the name.
            EXPECT_TRUE(op::choose(f.rgcredito, u"Sem Caixa"_s));
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        const QString conditional =
            value(u"select fpg_codigo from formapg where fpg_descricao = 'CONDICIONAL' and fpg_credito = 'C'"_s)
                .toString();
        ASSERT_FALSE(conditional.isEmpty());
        const QString before = closingReport();
        // The inner query is ordered by product, so the two quantities come out as biscuits and
        // then sugar. The cast to integer makes them easy to split and compare.
        const QString stock = u"select list(cast(qtdatual as integer), ' ') from (select qtdatual from produtos "
                              "where pro_codigo in (1, 3) order by pro_codigo)"_s;
        const QString stockBefore = value(stock).toString();
        Params sale;
        // The payment lines and the number of account entries are joined in one text. Taken on
        // approval, the sale must read 12.99 under the conditional form and no entry; once sold,
        // 7.50 in cash and one entry.
        const QString rows = u"select (select list(fpg_codigo || ':' || cast(opg_real as numeric(9,2)), ' ') "
                             "from orcapg where orc_numero = :n) || ' | ' || "
                             "(select count(*) from receber where orc_numero = :n) from rdb$database"_s;
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            sell(f, {{u"1"_s, u"1"_s}, {u"3"_s, u"1"_s}});
            op::fill(f.Edit9, u"3"_s);  // PADARIA ESQUINA
            op::fill(f.edit3, conditional);
            ScriptedDialogs answers{Answer::No};  // no printed order
            op::fill(f.recebido, u"12,99"_s);
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            op::key(Qt::Key_Escape, f.editbar);
        });
        sale.insert(u"n"_s, value(u"select max(orc_numero) from orcamento"_s));
        // One packet of each product is 7,50 + 5,49 = 12,99. Nothing is put on the account, as the
        // goods are not sold yet.
        EXPECT_EQ(value(rows, sale).toString(), conditional + u":12.99 | 0"_s);
        const QString taken = closingReport();
        EXPECT_EQ(figure(taken, u"CONDICIONAL"_s), Currency::parse(u"12,99"_s).value());
        for (const QString& caption : {u"Total das Vendas"_s, u"Total do Caixa"_s})
            EXPECT_EQ(figure(taken, caption), figure(before, caption)) << caption.toStdString();

        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            thenModal<Tfrmedorca11>([&](Tfrmedorca11& browser) {
                // The code scanned in the window marks the item that was returned. It is removed
                // before the rest is accepted, and what comes back to the counter is the single
                // line left.
                op::scan(browser.Edit2, u"3"_s);  // the sugar came back
                op::click(browser.btnexcluir);
                op::click(browser.btnaceitar);
            });
            {
                // The two questions come from the window and from the counter, one for the
                // returned item and one for reversing the order, both within the click below.
                ScriptedDialogs answers{Answer::Yes, Answer::Yes};
                op::focus(f.editbar);  // the counter in front, as the operator works it
                op::click(f.btncondicionais);
                EXPECT_EQ(answers.texts(), (QStringList{u"Deseja excluir os itens selecionados?"_s,
                                                        u"Deseja realmente estornar este pedido?"_s}));
            }
            EXPECT_EQ(f.dbgitens->model()->rowCount(), 1);
            op::key(Qt::Key_F11, f.editbar);
            ASSERT_TRUE(f.Panel5->isVisible());
            // The conditional form is dropped when the order is reopened, so the list of payments
            // is empty and the whole 7,50 is to be paid. If it stayed, the counter would find
            // nothing left to receive.
            EXPECT_EQ(f.DBGrid2->model()->rowCount(), 0);  // the conditional is no payment
            op::fill(f.edit3, u"1"_s);  // DINHEIRO
            EXPECT_EQ(f.recebido->text(), u"7,50"_s);
            ScriptedDialogs answers{Answer::No};
            op::fill(f.recebido, u"10,00"_s);
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
            EXPECT_EQ(f.lbltroco->text().trimmed(), u"2,50"_s);
            op::key(Qt::Key_Escape, f.editbar);
        });
        EXPECT_EQ(value(rows, sale).toString(), u"1:7.50 | 1"_s);  // its cash entry, settled
        EXPECT_EQ(money(u"select onf_total from orcamento where orc_numero = :n"_s, sale), u"7,50"_s);
        const QStringList stockNow = value(stock).toString().split(u' ');
        const QStringList stockThen = stockBefore.split(u' ');
        ASSERT_EQ(stockNow.size(), 2);
        // The biscuits were taken out once, when they were handed over, and not again when they
        // were sold. The sugar is back to the quantity it had before.
        EXPECT_EQ(stockNow[0].toInt(), stockThen[0].toInt() - 1);  // the biscuits, once
        EXPECT_EQ(stockNow[1], stockThen[1]);
        const QString sold = closingReport();
        // The closing lists forms with movements, so the conditional's line has to be gone
        // altogether and not be left with zero.
        EXPECT_FALSE(sold.contains(u"CONDICIONAL"_s)) << sold.toStdString();
        for (const QString& caption : {u"DINHEIRO"_s, u"Total das Vendas"_s, u"Total do Caixa"_s})
            EXPECT_EQ(figure(sold, caption), figure(before, caption) + Currency::parse(u"7,50"_s).value())
                << caption.toStdString();
    });

    // A withdrawal of 100,00 more than the drawer holds: the operator is told
    // what it holds and asked first; No stores nothing and the closing stays.
    step("a withdrawal beyond the drawer is asked first", [&] {
        const Currency drawer = figure(closingReport(), u"Total do Caixa"_s);
        // The amount is built from the drawer's present contents, so the withdrawal exceeds it by
        // exactly 100,00 whatever the earlier steps left there. The message repeats both amounts
        // and that difference.
        const Currency withdrawal = drawer + Currency(100);
        const int movements = count(u"select count(*) from caixamov"_s);
        fromMenu<Tfrmcaixa>("AberturadoCaixa1", [&](Tfrmcaixa& f) {
            thenModal<Tfrmmovcaixa>([&](Tfrmmovcaixa& m) {
                op::click(m.btnincluir);
                op::fill(m.edtdestino, u"DEPOSITO NO BANCO"_s);
                op::fill(m.edtvalor, u"-"_s + withdrawal.format(2));
                ScriptedDialogs answers{Answer::No};
                op::click(m.btngravar);
                EXPECT_EQ(answers.texts(),
                          QStringList{u"O caixa tem R$ %1: a retirada de R$ %2 o deixará negativo em R$ 100,00.\n"
                                      "Deseja gravar a retirada mesmo assim?"_s.arg(drawer.format(2),
                                                                                    withdrawal.format(2))});
                // After the No the entry is still on the screen, so it is cancelled before the
                // window is closed; otherwise leaving could raise a question that has no answer
                // prepared.
                op::click(m.btncancelar);
                m.close();
            });
            op::click(f.btnretiradas);
            f.close();
        });
        EXPECT_EQ(count(u"select count(*) from caixamov"_s), movements);
        EXPECT_EQ(figure(closingReport(), u"Total do Caixa"_s), drawer);
    });

    // Negative prices: a product typed with a price below zero is refused
    // naming the field and nothing is stored; mended, it is saved.
    step("a product with a negative price refused, then saved right", [&] {
        const int products = count(u"select count(*) from produtos"_s);
        fromMenu<TFrmproduto>("Produtos1", [&](TFrmproduto& f) {
            op::click(f.btnincluir);
            op::fill(f.fieldFor(u"DESCRICAO"_s), u"FARINHA DE TRIGO 1KG"_s);
            EXPECT_TRUE(op::pick(f.cmbgrupo, u"MERCEARIA"_s));
            op::fill(f.fieldFor(u"UNIDADE"_s), u"UN"_s);
            op::fill(f.fieldFor(u"CUSTO"_s), u"3,10"_s);
            op::fill(f.fieldFor(u"PRECO"_s), u"-4,90"_s);
            op::fill(f.fieldFor(u"NCM"_s), u"11010010"_s);
            {
                // The message names the field as the screen labels it. The cost was typed
                // correctly and is not mentioned, and the number of products shows that nothing
                // was stored.
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.btnincluir);  // "Gravar"
                EXPECT_EQ(answers.texts(), QStringList{u"O valor em Preço não pode ser negativo."_s});
            }
            EXPECT_EQ(count(u"select count(*) from produtos"_s), products);
            // The focus goes to the box at fault, and just that box is typed again. The two last
            // checks confirm that the rest of the entry was kept through the refusal.
            EXPECT_EQ(QApplication::focusWidget(), f.fieldFor(u"PRECO"_s));
            op::fill(f.fieldFor(u"PRECO"_s), u"4,90"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btnincluir);
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from produtos"_s), products + 1);
        EXPECT_EQ(money(u"select preco from produtos where descricao = 'FARINHA DE TRIGO 1KG'"_s), u"4,90"_s);
        EXPECT_EQ(money(u"select custo from produtos where descricao = 'FARINHA DE TRIGO 1KG'"_s), u"3,10"_s);
    });

    // Rights: a cashier given only her own screens, refused on every other
    // way to them (another screen's button, a code box, a key), with nothing
    // written for her; then Admin again.
    step("a cashier's rights hold on every path", [&] {
        // Changing the user is done from the menu, and both directions of the step use it. The
        // login entry is therefore among the rights given below; without it the step could not
        // return to the supervisor.
        auto logIn = [&](const QString& login, const QString& password) {
            fromMenu<UCLoginDialog>("TrocardeUsuario1", [&](UCLoginDialog& dialog) {
                op::fill(dialog.findChild<QLineEdit*>(u"edtLogin"_s), login);
                op::type(dialog.findChild<QLineEdit*>(u"edtSenha"_s), password);
                op::click(dialog.findChild<QPushButton*>(u"btnOK"_s));
            });
        };
        fromMenu<UCUsersForm>("Usuarios1", [&](UCUsersForm& users) {
            thenModal<UCUserForm>([](UCUserForm& user) {
                op::fill(user.findChild<QLineEdit*>(u"edtNome"_s), u"Maria Caixa"_s);
                op::fill(user.findChild<QLineEdit*>(u"edtLogin"_s), u"maria"_s);
                op::fill(user.findChild<QLineEdit*>(u"edtSenha"_s), u"m-123"_s);
                op::fill(user.findChild<QLineEdit*>(u"edtConfirmacao"_s), u"m-123"_s);
                op::click(user.findChild<QPushButton*>(u"btnGravar"_s));
            });
            op::click(users.findChild<QPushButton*>(u"btnNovoUsuario"_s));
            ASSERT_TRUE(users.select(u"Maria Caixa"_s));
            thenModal<UCRightsForm>([](UCRightsForm& rights) {
                // These seven entries are all she gets from this step. Each refusal below is about
                // something reached from one of these screens, which a check on the menu alone
                // would not stop.
                for (const char* entry : {"Clientes1", "Sair1", "TrocardeUsuario1", "PedidodeVenda1", "Recebimentos1",
                                          "Pagamentos1", "OSSimplificada1"})
                    EXPECT_TRUE(rights.setGiven(u"frmmenu"_s, QString::fromLatin1(entry), true)) << entry;
                op::click(rights.findChild<QPushButton*>(u"btnGravar"_s));
            });
            op::click(users.findChild<QPushButton*>(u"btnDireitos"_s));
            op::click(users.findChild<QPushButton*>(u"btnFechar"_s));
        });
        logIn(u"maria"_s, u"m-123"_s);
        // An entry she has no right to is hidden from her menu, and after the supervisor logs in
        // again it must be visible. The checks in between try to reach the same screens by other
        // ways.
        EXPECT_FALSE(menu().menuAction(u"Fornecedores1"_s)->isVisible());
        const int suppliers = count(u"select count(*) from fornecedor"_s);
        const int products = count(u"select count(*) from produtos"_s);

        fromMenu<Tfrmpagfor>("Pagamentos1", [&](Tfrmpagfor& f) {
            ScriptedDialogs answers{Answer::Ok};
            op::click(f.btncadastrar);
            EXPECT_EQ(answers.texts(), QStringList{u"Seu usuário não tem permissão para \"Fornecedores\"."_s});
            op::click(f.btnsair);
        });
        fromMenu<Tfrmos1>("OSSimplificada1", [&](Tfrmos1& f) {
            op::click(f.btnnova);
            op::fill(f.dbecliente, u"2"_s);
            EXPECT_TRUE(op::pick(f.dblock1, u"ANA CAIXA"_s));
            ScriptedDialogs answers{Answer::Ok};
            // The code does not exist. A user with the right to register products would be asked
            // about it, while she just gets the message, so one answer is enough.
            op::fill(f.editbar, u"999"_s);
            // Not asked whether to register it: she could not answer Sim.
            EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado no cadastro!"_s});
            f.close();
        });
        // The product lookup of her counter picks, but registers no bar code.
        const int barCodes = count(u"select count(*) from barras"_s);
        fromMenu<Tfrmbalcao0>("PedidodeVenda1", [&](Tfrmbalcao0& f) {
            thenModal<Tfrmcpro>([&](Tfrmcpro& lookup) {
                op::type(lookup.Edit1, u"BISCOITO"_s);
                ScriptedDialogs answers{Answer::Ok};
                // The key that registers a bar code is pressed inside the search she may use. The
                // table of bar codes is counted before and after, since the refusal message alone
                // would not prove that nothing was written.
                op::key(Qt::Key_F7);
                EXPECT_EQ(answers.texts(), QStringList{u"Seu usuário não tem permissão para \"Produtos\"."_s});
                op::click(lookup.btnignorar);
            });
            op::key(Qt::Key_F5, f.editbar);
            op::key(Qt::Key_Escape, f.editbar);
        });
        const auto receivables = [&] {
            // Number, amount and due date of every entry are joined in one text, which would
            // change if a debt were split, renegotiated or merely moved to another date.
            return value(u"select list(ctr_lcto || ':' || ctr_debito || ':' || ctr_vencto) from receber"_s).toString();
        };
        const QString owed = receivables();
        const int copies = count(u"select count(*) from renegocia"_s);
        fromMenu<Tfrmpgto>("Recebimentos1", [&](Tfrmpgto& f) {
            op::fill(f.Edit1, u"2"_s);
            {
                ScriptedDialogs answers{Answer::Ok};
                op::key(Qt::Key_F11);
                EXPECT_EQ(answers.texts(),
                          QStringList{u"Seu usuário não tem permissão para \"Extrato Simples a Receber\"."_s});
            }
            // She receives; she neither splits nor renegotiates a debt.
            thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                const QString refused = u"Seu usuário não tem permissão para \"Alterar Contas a Receber\"."_s;
                // The split is refused at once, but the renegotiation asks its own question first
                // and is refused after the Yes. The refusals are therefore the first and the third
                // text.
                ScriptedDialogs answers{Answer::Ok, Answer::Yes, Answer::Ok};
                op::key(Qt::Key_F4, account.dbchq);
                op::key(Qt::Key_F11, account.dbchq);
                EXPECT_EQ(answers.texts().value(0), refused);
                EXPECT_EQ(answers.texts().value(2), refused);
                op::click(account.btnsair);
            });
            op::click(f.btnpagamentos);
            op::click(f.btnsair);
        });
        EXPECT_EQ(count(u"select count(*) from barras"_s), barCodes);
        EXPECT_EQ(receivables(), owed);
        EXPECT_EQ(count(u"select count(*) from renegocia"_s), copies);
        EXPECT_EQ(count(u"select count(*) from fornecedor"_s), suppliers);
        EXPECT_EQ(count(u"select count(*) from produtos"_s), products);

        // The supervisor has to be logged in again, because the steps that follow open the company
        // register and the stock report, which she was not given.
        logIn(u"Admin"_s, supervisorPassword());
        EXPECT_TRUE(menu().menuAction(u"Fornecedores1"_s)->isVisible());
    });

    // The shop opens a repair branch as its second company. An order of it
    // on crediário, 10,00 of it received from the orders search, then the
    // order reopened and closed again unchanged: JOSE owes the rest once, in
    // the branch, and his balance is what his receivables leave owed.
    step("a second company's service order paid in part and closed again owes the rest once, in its company", [&] {
        fromMenu<Tfrmempresas>("Empresas1", [&](Tfrmempresas& f) {
            op::fill(f.edtempresa, u"2"_s);
            op::fill(f.edtdescricao, u"BOA VISTA ASSISTENCIA TECNICA LTDA"_s);
            EXPECT_TRUE(op::pick(f.cmbcidade, u"FRANCA"_s));
            op::fill(f.edtuf, u"SP"_s);
            ScriptedDialogs answers{Answer::Yes};
            op::click(f.btngravar);
            op::click(f.btnsair);
        });
        ASSERT_EQ(value(u"select emp_descricao from empresa where emp_empresa = 2"_s).toString(),
                  u"BOA VISTA ASSISTENCIA TECNICA LTDA"_s);
        int order = 0;
        fromMenu<Tfrmos1>("OSSimplificada1", [&](Tfrmos1& f) {
            op::click(f.btnnova);
            // The branch is picked before the salesperson, so that a later choice cannot be what
            // sets the company. The order's company is checked in the database at the end.
            EXPECT_TRUE(op::pick(f.dblempr, u"BOA VISTA ASSISTENCIA"_s));
            op::fill(f.dbecliente, u"2"_s);
            EXPECT_TRUE(op::pick(f.dblock1, u"ANA CAIXA"_s));  // after the company: it stays the branch
            EXPECT_TRUE(op::pick(f.dblforma, u"CREDIARIO"_s));
            op::scan(f.editbar, u"1"_s);  // the first item stores the order
            // Four packets at 7,50 make the order 30,00. With the first item stored the order has
            // its number, which is read from the label.
            op::scan(f.dbeqtd, u"4"_s);
            op::tab();
            order = f.label17->text().toInt();
            ASSERT_GT(order, 0);
            {
                ScriptedDialogs answers{Answer::Ok};
                op::click(f.BitBtn3);  // the delivery date proposed
            }
            {
                // No to the plan leaves the whole 30,00 as a single receivable. The delivery date
                // was put in the box by the refused click before it.
                ScriptedDialogs answers{Answer::No, Answer::No};  // one receivable, no print
                op::click(f.BitBtn3);
            }

            thenModal<Tfrmedos>([&](Tfrmedos& search) {
                // The search starts at the newest order, and the assertion makes sure that the
                // payment below goes to this one.
                ASSERT_EQ(search.tblos->fieldByName(u"ORD_NUMERO"_s).asInteger(), order);  // the newest
                thenModal<Tfrmpgcli>([&](Tfrmpgcli& account) {
                    op::click(account.BitBtn6);  // "Baixa Parcial"
                    op::fill(account.edtcredito, u"10,00"_s);
                    // The amount is typed in the form and not asked for, so the prompts are the
                    // payment form, a name and the receipt. Of 30,00 it takes 10,00.
                    ScriptedDialogs answers{u"01 - DINHEIRO"_s, u"ANA"_s, Answer::No};  // no receipt
                    op::click(account.btnincluir);  // "Gravar"
                    op::click(account.btnsair);
                });
                op::click(search.btnpagamento);
                {
                    ScriptedDialogs answers{Answer::Yes};
                    // A closed order is reopened on acceptance, which asks first and then wants
                    // the supervisor's password in the search window's own box.
                    op::click(search.btnaceitar);  // closed: reopened
                }
                op::fill(search.Edit1, supervisorPassword());
            });
            op::click(f.btnprocurar);
            ASSERT_EQ(f.label17->text().toInt(), order);
            {
                ScriptedDialogs answers{Answer::No, Answer::No};
                // The order is closed again with no change, and that is the delicate case: it must
                // neither charge the 30,00 anew nor touch the 10,00 received.
                op::click(f.BitBtn3);  // "Fechar OS", nothing changed
                EXPECT_EQ(answers.texts(),
                          (QStringList{u"Deseja lançar as parcelas de pagamento?"_s, u"Deseja emitir a OS?"_s}));
            }
            op::click(f.btnsair);
        });
        const Params ofOrder{{u"ord"_s, order}};
        EXPECT_EQ(value(u"select emp_codigo from ordemserv where ord_numero = :ord"_s, ofOrder).toInt(), 2);
        EXPECT_EQ(money(u"select ord_total from ordemserv where ord_numero = :ord"_s, ofOrder), u"30,00"_s);
        // No entry of the order may belong to the first company. The partial receipt and the
        // second closing both write entries, and each has to take the company from the order.
        EXPECT_EQ(count(u"select count(*) from receber where ord_numero = :ord and emp_codigo <> 2"_s, ofOrder), 0);
        EXPECT_EQ(money(u"select sum(ctr_credito) from receber where ord_numero = :ord"_s, ofOrder), u"10,00"_s);
        const QString open =
            u"select %1 from receber where ord_numero = :ord and coalesce(ctr_credito, 0) = 0 and ctr_pgto is null"_s;
        // One open entry with the rest, 30,00 - 10,00 = 20,00, has to remain. Two entries, or one
        // of the full amount, would mean that closing again repeated the debt.
        EXPECT_EQ(count(open.arg(u"count(*)"_s), ofOrder), 1);
        EXPECT_EQ(money(open.arg(u"sum(ctr_debito)"_s), ofOrder), u"20,00"_s);
        const Params jose{{u"cli"_s, 2}};
        EXPECT_EQ(
            money(u"select saldo from saldocli where cli_codigo = :cli"_s, jose),
            money(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = :cli"_s, jose));
    });

    step("the movement extract of the day ends at each product's stock", [&] {
        // Everything the day did to the stock, as the extract lists it at
        // today's date: it ends where the stock is.
        const QString date = today.toString(u"dd/MM/yyyy"_s);
        // The products are read from the table, so those registered in the course of the day are
        // covered without being listed here. Those with no stock quantity are left out, as they
        // have nothing to compare.
        for (const QVariantList& product :
             query(u"select pro_codigo, qtdatual from produtos where qtdatual is not null order by 1"_s).rows) {
            QString shown;
            fromMenu<Tfrmexpro>("ExtratodaMovimentacaodeProdutos1", [&](Tfrmexpro& f) {
                op::fill(f.JvDateEdit1, date);
                op::fill(f.JvDateEdit2, date);
                op::fill(f.Edit2, product[0].toString());
                // The text is filled by the preview's handler and read after the screen has
                // closed. A fresh variable is used for each product, so one product's extract
                // cannot stand in for another's.
                ScriptedModals preview{modalStep<TextPreview>([&](TextPreview& p) {
                    shown = p.shownText();
                    op::click(op::button(&p, u"Fechar"_s));
                })};
                {
                    ScriptedDialogs printer{Answer::Ok};  // the printer as proposed; a preview first
                    op::click(f.btnimprimir);
                }
                op::click(f.btnsair);
            });
            // Read as a buyer reads it: each line moves the balance, a count
            // sets it, and it ends at "Saldo Atual", the stock.
            const ExtractReading read = readExtract(shown);
            EXPECT_EQ(read.running, read.current) << product[0].toInt() << ": " << shown.toStdString();
            // Two things are compared: the balance built up line by line must reach the extract's
            // own final figure, and that figure must be the stock in the table. A movement left
            // out of the extract breaks the first, a stock changed without a movement breaks the
            // second.
            EXPECT_EQ(read.current, valueconversion::toCurrency(product[1]))
                << product[0].toInt() << ": " << shown.toStdString();
            // The reader also returns the lines it found crowded, and there must be none. The
            // product's code is printed with each check, because the loop runs the same ones for
            // many products.
            EXPECT_EQ(read.crowded, QStringList()) << product[0].toInt();
        }
    });
}

}  // namespace
