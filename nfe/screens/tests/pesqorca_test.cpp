/*
 * Drives the document browser, from the rules that choose its query to the actions on the selected
 * row. The selection rules and the opening list are first checked as plain queries; the later
 * tests open the screen, put Query1 on a document and call the click and key handlers directly,
 * with ScriptedDialogs answering the questions in the order they appear. The outcome is read from
 * the database and from NumeroOrcamento, the global through which the screen hands the chosen
 * document to its caller. Accepting and deleting share one password panel, so those tests click
 * first, then fill Edit1 and call Edit1Exit. Globals such as gTerminal and gTipoLoja shape the
 * opening list and must be set before the screen opens.
 */
#include "app/testing/books/bookschecked.h"
#include "nfe/screens/pesqorca.h"

#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/menuentries.h"
#include "nfe/screens/pesqorcaselecao.h"
#include "nfe/screens/registration.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/screens.h"
#include "app/testing/standinscreen.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The fields of a selection can be filled together, and their precedence is what is checked:
// company 2 wins over document 100, and order 77 wins over a date.
TEST(SelecaoDeDocumentos, APrimeiraRegraQueValeDecide) {
    using Tipo = PassoDaSelecao::Tipo;
    // 1 January 2010 counts as no date. With it note 45 is searched by number; with 1 March 2026
    // beside the same note, the period decides instead.
    const QDate data(2026, 3, 1), semData(2010, 1, 1);
    const struct {
        Selecao selecao;
        Tipo tipo;
        QString condicao;  // part of the query's text
        int valor;
    } casos[] = {
        {{u"0"_s, u"0"_s, u"0"_s, u"77"_s, u"0"_s, {}, data, {}}, Tipo::Consulta, u"orc_pedido = :pedido"_s, 0},
        {{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"45"_s, {}, semData, {}}, Tipo::Consulta, u"onf_nota = :nota"_s, 0},
        {{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"45"_s, {}, data, {}}, Tipo::Consulta, u"orc_data >= :data1"_s, 0},
        {{u"0"_s, u"0"_s, u"10"_s, u"0"_s, u"0"_s, {}, {}, {}}, Tipo::Consulta, u"cli_codigo = :cliente"_s, 0},
        {{u"2"_s, u"100"_s, u"0"_s, u"0"_s, u"0"_s, {}, {}, {}}, Tipo::FiltraEmpresa, {}, 2},
        {{u"0"_s, u"100"_s, u"0"_s, u"0"_s, u"0"_s, {}, {}, {}}, Tipo::PosicionaDocumento, {}, 100},
        {{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"ANA' --"_s, {}, {}}, Tipo::Consulta, u"like '%' || :nome"_s, 0},
    };
    for (const auto& c : casos) {
        const PassoDaSelecao passo = PassoDe(c.selecao);
        EXPECT_EQ(passo.tipo, c.tipo) << c.condicao.toStdString();
        // A query step is judged by a fragment of its SQL, the other kinds by the number they
        // carry. The typed name contains a quote and dashes, yet the text holds just :nome, since
        // the name travels as a parameter.
        if (c.tipo == Tipo::Consulta)
            EXPECT_TRUE(passo.consulta.sql.contains(c.condicao)) << passo.consulta.sql.toStdString();
        else EXPECT_EQ(passo.valor, c.valor);
    }
    // A period with an empty end date is the first date alone.
    const PassoDaSelecao periodo = PassoDe({u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, {}, data, {}});
    // The end sent is midnight at the start of the next day, 2 March for a period of 1 March, so
    // that documents of any hour of the chosen day fall inside it.
    EXPECT_EQ(periodo.consulta.params.value(u"data2"_s).toDateTime(), QDateTime(data.addDays(1), QTime()));
}

