#include "nfe/screens/tfrmorca.h"
#include "app/testing/books/bookschecked.h"

#include "masterdata/frmprodrap.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "boleto/banks/registration.h"
#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/tests/printedboleto.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/text/cep.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"
#include "platform/ui/dblookupcombobox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Document 100 as an order of customer 10 without an invoice, with valid
// items, one instalment, two receivables (one settled) and stock of 50 each.
class SalvarERecuperar : public BooksChecked<EmissaoFixture> {
protected:
    SalvarERecuperar() {
        // The order is written by hand, without payment lines (its instalment
        // stands for none), one receivable settled in no shift.
        exemptFromBooks(Invariant::SalePayments);
        exemptFromBooks(Invariant::InstalmentsByForm);
        exemptFromBooks(Invariant::MoneyWithoutShift);
        // The stock is written by hand.
        exemptFromBooks(Invariant::Stock);
    }
    void SetUp() override {
        EmissaoFixture::SetUp();
        module->zsqlite->execute(u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente) values (1, 'R', 'H')"_s);
        db->execute(
            "update or insert into formapg (fpg_codigo, fpg_descricao) values (1, 'DINHEIRO') matching (fpg_codigo)");
        db->execute(
            "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N') "
            "matching (fpg_codigo)");
        db->execute(
            "update orcamento set onf_nota = 0, orc_endereco = 'RUA DOIS', orc_endnumero = '20', "
            "orc_bairro = 'CENTRO', onf_total = 30 where orc_numero = 100");
        db->execute("update itensorca set ite_ncm = '04069010', ite_strib = '000', ite_unidade = 'UN'");
        db->execute("update produtos set qtdatual = 50");
        db->execute(
            "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, fpg_codigo) "
            "values (1, 100, 1, cast(shop_now() as date) + 30, 30, 1)");
        db->execute(
            "insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_vencto) values "
            "(1, 1, 100, 10, 30, cast(shop_now() as date) + 30)");
        gTrgEstoque = u"N"_s;
        tela = openScreen<Tfrmorca>();
        ASSERT_TRUE(tela);
    }
    // "&Procurar" with the browser choosing `numero` (0: left without a choice).
    void procura(int numero) {
        StandInScreen navegador(u"Tfrmedorca"_s);
        navegador.onShow([numero](Form&) {
            NumeroOrcamento = numero;
            EmpresaOrcamento = 1;
        });
        tela->btnprocurarClick();
        EXPECT_EQ(navegador.timesOpened(), 1);
    }
    int estoque() { return int(dinheiro("select sum(qtdatual) from produtos").whole()); }
    QVariant doc(const char* coluna) {
        return valor(u"select %1 from orcamento where orc_numero = 100"_s.arg(QString::fromLatin1(coluna)));
    }
    int contas() { return valor("select count(*) from receber where orc_numero = 100").toInt(); }
    // The document sold on account ("CREDIARIO") with boletos of `tipo` on
    // the bank account `banco`, `carteira`, `convenio`, whose nosso número
    // goes on from 100.
    void boletosNaConta(const char* tipo, const char* banco, const char* carteira, const char* convenio) {
        db->execute("update empresa set emp_bolnanota = :t where emp_empresa = 1", {{u"t"_s, tipo}});
        db->execute("update orcamento set orc_formapg = 2 where orc_numero = 100");
        db->execute("update formapg set banco = :b, carteira = :c, convenio = :v where fpg_codigo = 2",
                    {{u"b"_s, banco}, {u"c"_s, carteira}, {u"v"_s, convenio}});
        db->execute(
            "insert into confboleto (empresa, banco, carteira, convenio, agencia, digagencia, conta, digconta, "
            "codcedente, digitocodced, visualizar, sequencia) values (1, :b, :c, :v, '3040', '1', '12345', '6', "
            "'998877', '1', 'S', 100)",
            {{u"b"_s, banco}, {u"c"_s, carteira}, {u"v"_s, convenio}});
        dmvend->tblempresa->refresh();
    }
    FormHandle<Tfrmorca> tela;
};

TEST_F(SalvarERecuperar, RecuperarReabreOPedido) {
    procura(100);
    EXPECT_EQ(estoque(), 153);
    EXPECT_EQ(contas(), 0);
    EXPECT_EQ(doc("orc_pedido").toInt(), 0);
    EXPECT_TRUE(tela->btnpedido->isEnabled());
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_NUMERO"_s).asInteger(), 100);
}

