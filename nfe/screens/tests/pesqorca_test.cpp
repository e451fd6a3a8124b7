#include "nfe/screens/pesqorca.h"

#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/menuentries.h"
#include "nfe/screens/pesqorcaselecao.h"
#include "nfe/screens/registration.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/screens.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

TEST(SelecaoDeDocumentos, APrimeiraRegraQueValeDecide) {
    using Tipo = PassoDaSelecao::Tipo;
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
        if (c.tipo == Tipo::Consulta)
            EXPECT_TRUE(passo.consulta.sql.contains(c.condicao)) << passo.consulta.sql.toStdString();
        else EXPECT_EQ(passo.valor, c.valor);
    }
    // A period with an empty end date is the first date alone.
    const PassoDaSelecao periodo = PassoDe({u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, {}, data, {}});
    EXPECT_EQ(periodo.consulta.params.value(u"data2"_s).toDateTime(), QDateTime(data.addDays(1), QTime()));
}

class Navegador : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        const QDate hoje = QDate::currentDate();
        documento(201, hoje, 5, u"O"_s);
        documento(202, hoje.addDays(-10), 5, u"X"_s);
        documento(203, hoje, 3, u"R"_s);
        documento(204, hoje.addDays(-90), 5, u"A"_s);
    }
    void documento(int numero, QDate data, int terminal, const QString& tipo) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, cax_terminal, orc_tipo, orc_pedido, "
            "orc_nome, cli_codigo, onf_total) values (1, :n, :d, :t, :tipo, 0, 'CLIENTE', 10, 12.5)"_s,
            {{u"n"_s, numero}, {u"d"_s, QDateTime(data, QTime(10, 0))}, {u"t"_s, terminal}, {u"tipo"_s, tipo}});
    }
    QList<int> listados(const QString& tipoLoja, int terminal) {
        const ConsultaDocumentos c = ListaInicial(tipoLoja, terminal, QDate::currentDate());
        QList<int> numeros;
        for (const QVariantList& l : db->query(c.sql, c.params).rows) numeros << l[1].toInt();
        return numeros;
    }
    FormHandle<Tfrmedorca> abre() {
        auto tela = openScreen<Tfrmedorca>();
        tela->senhaDoSupervisor = [](const QString& senha) { return senha == u"r00t"_s; };
        return tela;
    }
    bool fechou(const FormHandle<Tfrmedorca>& tela) { return !tela || !tela->isVisible(); }
};

TEST_F(Navegador, ListaPorTipoDeLojaETerminal) {
    EXPECT_EQ(listados(u"COME"_s, 5), QList<int>{201});
    EXPECT_EQ(listados(u"COME"_s, 0), (QList<int>{203, 201, 202}));
    EXPECT_EQ(listados(u"COME"_s, 50), (QList<int>{203, 201, 202}));
    EXPECT_EQ(listados(u"MADE"_s, 5), (QList<int>{203, 201, 204, 100}));
}

TEST_F(Navegador, AbreComOsItensEParcelasDaPrimeiraLinha) {
    registerNFeScreens();
    const MenuEntry* entrada = menuEntry(u"Orçamentos e Pedidos"_s);
    ASSERT_TRUE(entrada);
    EXPECT_EQ(entrada->screen(), u"Tfrmedorca"_s);
    gTerminal = 0;
    gTipoLoja = u"MADE"_s;
    db->execute(
        "update orcamento set orc_data = current_timestamp, orc_pedobs = 'ENTREGAR NA OBRA' where orc_numero = 100");
    db->execute(
        "insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, fpg_codigo) "
        "values (1, 100, 1, current_date, 30, 1)");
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
    EXPECT_LE(tela->minimumSizeHint().width(), 1280);
    EXPECT_LE(tela->minimumSizeHint().height(), 800);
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
    tela->edempresa->setText(u"2"_s);
    tela->btnconfirmaClick();
    EXPECT_EQ(tela->Query1->recordCount(), 0);
    EXPECT_EQ(tela->edempresa->text(), u"0"_s);
    tela->ednome->setText(u"CLIENTE"_s);
    tela->btnconfirmaClick();
    EXPECT_EQ(tela->Query1->recordCount(), 0);  // the company's filter stays on
}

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
    NumeroOrcamento = 0;
    auto tela = abre();
    ASSERT_TRUE(tela->Query1->locate(u"ORC_NUMERO"_s, 203));
    ScriptedDialogs respostas{Answer::Yes, Answer::Yes};
    tela->btnaceitarClick();
    EXPECT_TRUE(tela->Panel3->isVisibleTo(tela.get()));
    tela->Edit1->setText(u"errada"_s);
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
    NumeroOrcamento = 55;
    tela->btnsairClick();
    EXPECT_TRUE(fechou(tela));
    EXPECT_EQ(NumeroOrcamento, 0);
}

TEST_F(Navegador, ErroDeUmaAcaoVaiParaOLogEETambemEMostrado) {
    auto tela = abre();
    QFile::remove(u"LogPesqOrca.log"_s);
    ScriptedDialogs respostas{Answer::Ok};
    tela->executa([] { throw std::runtime_error("Falha do SEFAZ"); });
    EXPECT_EQ(respostas.texts(), QStringList{u"Falha do SEFAZ"_s});
    QFile log(u"LogPesqOrca.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linha = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(linha.endsWith(u":Falha do SEFAZ\n"_s)) << linha.toStdString();
    log.close();
    QFile::remove(u"LogPesqOrca.log"_s);
}

}  // namespace