class Navegador : public BooksChecked<EmissaoFixture> {
protected:
    Navegador() {
        // The documents listed are written by hand, without lines or payment lines.
        exemptFromBooks(Invariant::OrphanRows);
        exemptFromBooks(Invariant::SalePayments);
        // Its documents and stocks are written by hand, moving no stock by the rule.
        exemptFromBooks(Invariant::Stock);
    }
    void SetUp() override {
        EmissaoFixture::SetUp();
        // Dates are counted back from the shop's today because the opening list is reckoned from
        // it too; fixed dates would drop out of the list as time passes. The four documents differ
        // in age, terminal and type so that each list can tell them apart.
        const QDate hoje = shopToday();
        documento(201, hoje, 5, u"O"_s);
        documento(202, hoje.addDays(-10), 5, u"X"_s);
        documento(203, hoje, 3, u"R"_s);
        documento(204, hoje.addDays(-90), 5, u"A"_s);
    }
    // The hour is the same for all, so two documents of one day tie on their date and the order
    // between them comes from something else: 203 is listed before 201.
    void documento(int numero, QDate data, int terminal, const QString& tipo) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, cax_terminal, orc_tipo, orc_pedido, "
            "orc_nome, cli_codigo, onf_total) values (1, :n, :d, :t, :tipo, 0, 'CLIENTE', 10, 12.5)"_s,
            {{u"n"_s, numero}, {u"d"_s, QDateTime(data, QTime(10, 0))}, {u"t"_s, terminal}, {u"tipo"_s, tipo}});
    }
    // Runs the opening query without a screen. The document's number is the second column of the
    // result.
    QList<int> listados(const QString& tipoLoja, int terminal) {
        const ConsultaDocumentos c = ListaInicial(tipoLoja, terminal, shopToday());
        QList<int> numeros;
        for (const QVariantList& l : db->query(c.sql, c.params).rows) numeros << l[1].toInt();
        return numeros;
    }
    FormHandle<Tfrmedorca> abre() {
        auto tela = openScreen<Tfrmedorca>();
        // Replaces the supervisor's password check, so the tests know the accepted password
        // without depending on a stored one. It has to be set before an action asks for it.
        tela->senhaDoSupervisor = [](const QString& senha) { return senha == u"r00t"_s; };
        return tela;
    }
    // A closed screen may already be destroyed, which empties the handle, or may merely be hidden;
    // both count as closed.
    bool fechou(const FormHandle<Tfrmedorca>& tela) { return !tela || !tela->isVisible(); }
};

// In a COME store terminal 5 sees 201 alone, while terminals 0 and 50 see the documents of other
// terminals and also 202, ten days old. In a MADE store terminal 5 also sees 203 of terminal 3 and
// the older 204 and 100, but not 202.
TEST_F(Navegador, ListaPorTipoDeLojaETerminal) {
    EXPECT_EQ(listados(u"COME"_s, 5), QList<int>{201});
    EXPECT_EQ(listados(u"COME"_s, 0), (QList<int>{203, 201, 202}));
    EXPECT_EQ(listados(u"COME"_s, 50), (QList<int>{203, 201, 202}));
    EXPECT_EQ(listados(u"MADE"_s, 5), (QList<int>{203, 201, 204, 100}));
}

// Opening has to load more than the list: the items, the payment lines and the descriptions of the
// payment form and type must already belong to the first row, before the user moves the cursor.
TEST_F(Navegador, AbreComOsItensEParcelasDaPrimeiraLinha) {
    registerNFeScreens();
    const MenuEntry* entrada = menuEntry(u"Orçamentos e Pedidos"_s);
    ASSERT_TRUE(entrada);
    EXPECT_EQ(entrada->screen(), u"Tfrmedorca"_s);
    gTerminal = 0;
    gTipoLoja = u"MADE"_s;
    // The newest of the day whatever the time the test runs.
    db->execute(u"update orcamento set orc_data = :d, orc_pedobs = 'ENTREGAR NA OBRA' where orc_numero = 100"_s,
                {{u"d"_s, QDateTime(shopToday(), QTime(23, 59, 59))}});
    db->execute(
        "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, fpg_codigo) "
        "values (1, 100, 1, cast(shop_now() as date), 30, 1)");
    db->execute(
        "update or insert into formapg (fpg_codigo, fpg_descricao) values (1, 'DINHEIRO') matching (fpg_codigo)");
    auto tela = abre();
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->windowTitle(), u"Pesquisa Orçamentos"_s);
    EXPECT_EQ(tela->objectName(), u"frmedorca"_s);
    EXPECT_EQ(tela->Query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), 100);
    EXPECT_EQ(tela->query2->recordCount(), 3);
    EXPECT_EQ(dmvend->tblpagamento->recordCount(), 1);
    EXPECT_EQ(tela->stforma->text(), u"DINHEIRO"_s);
    EXPECT_EQ(tela->sttipo->text(), u"NORMAL"_s);
    // The layout's minimum must fit a 1280 by 800 display; a larger minimum would keep the window
    // from shrinking to it.
    EXPECT_LE(tela->minimumSizeHint().width(), 1280);
    EXPECT_LE(tela->minimumSizeHint().height(), 800);
    // Pictures are saved just when the variable names a folder, so an ordinary run writes none.
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        tela->resize(1280, 800);
        saveScreenshot(*tela, u"Tfrmedorca"_s);
        tela->btnselecaoClick();
        saveScreenshot(*tela, u"Tfrmedorca_selecao"_s);
    }
}