TEST_F(SalvarERecuperar, AvulsaOuEstoquePeloBancoNaoDevolvem) {
    db->execute("update orcamento set orc_tipo = 'A' where orc_numero = 100");
    procura(100);
    EXPECT_EQ(estoque(), 150);
    EXPECT_EQ(doc("orc_pedido").toInt(), 0);

    db->execute("update orcamento set orc_tipo = 'O', orc_pedido = 78, orc_estoque = null where orc_numero = 100");
    gTrgEstoque = u"S"_s;
    procura(100);
    EXPECT_EQ(estoque(), 150);
    EXPECT_EQ(doc("orc_pedido").toInt(), 0);
}

// The customer paid the receivable (on account) in part, then whole: the
// order is neither reopened on recall nor are its receivables replaced on
// saving, and the operator is told what stands in the way.
TEST_F(SalvarERecuperar, RecebimentosNaoSaoApagados) {
    for (const int pago : {10, 30}) {
        SCOPED_TRACE(pago);
        db->execute("update orcamento set orc_pedido = 77 where orc_numero = 100");
        db->execute("update orcamento set orc_formapg = 2 where orc_numero = 100");  // sold on account
        db->execute("update receber set fpg_codigo = 2, ctr_credito = :c, ctr_pgto = cast(shop_now() as date)",
                    {{u"c"_s, currencyValue(Currency(pago))}});
        const QString recusa =
            u"Este pedido tem recebimentos que não podem ser apagados:\nLcto 1, venc. %1, valor 30,00, pago %2,00\n"
            "Estorne esses recebimentos antes de continuar."_s
                .arg(shopToday().addDays(30).toString(u"dd/MM/yyyy"_s))
                .arg(pago);
        {
            ScriptedDialogs respostas{Answer::Ok};
            procura(100);
            EXPECT_EQ(respostas.texts(), QStringList{recusa});
        }
        EXPECT_EQ(doc("orc_pedido").toInt(), 77);
        EXPECT_EQ(estoque(), 150);
        EXPECT_EQ(contas(), 1);
        EXPECT_FALSE(tela->btnpedido->isEnabled());

        // A quote holding them: "Sim" to replacing them on saving.
        db->execute("update orcamento set orc_pedido = 0 where orc_numero = 100");
        procura(100);
        {
            ScriptedDialogs respostas{Answer::Yes, Answer::Yes, Answer::Ok};
            tela->btnpedidoClick();
            ASSERT_EQ(respostas.texts().size(), 3);
            EXPECT_TRUE(respostas.texts().at(1).startsWith(u"Os pagamentos já foram lançados anteriormente"_s));
            EXPECT_EQ(respostas.texts().at(2), recusa);
        }
        EXPECT_EQ(doc("orc_pedido").toInt(), 0);
        EXPECT_EQ(contas(), 1);
        EXPECT_EQ(dinheiro("select ctr_credito from receber"), Currency(pago));
        EXPECT_EQ(estoque(), 150);
    }
}

// A reopened order stays on the screen through a quick look at an item's
// product: F5 on the item, "Desistir" in the quick registration, and the
// screen becoming active again keep the document in entry.
TEST_F(SalvarERecuperar, PedidoReabertoFicaNaTelaDepoisDoCadastroRapido) {
    registerScreen<Tfrmprodrap>();
    tela->show();
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    {
        StandInScreen navegador(u"Tfrmedorca"_s);
        navegador.onShow([](Form&) {
            NumeroOrcamento = 100;
            EmpresaOrcamento = 1;
        });
        QTest::mouseClick(tela->btnprocurar, Qt::LeftButton);
    }
    ASSERT_EQ(doc("orc_pedido").toInt(), 0);
    ASSERT_EQ(dmvend->tblorca->fieldByName(u"ORC_NUMERO"_s).asInteger(), 100);
    for (int vez = 0; vez < 2; ++vez) {
        tela->dbgitens->setFocus();
        ScriptedModals cadastro{modalStep<Tfrmprodrap>([](Tfrmprodrap& rapido) {
            EXPECT_EQ(rapido.windowTitle(), u"Cadastro Rápido de Produto"_s);
            QTest::mouseClick(rapido.btndesistir, Qt::LeftButton);
        })};
        QTest::keyClick(tela->dbgitens, Qt::Key_F5);
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        QCoreApplication::processEvents();
        EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_NUMERO"_s).asInteger(), 100) << vez;
        EXPECT_EQ(dmvend->tblitensorca->recordCount(), 3) << vez;
        EXPECT_TRUE(tela->btnpedido->isEnabled()) << vez;
        EXPECT_NE(tela->focusWidget(), tela->dblempresa) << vez;
        EXPECT_EQ(valor("select count(*) from orcamento where orc_numero = 100").toInt(), 1);
    }
}

