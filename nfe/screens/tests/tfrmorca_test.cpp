#include "nfe/screens/tfrmorca.h"
#include "app/testing/books/bookschecked.h"

#include "masterdata/frmcfo.h"
#include "masterdata/frmcpro.h"

#include "app/globals.h"
#include "app/invoicenfe.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/screens/registration.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbradiogroup.h"

#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class TelaDeEmissao : public BooksChecked<EmissaoFixture> {
protected:
    TelaDeEmissao() {
        // The fixture's document is written by hand, moving no stock.
        exemptFromBooks(Invariant::Stock);
        // Most tests leave the screen with its note in entry, its header before its lines.
        exemptFromBooks(Invariant::OrphanRows);
    }
    void SetUp() override {
        EmissaoFixture::SetUp();
        module->zsqlite->execute(u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente) values (1, 'R', 'H')"_s);
        tela = openScreen<Tfrmorca>();
        ASSERT_TRUE(tela);
    }
    // The field's own steps, entering "Empresa" and leaving it towards the
    // CFOP with the company the field proposes: a new header.
    int novoCabecalho() {
        tela->dblempresaEnter();
        tela->dblempresaExit(tela->DBEdit19);
        return NumeroOrcamento;
    }
    // As the operator: into "Empresa", a click on the company in its list,
    // Return towards the CFOP.
    int cabecalhoDaEmpresaClicada(int linha) {
        escolheEmpresa(linha);
        QTest::keyClick(tela->dblempresa, Qt::Key_Return);
        return NumeroOrcamento;
    }
    void escolheEmpresa(int linha) {
        if (!tela->isActiveWindow()) {
            tela->show();
            tela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        }
        if (tela->focusWidget() != tela->dblempresa) tela->dblempresa->setFocus();
        tela->dblempresa->showPopup();  // the box's arrow
        QAbstractItemView* lista = tela->dblempresa->view();
        const QRect item = lista->visualRect(lista->model()->index(linha, 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, item.center());
    }
    Dataset& orca() { return *dmvend->tblorca; }
    // A product code in "Código", the field left towards the quantity.
    void digitaCodigo(const QString& codigo) {
        tela->editbar->setText(codigo);
        tela->ProcessaCodigo = u"S"_s;
        tela->editbarExit(tela->dbeqtd);
    }
    // The items of the note on the screen stored in the database.
    int itensGravados() {
        return valor("select count(*) from itensorca where orc_numero = :n", {{u"n"_s, NumeroOrcamento}}).toInt();
    }
    // A recipient typed and the code field left towards the name.
    void destinatario(int codigo) {
        tela->Tag = 0;
        orca().fieldByName(u"CFO_CODIGO"_s).setValue(u"5102"_s);
        dmvend->tblcfo->locate(u"CFO_CODIGO"_s, u"5102"_s);
        orca().fieldByName(u"CLI_CODIGO"_s).setValue(codigo);
        tela->dbecliente->setText(QString::number(codigo));
        tela->dbeclienteExit();
    }
    int cabecalhos() { return valor("select count(*) from orcamento where orc_numero <> 100").toInt(); }
    FormHandle<Tfrmorca> tela;
};

TEST_F(TelaDeEmissao, OMenuNotasFiscaisAbreATela) {
    registerNFeScreens();
    const MenuEntry* entrada = menuEntry(u"&Notas Fiscais"_s);
    ASSERT_TRUE(entrada);
    EXPECT_EQ(entrada->screen(), u"Tfrmorca"_s);
    std::unique_ptr<Form> criada(createScreen(entrada->screen()));
    EXPECT_TRUE(dynamic_cast<Tfrmorca*>(criada.get()));
    EXPECT_EQ(tela->windowTitle(), u"Emissão de Notas Fiscais"_s);
    // It fits a 1280 × 800 screen.
    EXPECT_LE(tela->minimumSizeHint().width(), 1280);
    EXPECT_LE(tela->minimumSizeHint().height(), 800);
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        novoCabecalho();
        destinatario(10);
        digitaCodigo(u"123"_s);
        tela->resize(1280, 800);
        saveScreenshot(*tela, u"Tfrmorca"_s);
    }
}