TEST_F(Navegador, SelecaoPorEmpresaFiltraALista) {
    gTerminal = 0;
    auto tela = abre();
    EXPECT_EQ(tela->Query1->recordCount(), 3);
    db->execute("update orcamento set emp_codigo = 1 where orc_numero = 201");
    // Company 2 has no documents, so the list empties. The box goes back to 0 while the filter
    // stays on the dataset, which is why the search by name below, matching all three documents,
    // still shows nothing.
    tela->edempresa->setText(u"2"_s);
    tela->btnconfirmaClick();
    EXPECT_EQ(tela->Query1->recordCount(), 0);
    EXPECT_EQ(tela->edempresa->text(), u"0"_s);
    tela->ednome->setText(u"CLIENTE"_s);
    tela->btnconfirmaClick();
    EXPECT_EQ(tela->Query1->recordCount(), 0);  // the company's filter stays on
}

// The period of the selection typed as digits, as the date boxes take it.
TEST_F(Navegador, APeriodTypedAsDigitsSelectsItsDocuments) {
    gTerminal = 0;
    auto tela = abre();
    tela->btnselecaoClick();
    // Typed key by key and without separators, because setText would bypass the handling of
    // keystrokes in the date box. The same day at both ends must find 202, the one document ten
    // days old.
    const QString day = shopToday().addDays(-10).toString(u"ddMMyyyy"_s);
    for (QLineEdit* date : {tela->eddata1, tela->eddata2}) {
        date->setFocus();
        QTest::keyClicks(date, day);
    }
    tela->btnconfirmaClick();
    ASSERT_EQ(tela->Query1->recordCount(), 1);
    EXPECT_EQ(tela->Query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), 202);
}

// The payment form decides through fpg_credito. Document 201, with 'C', closes the screen after
// one Yes; document 203, with 'S', goes on to the password panel.
TEST_F(Navegador, AceitarPedidoPedeSenhaSalvoFormaDeCredito) {
    gTerminal = 0;
    db->execute(
        "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (1, 'CREDIARIO', 'C') "
        "matching (fpg_codigo)");
    db->execute(
        "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'A VISTA', 'S') "
        "matching (fpg_codigo)");
    db->execute("update orcamento set orc_pedido = 9, orc_formapg = 1 where orc_numero = 201");
    db->execute("update orcamento set orc_pedido = 8, orc_formapg = 2 where orc_numero = 203");
    {
        auto tela = abre();
        ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 201));
        ScriptedDialogs respostas{Answer::Yes};
        tela->btnaceitarClick();
        EXPECT_TRUE(fechou(tela));
        EXPECT_EQ(NumeroOrcamento, 201);
        EXPECT_EQ(EmpresaOrcamento, 1);
    }
    // Cleared so that the 201 left by the first acceptance cannot pass for a result of the second.
    NumeroOrcamento = 0;
    auto tela = abre();
    ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 203));
    // One Yes for each of the two clicks on accept: a wrong password abandons the attempt, and the
    // next one starts again from the question.
    ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
    tela->btnaceitarClick();
    EXPECT_TRUE(tela->Panel3->isVisibleTo(tela.get()));
    tela->Edit1->setText(u"errada"_s);
    // A wrong password leaves the screen open, the number at 0 and the box empty, ready for
    // another try.
    tela->Edit1Exit();
    EXPECT_FALSE(fechou(tela));
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_TRUE(tela->Edit1->text().isEmpty());
    tela->btnaceitarClick();
    tela->Edit1->setText(u"r00t"_s);
    tela->Edit1Exit();
    EXPECT_TRUE(fechou(tela));
    EXPECT_EQ(NumeroOrcamento, 203);
}