TEST_F(SalvarERecuperar, NotaEletronicaEmitidaSoOfereceReconstruir) {
    db->execute("update orcamento set onf_nota = 45 where orc_numero = 100");
    ScriptedDialogs respostas{Answer::No};
    procura(100);
    ASSERT_EQ(respostas.texts().size(), 1);
    EXPECT_TRUE(respostas.texts().first().startsWith(u"Este documento é uma Nota Fiscal Eletrônica"_s));
    EXPECT_EQ(doc("orc_pedido").toInt(), 77);
    EXPECT_EQ(estoque(), 150);
    EXPECT_EQ(contas(), 1);
}

TEST_F(SalvarERecuperar, NavegadorSemEscolhaLimpaATela) {
    procura(0);
    EXPECT_FALSE(tela->btnpedido->isEnabled());
    EXPECT_TRUE(dmvend->tblorca->isEmpty());
}

TEST_F(SalvarERecuperar, ProcurarSoApagaOCabecalhoNovoSemDestinatario) {
    tela->dblempresaEnter();
    tela->dblempresa->setCurrentIndex(0);
    tela->dblempresaExit(nullptr);
    const int novo = NumeroOrcamento;
    ASSERT_GT(novo, 0);
    ASSERT_NE(novo, 100);
    db->execute("update orcamento set cli_codigo = 0 where orc_numero = 100");
    procura(100);
    EXPECT_EQ(valor("select count(*) from orcamento where orc_numero = :n", {{u"n"_s, novo}}).toInt(), 0);
    // The recalled document has no recipient either, and stays.
    procura(0);
    EXPECT_EQ(valor("select count(*) from orcamento where orc_numero = 100").toInt(), 1);
}

TEST_F(SalvarERecuperar, SemBaixarEstoqueORecuperarNaoDevolve) {
    procura(100);
    ASSERT_EQ(estoque(), 153);
    db->execute("update produtos set qtdatual = 50");
    {
        // "No" to the stock question; SONOTA empty: an order, no invoice question.
        ScriptedDialogs respostas{Answer::No};
        tela->btnpedidoClick();
        EXPECT_EQ(respostas.texts().size(), 1);
    }
    EXPECT_GT(doc("orc_pedido").toInt(), 0);
    EXPECT_EQ(doc("onf_nota").toInt(), 0);
    EXPECT_EQ(doc("orc_estoque").toString(), u"N"_s);
    EXPECT_EQ(valor("select count(*) from orcapg where orc_numero = 100").toInt(), 1);
    EXPECT_EQ(contas(), 1);
    EXPECT_EQ(estoque(), 150);
    EXPECT_FALSE(tela->btnpedido->isEnabled());  // the screen was reset
    // Paid in cash by its save, recalled again it is held as it was.
    const int pedido = doc("orc_pedido").toInt();
    procura(100);
    EXPECT_EQ(estoque(), 150);
    EXPECT_EQ(doc("orc_pedido").toInt(), pedido);
    EXPECT_EQ(contas(), 1);
}

// The note's buyer is the document's own party: its customer for a sale,
// even with the CFOP register and the hand-off global left elsewhere by
// another screen; the supplier of that code for an entry CFOP.
TEST_F(SalvarERecuperar, ODestinatarioEODoProprioDocumento) {
    db->execute(
        "insert into fornecedor (for_codigo, for_nome, for_endereco, for_endnumero, for_bairro, cid_codigo, "
        "for_estado, for_cgc, for_inscrest) values (10, 'DISTRIBUIDORA DEZ', 'RUA QUATRO', '4', 'CENTRO', 1, 'SP', "
        "'55.666.777/0001-81', '587123456')");
    db->execute("insert into cfo (cfo_codigo, cfo_descricao, cfo_tipo) values ('1202', 'DEVOLUCAO DE VENDA', 'E')");
    const struct {
        const char *cfop, *outro, *documento, *ie, *nome;
    } casos[] = {{"5102", "1202", "123.456.789-09", "ISENTO", "ANA PAULA"},
                 {"1202", "5102", "55.666.777/0001-81", "587123456", "DISTRIBUIDORA DEZ"}};
    for (const auto& c : casos) {
        db->execute(
            "update orcamento set cfo_codigo = :cfo, onf_clicnpj = '44.555.666/0001-81', "
            "onf_cliinscr = '110042490114' where orc_numero = 100",
            {{u"cfo"_s, QString::fromLatin1(c.cfop)}});
        procura(100);
        dmvend->tblcfo->locate(u"CFO_CODIGO"_s, QString::fromLatin1(c.outro));
        CodigoSelecionado = 30;
        ScriptedDialogs respostas{Answer::Yes};
        tela->btnpedidoClick();
        EXPECT_EQ(doc("onf_clicnpj").toString(), QString::fromLatin1(c.documento)) << c.cfop;
        EXPECT_EQ(doc("onf_cliinscr").toString(), QString::fromLatin1(c.ie)) << c.cfop;
        EXPECT_EQ(doc("orc_nome").toString(), QString::fromLatin1(c.nome)) << c.cfop;
    }
}