TEST_F(TelaDeEmissao, EmprestaOsComponentesDaNFeEnquantoAberta) {
    ASSERT_TRUE(ConfiguraNFeDaNota);
    ConfiguraNFeDaNota({u"ab 12"_s, u"SP"_s, true, false, u"logo.png"_s});
    TZEDuNFe& nfe = tela->emissao().ZEDuNFe1();
    EXPECT_EQ(nfe.Configuracoes().Certificados().NumeroSerie(), u"AB12"_s);
    EXPECT_EQ(nfe.Configuracoes().WebServices().Ambiente, TdfTipoAmbiente::taProducao);
    EXPECT_EQ(tela->emissao().danfe().Logo, u"logo.png"_s);
    tela.reset();
    EXPECT_FALSE(ConfiguraNFeDaNota);
}

TEST_F(TelaDeEmissao, SairDaEmpresaCriaOCabecalhoESobeOContador) {
    const int numero = cabecalhoDaEmpresaClicada(0);
    EXPECT_GT(numero, 0);
    EXPECT_EQ(valor("select emp_orcamento from empresa where emp_empresa = 1").toInt(), numero);
    EXPECT_EQ(valor("select onf_fretepor from orcamento where orc_numero = :n", {{u"n"_s, numero}}).toString(), u"2"_s);
    EXPECT_EQ(orca().fieldByName(u"ORC_NUMERO"_s).asInteger(), numero);
    EXPECT_EQ(tela->Tag, int(TagClienteCompleto));
    EXPECT_TRUE(tela->btnpedido->isEnabled());
    EXPECT_EQ(tela->CabecalhoNovo, 1);
}

TEST_F(TelaDeEmissao, EmpresaSemConfiguracaoNaoCriaCabecalho) {
    module->zsqlite->execute(u"delete from confnfe"_s);
    ScriptedDialogs respostas{Answer::Ok};
    novoCabecalho();
    EXPECT_EQ(respostas.texts(), QStringList{u"Falta configuração da nota fiscal eletrônica!"_s});
    EXPECT_EQ(cabecalhos(), 0);
}

TEST_F(TelaDeEmissao, DuasVezesSemDestinatarioApagaOPrimeiroENumeraDeNovo) {
    const int primeiro = novoCabecalho();
    const int segundo = novoCabecalho();
    EXPECT_GT(segundo, primeiro);
    EXPECT_EQ(valor("select count(*) from orcamento where orc_numero = :n", {{u"n"_s, primeiro}}).toInt(), 0);
    EXPECT_EQ(cabecalhos(), 1);
}

// The company clicked stays chosen: entering the field, a click in its list
// and Return make the header of the company shown.
TEST_F(TelaDeEmissao, AEmpresaClicadaFicaEscolhida) {
    db->execute("insert into empresa (emp_empresa, emp_descricao, emp_serienf) values (2, 'FILIAL', '1')");
    module->zsqlite->execute(u"insert into confnfe (emp_codigo, cfg_danfe, cfg_ambiente) values (2, 'R', 'H')"_s);
    dmvend->tblempresa->refresh();
    cabecalhoDaEmpresaClicada(0);
    escolheEmpresa(1);
    EXPECT_EQ(tela->dblempresa->currentText(), u"FILIAL"_s);
    QTest::keyClick(tela->dblempresa, Qt::Key_Return);
    EXPECT_EQ(tela->focusWidget(), tela->DBEdit19);
    EXPECT_EQ(orca().fieldByName(u"EMP_CODIGO"_s).asInteger(), 2);
    EXPECT_EQ(EmpresaOrcamento, 2);
    EXPECT_EQ(tela->dblempresa->currentText(), u"FILIAL"_s);
}

TEST_F(TelaDeEmissao, RumoAProcurarOuSairNadaSeCria) {
    tela->dblempresaEnter();
    tela->dblempresa->setCurrentIndex(0);
    tela->dblempresaExit(tela->btnprocurar);
    tela->dblempresaExit(tela->btnsair);
    EXPECT_EQ(cabecalhos(), 0);
}

// The screen closed with the focus in "Empresa" (where it returns after a
// note) left an empty header behind, made as the focus left the field.
TEST_F(TelaDeEmissao, FechadaComOFocoNaEmpresaNadaSeCria) {
    escolheEmpresa(0);
    ASSERT_EQ(tela->focusWidget(), tela->dblempresa);
    tela->close();
    EXPECT_EQ(cabecalhos(), 0);
}