// A document tied to a service order cannot be opened for sale: accepting shows the refusal and
// the browser stays open for another choice.
TEST_F(Navegador, OrdemDeServicoNuncaFechaESairDeixaZero) {
    gTerminal = 0;
    db->execute("update orcamento set ord_numero = 4 where orc_numero = 203");
    auto tela = abre();
    ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 203));
    {
        ScriptedDialogs respostas{Answer::Ok};
        tela->btnaceitarClick();
        EXPECT_EQ(respostas.texts(), QStringList{u"Você não pode alterar uma O.S. na tela de venda!"_s});
    }
    EXPECT_FALSE(fechou(tela));
    // A number other than zero, to prove that leaving clears it. Otherwise the caller would take a
    // document chosen earlier as the choice made now.
    NumeroOrcamento = 55;
    tela->btnsairClick();
    EXPECT_TRUE(fechou(tela));
    EXPECT_EQ(NumeroOrcamento, 0);
}

TEST_F(Navegador, ErroDeUmaAcaoVaiParaOLogEETambemEMostrado) {
    auto tela = abre();
    // Any log left by an earlier run is removed, so that the text read below comes from this
    // failure.
    QFile::remove(u"LogPesqOrca.log"_s);
    ScriptedDialogs respostas{Answer::Ok};
    // executa is the wrapper that catches what an action throws. The exception must not escape it:
    // its message goes to a dialog and to the log, where it ends the line after a colon.
    tela->executa([] { throw std::runtime_error("Falha do SEFAZ"); });
    EXPECT_EQ(respostas.texts(), QStringList{u"Falha do SEFAZ"_s});
    QFile log(u"LogPesqOrca.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linha = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(linha.endsWith(u":Falha do SEFAZ\n"_s)) << linha.toStdString();
    log.close();
    QFile::remove(u"LogPesqOrca.log"_s);
}

// One screen kept open on document 100 for the whole test. The document is dated now and left
// without a note number before opening, because the list is read at that moment; if 100 cannot be
// found, the fatal assertion keeps the test body from running.
class NavegadorAcoes : public Navegador {
protected:
    void SetUp() override {
        Navegador::SetUp();
        gTerminal = 0;
        gTipoLoja = u"MADE"_s;
        db->execute("update orcamento set orc_data = shop_now(), onf_nota = 0 where orc_numero = 100");
        tela = abre();
        ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 100));
    }
    // The key goes straight to the form's handler. Focus is set first because the same key can
    // mean different things on the two grids, such as Delete on the items. The return value tells
    // whether the screen took the key.
    bool tecla(QWidget* campo, int codigo) {
        campo->setFocus();
        QKeyEvent evento(QEvent::KeyPress, codigo, Qt::NoModifier);
        return tela->FormKeyDown(evento);
    }
    // The lookup is by the exact text shown and gives null when there is no such entry, so a
    // caller must check for it before triggering.
    QAction* menu(const QString& texto) const {
        for (QAction* acao : tela->PopupMenu1->actions())
            if (acao->text() == texto) return acao;
        return nullptr;
    }
    FormHandle<Tfrmedorca> tela;
};

TEST_F(NavegadorAcoes, F7MarksAndUnmarksAndF2StoresOnlyANumber) {
    // The number is written by hand on the other documents, for the refusal to meet it.
    exemptFromBooks(Invariant::NoteNumbers);

    showScreen(*tela);
    const QString cancelada = u"select orc_datacancel from orcamento where orc_numero = 100"_s;
    EXPECT_TRUE(tecla(tela->DBGrid1, Qt::Key_F7));
    // On the state's clock, as the documents' notes are dated.
    EXPECT_EQ(valor(cancelada).toDate(), AgoraNoEstado(u"SP"_s).date());
    // Marking must leave the cursor on the same row; otherwise the second F7 would mark another
    // document instead of unmarking this one.
    EXPECT_EQ(tela->Query1->fieldByName(u"ORC_NUMERO"_s).asInteger(), 100);
    tecla(tela->DBGrid1, Qt::Key_F7);
    EXPECT_TRUE(valor(cancelada).isNull());

    const QString nota = u"select onf_nota from orcamento where orc_numero = 100"_s;
    {
        // Three answers to the same box: cancelling stores nothing, "12A" is refused with a
        // message and stores nothing, and " 321 " is stored as 321 with its spaces dropped.
        ScriptedDialogs respostas{Answer::Cancel};
        tecla(tela->DBGrid1, Qt::Key_F2);
        EXPECT_EQ(respostas.shown().front().title, u"Nota fiscal"_s);
        EXPECT_EQ(valor(nota).toInt(), 0);
    }
    {
        ScriptedDialogs respostas{u"12A"_s, Answer::Ok};
        tecla(tela->DBGrid1, Qt::Key_F2);
        EXPECT_EQ(valor(nota).toInt(), 0);
    }
    {
        ScriptedDialogs respostas{u" 321 "_s};
        tecla(tela->DBGrid1, Qt::Key_F2);
        EXPECT_EQ(valor(nota).toInt(), 321);
        EXPECT_EQ(NumeroOrcamento, 100);
    }
    // A number another document of the company holds is not given twice.
    db->execute("update orcamento set onf_nota = 555, onf_serie = (select onf_serie from orcamento where "
                "orc_numero = 100) where orc_numero <> 100");
    ScriptedDialogs respostas{u"555"_s, Answer::Ok};
    tecla(tela->DBGrid1, Qt::Key_F2);
    EXPECT_TRUE(respostas.texts().last().startsWith(u"A nota fiscal 555 já pertence ao documento "_s));
    EXPECT_EQ(valor(nota).toInt(), 321);
}