TEST_F(SalvarERecuperar, CarneEPerguntadoDepoisDeGravarOPedido) {
    db->execute("update empresa set emp_carne = 'S' where emp_empresa = 1");
    dmvend->tblempresa->refresh();
    procura(100);
    ScriptedDialogs respostas{Answer::Yes, Answer::Yes, Answer::Cancel};
    tela->btnpedidoClick();
    ASSERT_EQ(respostas.shown().size(), 3u);
    EXPECT_EQ(respostas.texts().at(1), u"Deseja emitir o Carnê de pagamentos?"_s);
    EXPECT_EQ(respostas.shown().back().kind, DialogKind::Printer);
    EXPECT_GT(doc("orc_pedido").toInt(), 0);
}

// The forms print the nosso número of the boleto issued on the account, as
// the bank prints it: the next of its sequence, taken once the printer is
// chosen.
TEST_F(SalvarERecuperar, BoletosPreImpressosNumeramNaContaDoBanco) {
    boletosNaConta("I", "237", "09", "");
    procura(100);
    {
        ScriptedDialogs respostas{Answer::Yes, Answer::Cancel};
        tela->btnpedidoClick();
        ASSERT_EQ(respostas.shown().size(), 2u);
        EXPECT_EQ(respostas.shown().back().kind, DialogKind::Printer);
    }
    EXPECT_EQ(valor("select count(*) from boleto").toInt(), 0);
    EXPECT_TRUE(valor("select ctr_nossonum from receber where orc_numero = 100").isNull());

    const QString impresso = QDir(database.folder()).filePath(u"lpt1.prn"_s);
    writeSettings(u"[PORTAS]\nLPT1=file:"_s + impresso + u"\n"_s);
    procura(100);
    ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
    tela->btnpedidoClick();
    EXPECT_EQ(valor("select ctr_nossonum from receber where orc_numero = 100").toString().trimmed(), u"101"_s);
    EXPECT_EQ(valor("select bol_boleto from boleto where bol_envio is not null").toInt(), 101);
    QFile formulario(impresso);
    ASSERT_TRUE(formulario.open(QIODevice::ReadOnly));
    EXPECT_TRUE(formulario.readAll().contains(" ** 09/00000000101-"));  // as Bradesco prints it
}

// Without the account's configuration there is no nosso número to print.
TEST_F(SalvarERecuperar, BoletosPreImpressosSemContaSaoRecusados) {
    boletosNaConta("I", "237", "09", "");
    db->execute("delete from confboleto");
    procura(100);
    ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
    tela->btnpedidoClick();
    ASSERT_EQ(respostas.shown().size(), 2u);
    EXPECT_TRUE(respostas.texts().at(1).startsWith(u"Os boletos não foram emitidos"_s)) << respostas.texts().at(1).toStdString();
    EXPECT_EQ(valor("select count(*) from boleto").toInt(), 0);
}

// The bank refuses a title without the payer's CEP: the boletos are refused
// naming the customer, and no receivable is numbered.
TEST_F(SalvarERecuperar, BoletosDeClienteSemCepSaoRecusadosSemNumerar) {
    boletosNaConta("I", "237", "09", "");
    db->execute("update cliente set cli_cobcep = null where cli_codigo = 10");
    procura(100);
    ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
    tela->btnpedidoClick();
    ASSERT_EQ(respostas.shown().size(), 2u);
    EXPECT_EQ(respostas.texts().at(1), missingCepMessage({u"ANA PAULA"_s}));
    EXPECT_EQ(valor("select count(*) from receber where orc_numero = 100 and ctr_nossonum is not null").toInt(), 0);
    EXPECT_EQ(valor("select count(*) from boleto").toInt(), 0);
}

// A note's laser boletos on each bank the program offers, read back from the
// PDF against the title the bank holds: numbered on the account's sequence,
// printed and coded by the bank's one rule. Recalled, the note's receivable
// goes and its boleto with it; saved again, the new receivable gets the
// account's next number.
class BoletosDaNota : public SalvarERecuperar,
                      public testing::WithParamInterface<printedboleto::BoletoAccount> {};