TEST_F(TelaDeEmissao, AtivacaoTomaOResultadoDeCadaSeletor) {
    novoCabecalho();
    StandInScreen clientes(u"Tfrmccli"_s), fornecedores(u"Tfrmcfor"_s), cfops(u"TFRMCFO"_s),
        transportadores(u"TFRMCTRA"_s), produtos(u"Tfrmcpro"_s);
    int tagAoAbrir = -1;
    auto anota = [&](int codigo, const QString& texto) {
        return [&, codigo, texto](Form&) {
            tagAoAbrir = tela->Tag;
            CodigoSelecionado = codigo;
            TextoSelecionado = texto;
        };
    };
    clientes.onShow(anota(20, {}));
    orca().fieldByName(u"CFO_CODIGO"_s).setValue(u"5102"_s);
    tela->BitBtn2Click();
    EXPECT_EQ(clientes.timesOpened(), 1);
    EXPECT_EQ(tagAoAbrir, int(TagCliente));
    EXPECT_EQ(orca().fieldByName(u"CLI_CODIGO"_s).asInteger(), 20);
    EXPECT_EQ(tela->Tag, 0);

    // The CFOP search is modal over this modal screen and hands its code back on return.
    bool modal = false;
    cfops.onShow([&](Form& busca) {
        anota(0, u"5929"_s)(busca);
        modal = busca.isModal();
    });
    tela->BitBtn5Click();
    EXPECT_EQ(tagAoAbrir, int(TagCFOP));
    EXPECT_TRUE(modal);
    EXPECT_EQ(orca().fieldByName(u"CFO_CODIGO"_s).asString(), u"5929"_s);
    cfops.onShow(anota(0, {}));  // closed without a choice
    tela->BitBtn5Click();
    EXPECT_EQ(orca().fieldByName(u"CFO_CODIGO"_s).asString(), u"5929"_s);

    transportadores.onShow(anota(7, {}));
    tela->BitBtn6Click();
    EXPECT_EQ(tagAoAbrir, int(TagTransportador));
    tela->FormActivate();
    EXPECT_EQ(orca().fieldByName(u"ONF_TRANSP"_s).asString(), u"7"_s);

    produtos.onShow(anota(0, u"501"_s));
    tela->BitBtn1Click();
    EXPECT_EQ(tagAoAbrir, int(TagProduto));
    EXPECT_EQ(ModoConsulta, 0);
    EXPECT_EQ(tela->editbar->text(), u"501"_s);

    // An entry CFOP of the document: the supplier picker, wherever the CFOP register stands.
    db->execute("insert into cfo (cfo_codigo, cfo_tipo) values ('1202', 'D')");
    dmvend->tblcfo->refresh();
    cfops.onShow(anota(0, u"1202"_s));
    tela->BitBtn5Click();
    dmvend->tblcfo->locate(u"CFO_CODIGO"_s, u"5102"_s);
    fornecedores.onShow(anota(30, {}));
    tela->BitBtn2Click();
    EXPECT_EQ(fornecedores.timesOpened(), 1);
    EXPECT_EQ(tagAoAbrir, int(TagCliente));

    // Tag 0: a document in entry stays; a screen without one starts over.
    tela->Tag = 0;
    tela->FormActivate();
    EXPECT_TRUE(tela->btnpedido->isEnabled());
    tela->BitBtn3Click();
    tela->FormActivate();
    EXPECT_FALSE(tela->GroupBox3->isEnabled());
    EXPECT_FALSE(tela->btnpedido->isEnabled());
}

// The company's CFOP the field takes as it gets the focus is selected: typed
// over, reached by Return or by a click, it is replaced.
TEST_F(TelaDeEmissao, OCfopPropostoAoEntrarESubstituidoPeloDigitado) {
    escolheEmpresa(0);
    QTest::keyClick(tela->dblempresa, Qt::Key_Return);
    for (const char* chegada : {"return", "click"}) {
        ASSERT_EQ(tela->focusWidget(), tela->DBEdit19) << chegada;
        EXPECT_EQ(tela->DBEdit19->text(), u"5102"_s) << chegada;
        QTest::keyClicks(tela->DBEdit19, u"5929"_s);
        QTest::keyClick(tela->DBEdit19, Qt::Key_Tab);
        EXPECT_EQ(orca().fieldByName(u"CFO_CODIGO"_s).asString(), u"5929"_s) << chegada;
        // Erased and left, then a click back into it.
        tela->DBEdit19->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tela->DBEdit19, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(tela->DBEdit19, Qt::Key_Delete);
        QTest::keyClick(tela->DBEdit19, Qt::Key_Tab);
        ASSERT_NE(tela->focusWidget(), tela->DBEdit19);
        QTest::mouseClick(tela->DBEdit19, Qt::LeftButton, {}, QPoint(12, tela->DBEdit19->height() / 2));
        QCoreApplication::processEvents();
    }
    // A code shown, clicked into between its digits and typed over.
    QTest::keyClick(tela->DBEdit19, Qt::Key_Tab);
    ASSERT_NE(tela->focusWidget(), tela->DBEdit19);
    QTest::mouseClick(tela->DBEdit19, Qt::LeftButton, {}, QPoint(12, tela->DBEdit19->height() / 2));
    QCoreApplication::processEvents();
    QTest::keyClicks(tela->DBEdit19, u"5929"_s);
    QTest::keyClick(tela->DBEdit19, Qt::Key_Tab);
    EXPECT_EQ(orca().fieldByName(u"CFO_CODIGO"_s).asString(), u"5929"_s);
}