// An order on account not yet paid, deleted: kept cancelled or removed, it
// leaves no payment line or instalment that a list would show as owed.
TEST_F(NavegadorAcoes, DeleteNeedsTheRootPasswordAndKeepsOrRemoves) {
    // Each document gets a payment line and an instalment of 20, so that both ways of deleting
    // have something to clear.
    for (const int numero : {100, 201}) {
        const Params n{{u"n"_s, numero}};
        db->execute("insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
                    "values (1, :n, 2, 1, 20, 20)",
                    n);
        db->execute("insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo, pag_vencimento) "
                    "values (1, :n, 1, 20, 2, cast(shop_now() as date) + 30)",
                    n);
    }
    // With 'N' document 100 stays and receives a cancellation date; with 'S' the row of 201 is
    // gone.
    for (const QString& excluirTudo : {u"N"_s, u"S"_s}) {
        gExcluirTudo = excluirTudo;
        ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, excluirTudo == u"N"_s ? 100 : 201));
        const Params n{{u"n"_s, tela->Query1->fieldByName(u"ORC_NUMERO"_s).asInteger()}};
        // The first Yes comes before the password panel, the second answers the question asked
        // once the password is right.
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
        tela->btnexcluirClick();
        EXPECT_TRUE(tela->Panel3->isVisibleTo(tela.get()));
        // Tag tells the shared panel what the password is for; it is 1 while a deletion waits.
        EXPECT_EQ(tela->Tag, 1);
        tela->Edit1->setText(u"r00t"_s);
        tela->Edit1Exit();
        EXPECT_EQ(respostas.texts().last(), u"Deseja excluir este Pedido?"_s);
        if (excluirTudo == u"S"_s)
            EXPECT_EQ(valor(u"select count(*) from orcamento where orc_numero = :n"_s, n).toInt(), 0);
        else
            EXPECT_EQ(valor(u"select orc_datacancel from orcamento where orc_numero = :n"_s, n).toDate(),
                      shopToday());
        for (const char* tabela : {"orcapg", "pagamento"})
            EXPECT_EQ(valor(u"select count(*) from %1 where orc_numero = :n"_s.arg(QLatin1String(tabela)), n).toInt(), 0)
                << tabela;
    }
    // A wrong password deletes nothing.
    ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 203));
    // A single answer is enough here: with the wrong password the second question is not reached.
    ScriptedDialogs respostas{Answer::Yes};
    tela->btnexcluirClick();
    tela->Edit1->setText(u"errada"_s);
    tela->Edit1Exit();
    EXPECT_EQ(valor(u"select count(*) from orcamento where orc_numero = 203 and orc_datacancel is null"_s).toInt(), 1);
}