TEST_P(BoletosDaNota, ImprimemOQueOBancoGuarda) {
    using namespace printedboleto;
    const BoletoAccount& conta = GetParam();
    registerBoletoBanks();
    boletosNaConta("L", conta.bank, conta.carteira, conta.convenio);
    procura(100);
    QList<PrintedBoleto> impressos;
    {
        ScriptedDialogs respostas{Answer::Yes};
        impressos = readBackEach(previewOf([&] { tela->btnpedidoClick(); }));
    }
    ASSERT_EQ(impressos.size(), 1);
    const QList<StoredBoleto> emitidos = storedBoletos(*db, u"where b.ctr_lcto <> 0 order by b.id_boleto"_s);
    ASSERT_EQ(emitidos.size(), 1);
    EXPECT_EQ(emitidos[0].BOL_BOLETO, 101);
    EXPECT_TRUE(emitidos[0].BOL_ENVIO.isValid());
    EXPECT_EQ(emitidos[0].BOL_NDOC, u"M-1"_s);  // the document's manual order number
    EXPECT_EQ(valor("select ctr_nossonum from receber where orc_numero = 100").toString(),
              nossoNumeroDoBoleto(QString::fromLatin1(conta.bank), 101));
    checkAgainstTheBank(impressos, *db, confBoletosOf(*db, 1).front(), emitidos);

    procura(100);
    QList<PrintedBoleto> outraVez;
    {
        ScriptedDialogs respostas{Answer::Yes};
        outraVez = readBackEach(previewOf([&] { tela->btnpedidoClick(); }));
    }
    ASSERT_EQ(outraVez.size(), 1);
    EXPECT_EQ(valor("select list(bol_boleto || bol_status, ',') from (select bol_boleto, bol_status from boleto "
                    "order by id_boleto)")
                  .toString(),
              u"101C,102E"_s);
    checkAgainstTheBank(outraVez, *db, confBoletosOf(*db, 1).front(),
                        storedBoletos(*db, u"where b.bol_status = 'E'"_s));
}

INSTANTIATE_TEST_SUITE_P(Bancos, BoletosDaNota, testing::ValuesIn(printedboleto::EveryBank),
                         printedboleto::bankName);

// Saved right after the items, the dates (where the financed value is
// taken) not passed: the one instalment is of the note's total, and so is
// the receivable.
TEST_F(SalvarERecuperar, SemPassarPelasDatasAParcelaEODoTotalDaNota) {
    db->execute("delete from receber");
    db->execute("delete from pagamento");
    db->execute("update orcamento set orc_vfinan = null, orc_vproprio = null, orc_formapg = 1 where orc_numero = 100");
    procura(100);
    tela->Edit1->setText(u"1"_s);  // one instalment, as the recipient's code proposes
    ScriptedDialogs respostas{Answer::Yes};
    tela->btnpedidoClick();
    EXPECT_EQ(dinheiro("select sum(pag_valor) from pagamento where orc_numero = 100"), Currency(30));
    EXPECT_EQ(dinheiro("select sum(ctr_debito) from receber where orc_numero = 100"), Currency(30));
}

TEST_F(SalvarERecuperar, FalhaNaConferenciaGravaOCabecalhoEMostraOPainel) {
    procura(100);
    db->execute("update itensorca set ite_ncm = '0406901' where ite_item = 2");
    // The address checked is the register's, copied as the save starts.
    db->execute("update cliente set cli_bairro = '' where cli_codigo = 10");
    dmvend->tblorca->refresh();
    dmvend->tblorca->edit();
    dmvend->tblorca->fieldByName(u"ORC_MANUPED"_s).setValue(u"M-9"_s);
    {
        ScriptedDialogs respostas{Answer::Yes};
        tela->btnpedidoClick();
    }
    EXPECT_TRUE(tela->Panel7->isVisibleTo(tela.get()));
    EXPECT_EQ(tela->Memo5->toPlainText(),
              u"Item: 00002 Falta NCM ou não está com 8 dígitos\nFalta o Bairro do destinatário"_s)
        << tela->Memo5->toPlainText().toStdString();
    EXPECT_EQ(doc("orc_manuped").toString(), u"M-9"_s);
    EXPECT_EQ(doc("orc_pedido").toInt(), 0);
    EXPECT_EQ(valor("select count(*) from orcapg").toInt(), 0);
    EXPECT_EQ(estoque(), 153);
}

}  // namespace