// The real CFOP lookup, opened by "..." and by F5 on a fresh header: the row
// chosen by a double click or by "Aceitar" becomes the CFOP, the focus goes
// on to the recipient, and nothing else is filled or opened.
TEST_F(TelaDeEmissao, OCfopEscolhidoNaBuscaVaiParaOCampo) {
    registerScreen<TFRMCFO>();
    registerScreen<Tfrmcpro>();
    CodigoSelecionado = 10;  // a customer chosen before, on another screen
    for (const bool duploClique : {true, false}) {
        SCOPED_TRACE(duploClique ? "duplo clique" : "Aceitar");
        escolheEmpresa(0);
        QTest::keyClick(tela->dblempresa, Qt::Key_Return);
        ASSERT_EQ(tela->focusWidget(), tela->DBEdit19);
        ScriptedModals busca{modalStep<TFRMCFO>([&](TFRMCFO& lookup) {
            QTest::keyClicks(lookup.Edit1, u"NOTA DE"_s);
            ASSERT_EQ(lookup.tblcfo->fieldByName(u"CFO_CODIGO"_s).asString(), u"5929"_s);
            if (duploClique) {
                const QModelIndex linha = lookup.DBGrid1->currentIndex();
                lookup.DBGrid1->scrollTo(linha);
                const QPoint ponto = lookup.DBGrid1->visualRect(linha).center();
                QTest::mouseClick(lookup.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
                QTest::mouseDClick(lookup.DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
            } else {
                QTest::mouseClick(lookup.btnaceitar, Qt::LeftButton);
            }
        })};
        if (duploClique) QTest::mouseClick(tela->BitBtn5, Qt::LeftButton);
        else QTest::keyClick(tela->DBEdit19, Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(orca().fieldByName(u"CFO_CODIGO"_s).asString(), u"5929"_s);
        EXPECT_EQ(tela->DBEdit19->text(), u"5929"_s);
        EXPECT_EQ(tela->Label6->text(), u"NOTA DE CUPOM"_s);
        EXPECT_TRUE(tela->DBRadioGroup3->isAncestorOf(tela->focusWidget()));  // "Tipo de Nota", as Tab goes
        EXPECT_TRUE(orca().fieldByName(u"CLI_CODIGO"_s).isNull() ||
                    orca().fieldByName(u"CLI_CODIGO"_s).asInteger() == 0);
        EXPECT_EQ(tela->Tag, 0);
    }
}

// Enter moves on from a choice as from an edit: from "Tipo de Nota" to the
// recipient, from "Na base" to the note's ICMS base.
TEST_F(TelaDeEmissao, EnterSaiDasEscolhasComoDosCampos) {
    escolheEmpresa(0);
    QTest::keyClick(tela->dblempresa, Qt::Key_Return);
    ASSERT_EQ(tela->focusWidget(), tela->DBEdit19);
    QTest::keyClick(tela->DBEdit19, Qt::Key_Return);
    ASSERT_TRUE(tela->DBRadioGroup3->isAncestorOf(tela->focusWidget()));
    QTest::keyClick(tela->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tela->focusWidget(), tela->dbecliente);

    tela->nabase->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tela->nabase, Qt::Key_Return);
    EXPECT_EQ(tela->focusWidget(), tela->DBEdit17);
    EXPECT_FALSE(tela->nabase->isChecked());
}

// The recipient typed before the CFOP: the company's CFOP, the one the CFOP
// field proposes, tells a customer from a supplier.
TEST_F(TelaDeEmissao, ClienteDigitadoAntesDoCfopNaoEFornecedor) {
    escolheEmpresa(0);
    QTest::mouseClick(tela->dbecliente, Qt::LeftButton);
    ASSERT_EQ(tela->focusWidget(), tela->dbecliente);
    ASSERT_TRUE(orca().fieldByName(u"CFO_CODIGO"_s).asString().isEmpty());
    ScriptedDialogs nenhuma;
    QTest::keyClicks(tela->dbecliente, u"10"_s);
    QTest::keyClick(tela->dbecliente, Qt::Key_Tab);
    EXPECT_EQ(orca().fieldByName(u"ORC_NOME"_s).asString(), u"ANA PAULA"_s);
    EXPECT_EQ(orca().fieldByName(u"CFO_CODIGO"_s).asString(), u"5102"_s);
    EXPECT_EQ(tela->Label6->text(), u"VENDA DE MERCADORIA"_s);
}

TEST_F(TelaDeEmissao, DestinatarioDeOutroEstadoTrocaOCfop) {
    novoCabecalho();
    destinatario(20);
    EXPECT_EQ(orca().fieldByName(u"CFO_CODIGO"_s).asString(), u"6102"_s);
    EXPECT_EQ(tela->Label6->text(), u"VENDA FORA DO ESTADO"_s);
    EXPECT_EQ(tela->Interestadual, u"S"_s);
    EXPECT_EQ(orca().fieldByName(u"ORC_NOME"_s).asString(), u"COMERCIO RIO LTDA"_s);
}

TEST_F(TelaDeEmissao, LimiteDeCreditoNoDestinatario) {
    // The balance row is written by hand, for receivables the test does not write.
    exemptFromBooks(Invariant::CustomerBalance);

    db->execute("update cliente set cli_limite = 1000 where cli_codigo = 10");
    db->execute("insert into saldocli (cli_codigo, saldo) values (10, 1000)");
    novoCabecalho();
    {
        ScriptedDialogs respostas{Answer::Ok};
        destinatario(10);
        EXPECT_EQ(respostas.texts(), QStringList{u"Saldo insuficiente, procurar a administração!"_s});
    }
    db->execute("update saldocli set saldo = 999.99 where cli_codigo = 10");
    ScriptedDialogs nenhuma;
    destinatario(10);
}

TEST_F(TelaDeEmissao, CidadeSemIbgeBloqueiaOsItens) {
    db->execute("update cliente set cid_codigo = 3 where cli_codigo = 10");
    novoCabecalho();
    ScriptedDialogs respostas{Answer::Ok, Answer::Ok};
    destinatario(10);
    tela->editbarEnter();
    EXPECT_EQ(respostas.texts(),
              (QStringList{u"Falta código do IBGE na cidade!"_s, u"Falta código do IBGE na cidade!"_s}));
}

// The first item of a new note is only being inserted: the item steps still
// complete and store it.
TEST_F(TelaDeEmissao, OPrimeiroItemDeUmaNotaNovaEGravado) {
    novoCabecalho();
    destinatario(10);
    Dataset& itens = *dmvend->tblitensorca;
    digitaCodigo(u"123"_s);
    ASSERT_EQ(itens.state(), Dataset::State::Insert);
    itens.fieldByName(u"ITE_QUANTIDADE"_s).setValue(2);
    tela->dbeunitEnter();
    tela->dbeunitExit();
    EXPECT_EQ(itens.fieldByName(u"ITE_TOTAL"_s).asCurrency(), Currency(60));
    tela->DBEdit4Exit();
    EXPECT_EQ(itensGravados(), 1);
    EXPECT_EQ(dinheiro("select ite_total from itensorca where orc_numero = :n", {{u"n"_s, NumeroOrcamento}}),
              Currency(60));
    EXPECT_EQ(tela->CurrencyEdit3->value(), Currency(60));
    EXPECT_EQ(tela->ItemAtual, 2);
}

// The authority takes no item whose total is not its quantity × unit price:
// a total typed over it is refused and the item keeps quantity × unit.
TEST_F(TelaDeEmissao, UmTotalDigitadoForaDeQuantidadeVezesUnitarioERecusado) {
    novoCabecalho();
    destinatario(10);
    Dataset& itens = *dmvend->tblitensorca;
    digitaCodigo(u"123"_s);
    itens.fieldByName(u"ITE_QUANTIDADE"_s).setValue(2);
    tela->show();
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    // "Unitário" left with Tab: the total follows, and the focus is in "Total".
    tela->dbeunit->setFocus();
    QTest::keyClick(tela->dbeunit, Qt::Key_Tab);
    ASSERT_EQ(tela->focusWidget(), tela->dbetot);
    EXPECT_EQ(itens.fieldByName(u"ITE_TOTAL"_s).asCurrency(), Currency(60));
    tela->dbetot->selectAll();
    QTest::keyClicks(tela->dbetot, u"5,00"_s);
    {
        ScriptedDialogs respostas{Answer::Ok};
        QTest::keyClick(tela->dbetot, Qt::Key_Tab);
        EXPECT_EQ(respostas.texts(),
                  QStringList{u"O total do item é a quantidade × o unitário: 60,00. Um desconto vai em \"Desconto\"."_s});
    }
    EXPECT_EQ(tela->focusWidget(), tela->dbetot);
    EXPECT_EQ(itens.fieldByName(u"ITE_TOTAL"_s).asCurrency(), Currency(60));
    {
        ScriptedDialogs nenhuma;
        QTest::keyClick(tela->dbetot, Qt::Key_Tab);  // as it is now: on
    }
    tela->DBEdit4Exit();
    EXPECT_EQ(dinheiro("select ite_total from itensorca where orc_numero = :n", {{u"n"_s, NumeroOrcamento}}),
              Currency(60));
}

TEST_F(TelaDeEmissao, ItemDigitadoGravadoEReaberto) {
    db->execute("update produtos set strib = '000'");
    novoCabecalho();
    destinatario(10);
    Dataset& itens = *dmvend->tblitensorca;
    digitaCodigo(u"123"_s);
    digitaCodigo(u"123"_s);  // the same item number: the same item again
    itens.fieldByName(u"ITE_QUANTIDADE"_s).setValue(2);
    tela->dbeunitEnter();
    tela->dbeunitExit();
    EXPECT_EQ(itens.fieldByName(u"ITE_TOTAL"_s).asCurrency(), Currency(60));
    EXPECT_EQ(itens.fieldByName(u"ITE_BASEICMS"_s).asCurrency(), Currency(60));
    EXPECT_EQ(itens.fieldByName(u"ITE_ICMS"_s).asCurrency(), *Currency::parsePlain(u"10.8"));
    tela->DBEdit4Exit();
    EXPECT_EQ(itensGravados(), 1);
    EXPECT_EQ(tela->ItemAtual, 2);
    EXPECT_EQ(dinheiro("select ite_totcusmed from itensorca where orc_numero = :n", {{u"n"_s, NumeroOrcamento}}),
              Currency(42));

    digitaCodigo(u"501"_s);  // REDUCAO 100, average cost over a million
    itens.fieldByName(u"ITE_QUANTIDADE"_s).setValue(1);
    tela->dbeunitEnter();
    tela->dbeunitExit();
    // A reduction of 100 is none: the whole total, at the price and at the CFOP alike.
    EXPECT_EQ(itens.fieldByName(u"ITE_BASEICMS"_s).asCurrency(), Currency(10));
    EXPECT_EQ(itens.fieldByName(u"ITE_TOTCUSMED"_s).asCurrency(), Currency(4));
    tela->DBEdit21Exit();
    EXPECT_EQ(itens.fieldByName(u"ITE_BASEICMS"_s).asCurrency(), Currency(10));
    tela->DBEdit4Exit();
    EXPECT_EQ(tela->ItemAtual, 3);

    tela->finalizaItens();
    EXPECT_EQ(orca().fieldByName(u"ONF_TOTAL"_s).asCurrency(), Currency(70));
    EXPECT_EQ(tela->CurrencyEdit3->text().isEmpty(), false);
}

// An item being typed, the list reached by Tab and Del there: that item is
// dropped, the one stored before it stays.
TEST_F(TelaDeEmissao, DelNoItemEmDigitacaoSoODescarta) {
    db->execute("update produtos set strib = '000'");
    novoCabecalho();
    destinatario(10);
    Dataset& itens = *dmvend->tblitensorca;
    digitaCodigo(u"123"_s);
    itens.fieldByName(u"ITE_QUANTIDADE"_s).setValue(2);
    tela->dbeunitEnter();
    tela->dbeunitExit();
    tela->DBEdit4Exit();
    ASSERT_EQ(itensGravados(), 1);
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    tela->editbar->setFocus();
    tela->editbar->setText(u"501"_s);
    QTest::keyClick(tela->editbar, Qt::Key_Tab);
    ASSERT_EQ(itens.state(), Dataset::State::Insert);
    // A click on the box after the list, then Shift+Tab back into it.
    QWidget* depois = tela->dbgitens->nextInFocusChain();
    while (depois != tela->dbgitens &&
           !(depois->isEnabled() && depois->isVisible() && depois->focusPolicy() & Qt::ClickFocus))
        depois = depois->nextInFocusChain();
    QTest::mouseClick(depois, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), tela->dbgitens);
    ASSERT_EQ(itens.state(), Dataset::State::Insert);
    QTest::keyClick(tela->dbgitens, Qt::Key_Delete);
    EXPECT_EQ(itens.state(), Dataset::State::Browse);
    EXPECT_EQ(itensGravados(), 1);
    EXPECT_EQ(itens.recordCount(), 1);
}

// "&Desistir" gives the document up: it is not kept, nothing on the screen
// adds to it or closes it afterwards, and the company chosen again starts
// another one; a header given up, by "&Desistir" or by closing the screen,
// is not kept either.
TEST_F(TelaDeEmissao, DesistirNaoDeixaDocumentoQuePossaSerFechado) {
    tela->show();
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    const int numero = cabecalhoDaEmpresaClicada(0);
    destinatario(10);
    tela->editbar->setFocus();
    digitaCodigo(u"123"_s);
    tela->DBEdit4Exit();
    const QString itens = u"select count(*) from itensorca where orc_numero = :n"_s;
    ASSERT_EQ(valor(itens, {{u"n"_s, numero}}).toInt(), 1);

    QTest::mouseClick(tela->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(tela->focusWidget(), tela->dblempresa);
    EXPECT_FALSE(tela->btnpedido->isEnabled());
    EXPECT_FALSE(tela->dbgitens->isEnabled());
    tela->btnpedidoClick();  // as a shortcut would
    tela->editbarEnter();
    EXPECT_FALSE(tela->btnpedido->isEnabled());
    EXPECT_EQ(valor("select count(*) from orcamento where orc_numero = :n", {{u"n"_s, numero}}).toInt(), 0);
    EXPECT_EQ(valor(itens, {{u"n"_s, numero}}).toInt(), 0);

    for (const bool fecha : {false, true}) {
        QTest::keyClick(tela->dblempresa, Qt::Key_Return);
        const int vazio = NumeroOrcamento;
        ASSERT_GT(vazio, numero);
        if (fecha) tela->close();
        else QTest::mouseClick(tela->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(valor("select count(*) from orcamento where orc_numero = :n", {{u"n"_s, vazio}}).toInt(), 0) << fecha;
    }
}

TEST_F(TelaDeEmissao, SemFreteEsvaziaOTransporte) {
    novoCabecalho();
    orca().fieldByName(u"ONF_TRANSP"_s).setValue(u"TRANSPORTADORA"_s);
    orca().fieldByName(u"ONF_PESOBR"_s).setValue(5);
    orca().fieldByName(u"ONF_FRETEPOR"_s).setValue(u"9"_s);
    tela->DBRadioGroup1Exit(tela->DBEdit16);
    EXPECT_TRUE(orca().fieldByName(u"ONF_TRANSP"_s).isNull());
    EXPECT_TRUE(orca().fieldByName(u"ONF_PESOBR"_s).isNull());
}

TEST_F(TelaDeEmissao, ReferenciasDoPainel) {
    novoCabecalho();
    orca().fieldByName(u"CFO_CODIGO"_s).setValue(u"5929"_s);
    orca().fieldByName(u"ORC_TIPONOTA"_s).setValue(4);
    tela->DBRadioGroup3Click();
    EXPECT_TRUE(tela->Panel8->isVisible());
    tela->Edit5->setText(QString(44, u'3'));
    tela->Edit5Exit();
    EXPECT_EQ(valor("select count(*) from nfref").toInt(), 1);
    EXPECT_TRUE(tela->Edit5->text().isEmpty());
    tela->Edit5->setText(QString(20, u'1'));
    tela->Edit5Exit();
    EXPECT_EQ(valor("select count(*) from nfref").toInt(), 1);
    EXPECT_EQ(tela->ComboBox2->currentText(), u"ECF"_s);
    EXPECT_EQ(tela->Edit7->text(), u"1"_s);
    tela->ComboBox1->setCurrentIndex(8);
    tela->btnsalvarrefClick();
    EXPECT_EQ(valor("select ufemit from nfref where nfref = :r", {{u"r"_s, QString(20, u'1')}}).toString(), u"22"_s);
    {
        ScriptedDialogs respostas{Answer::Ok, Answer::Ok};
        tela->Edit5->setText(QString(21, u'1'));
        tela->Edit5Exit();
        tela->Edit5->setText(QString(20, u'1'));
        tela->Edit5Exit();
        EXPECT_EQ(respostas.texts(),
                  (QStringList{u"Chave inválida, confira e digite novamente!"_s, u"Esta nota já foi referenciada!"_s}));
    }
}

TEST_F(TelaDeEmissao, OsOutrosSeletoresAbremPeloNomeComSeuTag) {
    novoCabecalho();
    destinatario(10);
    StandInScreen textos(u"Tfrmtexto"_s), rapido(u"Tfrmclirapido"_s), cupons(u"Tfrmselcupom"_s), ncm(u"Tfrmncm"_s),
        consulta(u"Tfrmconsulta"_s), cadastro(u"Tfrmprodrap"_s);
    QList<int> tags;
    auto anota = [&tags](Form& aberta) { tags << aberta.Tag; };
    db->execute("insert into texto (tex_codigo, tex_texto) values (1, 'MERCADORIA SEM GARANTIA')");
    dmvend->tbltexto->close();
    dmvend->tbltexto->open();
    textos.onShow([&](Form& aberta) {
        anota(aberta);
        aberta.Tag = 2;
    });
    orca().fieldByName(u"ONF_OBS"_s).setValue(u"LINHA UM"_s);
    tela->DBMemo2F5();
    EXPECT_EQ(orca().fieldByName(u"ONF_OBS"_s).asString(), u"LINHA UM\nMERCADORIA SEM GARANTIA"_s);

    rapido.onShow(anota);
    tela->dbecliente->setText(u"10"_s);
    tela->dbenomeF5();
    EXPECT_EQ(CodigoSelecionado, 10);

    cupons.onShow(anota);
    ncm.onShow([&](Form& aberta) {
        anota(aberta);
        TextoSelecionado = u"04069010"_s;
    });
    consulta.onShow(anota);
    digitaCodigo(u"123"_s);
    auto tecla = [&](QWidget* campo, int codigo, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        campo->setFocus();
        QKeyEvent evento(QEvent::KeyPress, codigo, mods);
        return tela->FormKeyDown(evento);
    };
    EXPECT_TRUE(tecla(tela->editbar, Qt::Key_F9, Qt::ShiftModifier));
    EXPECT_TRUE(tecla(tela->DBEdit31, Qt::Key_F5));
    EXPECT_EQ(dmvend->tblitensorca->fieldByName(u"ITE_NCM"_s).asString(), u"04069010"_s);
    EXPECT_TRUE(tecla(tela->dbeqtd, Qt::Key_F3));

    {
        ScriptedDialogs respostas{Answer::Yes};
        cadastro.onShow([&](Form& aberta) {
            anota(aberta);
            TextoSelecionado = u"777"_s;
        });
        digitaCodigo(u"99999"_s);
        EXPECT_EQ(respostas.texts(), QStringList{u"Produto não encontrado, deseja cadastrá-lo?"_s});
        EXPECT_EQ(tela->editbar->text(), u"777"_s);
    }
    EXPECT_EQ(tags, (QList<int>{1, 2, 1, 0, 0, 0}));
    EXPECT_EQ(cupons.timesOpened() + ncm.timesOpened() + consulta.timesOpened() + cadastro.timesOpened(), 4);
}

TEST_F(TelaDeEmissao, ErroDeUmPassoVaiParaOLogNotaEAparece) {
    const QString antes = QDir::currentPath();
    QDir::setCurrent(database.folder());
    novoCabecalho();
    tela->dbecliente->setText(u"ABC"_s);
    {
        ScriptedDialogs respostas{Answer::Ok};
        tela->executa([this] { tela->dbeclienteExit(); });
        ASSERT_EQ(respostas.texts().size(), 1);
        EXPECT_TRUE(respostas.texts().first().contains(u"ABC"_s));
    }
    QFile log(u"LogNota.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linha = QString::fromUtf8(log.readAll());
    QDir::setCurrent(antes);
    EXPECT_TRUE(linha.contains(u"ABC"_s));
    EXPECT_TRUE(linha.startsWith(shopToday().toString(u"dd/MM/yyyy"_s)));
}

}  // namespace