// A customer paid part of the document's receivable, then all of it (on
// account), or the order's down payment was received in cash at its
// closing: "Excluir Pedido" is refused naming the entry, as the reversal is,
// and the document stays with its money.
TEST_F(NavegadorAcoes, DeleteKeepsADocumentWithMoneyReceived) {
    db->execute(
        "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N') "
        "matching (fpg_codigo)");
    db->execute("update formapg set fpg_descricao = 'DINHEIRO', fpg_credito = 'S' where fpg_codigo = 1");
    db->execute("update orcamento set orc_formapg = 2 where orc_numero = 100");  // sold on account
    // Order 0 is the down payment and order 1 an instalment on account. The last field is the
    // entry as the refusal must print it, with decimal commas and day first: 30 with 10 paid reads
    // "valor 30,00, pago 10,00".
    struct Caso {
        const char* nome;
        int ordem, forma, valor, pago;
        const char* linha;
    };
    const Caso casos[] = {
        {"part paid on account", 1, 2, 30, 10, "Lcto 1, venc. 10/03/2027, valor 30,00, pago 10,00"},
        {"paid on account", 1, 2, 30, 30, "Lcto 1, venc. 10/03/2027, valor 30,00, pago 30,00"},
        {"down payment in cash", 0, 1, 5, 5, "Lcto 1, venc. 10/03/2027, valor 5,00, pago 5,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with no receivables, so entry 1 can be inserted again and is the one
        // the message names.
        db->execute("delete from receber");
        db->execute(
            "insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_ordem, ctr_debito, ctr_credito, "
            "ctr_pgto, ctr_vencto, fpg_codigo) values (1, 1, 100, 10, :ordem, :valor, :pago, '2027-03-10', "
            "'2027-03-10', :forma)",
            {{u"ordem"_s, c.ordem}, {u"valor"_s, c.valor}, {u"pago"_s, c.pago}, {u"forma"_s, c.forma}});
        ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 100));
        // The third answer closes the refusal, which comes after the password and the
        // confirmation. By then nothing may have been written: the document has no cancellation
        // date and its entry is still there.
        ScriptedDialogs respostas{Answer::Yes, Answer::Yes, Answer::Ok};
        tela->btnexcluirClick();
        tela->Edit1->setText(u"r00t"_s);
        tela->Edit1Exit();
        EXPECT_EQ(respostas.texts().last(), u"Este pedido tem recebimentos que não podem ser apagados:\n"_s +
                                                QString::fromUtf8(c.linha) +
                                                u"\nEstorne esses recebimentos antes de continuar."_s);
        EXPECT_TRUE(valor(u"select orc_datacancel from orcamento where orc_numero = 100"_s).isNull());
        EXPECT_EQ(valor(u"select count(*) from receber where orc_numero = 100"_s).toInt(), 1);
    }
}

TEST_F(NavegadorAcoes, DuplicateAndParallelQuoteGiveTheNewNumber) {
    showScreen(*tela);
    {
        ScriptedDialogs respostas{Answer::Yes};
        tela->btnduplicarClick();
    }
    // Both actions leave the new document's number in NumeroOrcamento. The copy has the three
    // items of 100, and the later quote must get a higher number, not the copy's again.
    const int copia = NumeroOrcamento;
    EXPECT_GT(copia, 0);
    EXPECT_EQ(valor(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, copia}}).toInt(), 3);
    // Both actions work on the current row, so the cursor is put back on 100 before the second.
    ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 100));
    ScriptedDialogs respostas{Answer::Yes};
    EXPECT_TRUE(tecla(tela->DBGrid1, Qt::Key_F4));
    EXPECT_EQ(respostas.shown().front().title, u"Novo Orçamento"_s);
    EXPECT_GT(NumeroOrcamento, copia);
}

// Delete on the items grid is a return of goods, not a mere removal of a line. A coupon number
// makes the document fiscal and blocks it; with the number back at 0 the return goes through.
TEST_F(NavegadorAcoes, DelOnTheItemsReturnsTheItemOrRefusesAFiscalDocument) {
    showScreen(*tela);
    db->execute("update orcamento set onf_cupom = 55 where orc_numero = 100");
    tela->Query1AfterScroll();
    {
        ScriptedDialogs respostas{Answer::Ok};
        EXPECT_TRUE(tecla(tela->DBGrid2, Qt::Key_Delete));
        EXPECT_EQ(respostas.texts(), QStringList{u"Não é possível excluir um produto de DOCUMENTO FISCAL!"_s});
    }
    db->execute("update orcamento set onf_cupom = 0 where orc_numero = 100");
    // A sale without open receivables: the value returned is left to settle with the customer.
    ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
    tecla(tela->DBGrid2, Qt::Key_Delete);
    ASSERT_EQ(respostas.texts().size(), 2);
    EXPECT_TRUE(respostas.texts()[1].startsWith(u"R$ 10,00 do produto devolvido não puderam ser abatidos"_s));
    // Of three items two remain, in the table and in the grid's dataset alike, so the screen was
    // refreshed after the return.
    EXPECT_EQ(valor(u"select count(*) from itensorca where orc_numero = 100"_s).toInt(), 2);
    EXPECT_EQ(tela->query2->recordCount(), 2);
}

TEST_F(NavegadorAcoes, ContextMenuRunsTheNFeActionsAndTheLetters) {
    const QStringList entradas{u"Buscar Protocolo (Nota em duplicidade)"_s,
                               u"Enviar para o SEFAZ (Nota em contingência)"_s,
                               u"Imprimir"_s,
                               u"Consultar"_s,
                               u"Reenviar Nota para o SEFAZ"_s,
                               u"Enviar e-mail"_s,
                               u"Emitir Carta de Correção"_s,
                               u"Reemitir Carta de Correção"_s};
    for (const QString& entrada : entradas) ASSERT_TRUE(menu(entrada)) << entrada.toStdString();
    // The same actions from a button, without a right click.
    EXPECT_EQ(tela->btnacoesnfe->menu(), tela->PopupMenu1);
    {
        // No NF-e settings for the company: the actions say so.
        ScriptedDialogs respostas{Answer::Ok, Answer::Ok};
        menu(u"Consultar"_s)->trigger();
        menu(u"Imprimir"_s)->trigger();
        EXPECT_EQ(respostas.texts(), QStringList(2, u"Falta configuração da nota fiscal eletrônica!"_s));
    }
    menu(u"Emitir Carta de Correção"_s)->trigger();
    EXPECT_TRUE(tela->Panel2->isVisibleTo(tela.get()));
    EXPECT_EQ(tela->Panel2->title(), u"Dados a serem corrigidos na nota fiscal"_s);
    // Giving up asks first: No keeps the panel open, and Yes hides it and empties the text, so
    // that it does not reappear in the next letter.
    tela->Memo1->setPlainText(u"Texto"_s);
    {
        ScriptedDialogs respostas{Answer::No};
        tela->btndesistirClick();
        EXPECT_TRUE(tela->Panel2->isVisibleTo(tela.get()));
    }
    {
        ScriptedDialogs respostas{Answer::Yes};
        tela->btndesistirClick();
        EXPECT_FALSE(tela->Panel2->isVisibleTo(tela.get()));
        EXPECT_TRUE(tela->Memo1->toPlainText().isEmpty());
    }

    // Stands in for the letter's screen and notes the document number at the moment it is shown,
    // which proves that the number is set before the opening and not after it.
    StandInScreen carta(u"Tfrmcarta"_s);
    int documento = 0;
    carta.onShow([&](Form&) { documento = NumeroOrcamento; });
    menu(u"Reemitir Carta de Correção"_s)->trigger();
    EXPECT_EQ(carta.timesOpened(), 0);  // no letter yet
    // The letter is matched to the document by company, note number and series, so both rows carry
    // 1234 and series 1.
    db->execute("update orcamento set onf_nota = 1234, onf_serie = '1' where orc_numero = 100");
    db->execute(
        "insert into carta (emp_codigo, onf_nota, onf_serie, cce_seq, cce_livre) values (1, 1234, '1', 1, 'X')");
    // The open dataset still holds the row as read before the number was written. Reopening
    // fetches 1234 but may move the cursor, hence the new search for 100.
    tela->Query1->close();
    tela->Query1->open();
    ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 100));
    menu(u"Reemitir Carta de Correção"_s)->trigger();
    EXPECT_EQ(carta.timesOpened(), 1);
    EXPECT_EQ(documento, 100);
}

// Document 100 has no note number here, so cancelling its note must end without touching the
// document. Voiding stops earlier than any number, at the absence of the company's settings.
TEST_F(NavegadorAcoes, CancelNFeDoesNothingWithoutAnInvoiceNumberAndVoidingNeedsSettings) {
    tela->BitBtn6Click();  // no dialog: no invoice number
    EXPECT_TRUE(valor(u"select orc_datacancel from orcamento where orc_numero = 100"_s).isNull());
    ScriptedDialogs respostas{Answer::Ok};
    tela->btninutilizar->click();
    EXPECT_EQ(respostas.texts(), QStringList{u"Falta configuração da nota fiscal eletrônica!"_s});
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        tela->resize(1280, 800);
        tela->EmitirCarta1Click();
        saveScreenshot(*tela, u"Tfrmedorca_carta"_s);
    }
}

}  // namespace
