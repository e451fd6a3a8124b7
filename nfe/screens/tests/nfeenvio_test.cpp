#include "nfe/model/nfe.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

class NFeEnvio : public NFeFixture {
protected:
    // The authority's answers once the note is signed and leaving: the
    // batch is received and its receipt query gets `protocolo` (a protNFe
    // of the note, or nothing).
    void responder(NFeEmissao& emissao, std::function<QString(const NotaFiscal&)> protocolo,
                   RespostaTeste recepcao = {200, {}}) {
        TZEDuNFe& componente = emissao.ZEDuNFe1();
        componente.OnStatusChange = [this, &componente, protocolo, recepcao](TZEDuDFe&) {
            if (componente.Status() != TStatusNFe::stRecepcao) return;
            RespostaTeste lote = recepcao;
            if (lote.corpo.isEmpty()) lote.corpo = Soap(RetEnviNFe());
            servidor.Responder(u"nfeAutorizacaoLote"_s, lote);
            const NotaFiscal& nota = componente.NotasFiscais()[0];
            servidor.Responder(u"nfeRetAutorizacaoLote"_s,
                               {200, Soap(RetConsReciNFe(104, u"Lote processado"_s, protocolo(nota)))});
        };
    }
    QString nfe(const char* coluna) const {
        return valor(u"select %1 from nfe where orc_numero = 100"_s.arg(QString::fromLatin1(coluna))).toString();
    }
    // The consultation answers about the note document 100 becomes.
    void consultaResponde(int cStat, const QString& xMotivo) {
        auto previa = servico();
        NotaFiscal& nota = previa->Montar(pedido());
        nota.Assinar();
        servidor.RespostaPadrao({200, Soap(RetConsSitNFe(nota, cStat, xMotivo))});
    }
    PedidoNFe reconstrucao() const {
        PedidoNFe p = pedido();
        p.apenasGerarXML = true;
        return p;
    }
    int numero() const { return valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toInt(); }
    int linhasNFe() const { return valor(u"select count(*) from nfe"_s).toInt(); }
    // Signed notes saved under the NF-e folder.
    QStringList xmlsGravados() const {
        QStringList arquivos;
        QDirIterator it(pasta.filePath(u"nfe"_s), {u"*-nfe.xml"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) arquivos << it.next();
        return arquivos;
    }
};

TEST_F(NFeEnvio, AuthorisedNoteStoresReceiptProtocolKeyAndReason) {
    auto emissao = servico();
    responder(*emissao, [](const NotaFiscal& n) { return ProtNFe(n, 100, u"Autorizado o uso da NF-e"_s); });
    emissao->GeraNFe(pedido());
    const QString chave = emissao->ZEDuNFe1().NotasFiscais()[0].NumID();
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    EXPECT_EQ(nfe("nfe_recibo"), u"351000000012345"_s);
    EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s);
    EXPECT_EQ(nfe("nfe_arquivo"), chave);
    EXPECT_EQ(nfe("nfe_motivo"), u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(numero(), 1234);
    EXPECT_TRUE(enviada);
    EXPECT_EQ(status, (QStringList{u"Gerando nf-e..."_s, u"Assinando nf-e..."_s, u"Validando nf-e..."_s,
                                   u"Enviando nf-e..."_s, u"Nota enviada, clique em Imprimir Danfe"_s}));
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(NFeEnvio, RejectedNoteFreesItsNumber) {
    auto emissao = servico();
    responder(*emissao, [](const NotaFiscal& n) { return ProtNFe(n, 539, u"Rejeição: Duplicidade de NF-e"_s); });
    emissao->GeraNFe(pedido());
    EXPECT_EQ(numero(), 0);
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(u"Duplicidade"_s)) << erros[0].toStdString();
    EXPECT_FALSE(enviada);
}

// A send whose outcome is not known keeps the number and the key, for a
// consultation to settle.
TEST_F(NFeEnvio, SendWithoutAnswerOrProtocolKeepsTheNumberAndTheKey) {
    struct Caso {
        const char* nome;
        RespostaTeste recepcao;
        bool comProtocolo;
    } casos[] = {{"closed mid-answer", {200, Soap(RetEnviNFe()), {}, 0, true}, false},
                 {"no protocol", {200, {}}, false}};
    for (const Caso& c : casos) {
        db->execute("delete from nfe");
        db->execute("update orcamento set onf_nota = 1234");
        ScriptedDialogs respostas{Answer::Ok};
        auto emissao = servico();
        responder(
            *emissao, [](const NotaFiscal&) { return QString(); }, c.recepcao);
        emissao->GeraNFe(pedido());
        EXPECT_EQ(numero(), 1234) << c.nome;
        EXPECT_EQ(nfe("nfe_arquivo"), emissao->ZEDuNFe1().NotasFiscais()[0].NumID()) << c.nome;
        EXPECT_TRUE(nfe("nfe_protocolo").isEmpty()) << c.nome;
        EXPECT_FALSE(nfe("nfe_motivo").isEmpty()) << c.nome;
        EXPECT_EQ(respostas.texts(), QStringList{AvisoSemProtocolo}) << c.nome;
        EXPECT_EQ(xmlsGravados().size(), 1) << c.nome;
    }
}

TEST_F(NFeEnvio, RebuildingAKnownNoteRefreshesItsRowWithoutAQuestion) {
    db->execute("insert into nfe (emp_codigo, orc_numero, nfe_status) values (1, 100, 'E')");
    consultaResponde(100, u"Autorizado o uso da NF-e"_s);
    auto emissao = servico();
    emissao->GeraNFe(reconstrucao());
    EXPECT_EQ(nfe("nfe_protocolo"), u"135240000012345"_s);
    EXPECT_EQ(nfe("nfe_arquivo").size(), 44);
    EXPECT_EQ(nfe("nfe_motivo"), u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(nfe("nfe_status"), u"E"_s);
    EXPECT_EQ(numero(), 1234);
}

TEST_F(NFeEnvio, RebuildingAnUnknownNoteAsksAndYesFreesTheNumber) {
    consultaResponde(217, u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s);
    for (const Answer resposta : {Answer::No, Answer::Yes}) {
        db->execute("delete from nfe");
        db->execute("insert into nfe (emp_codigo, orc_numero, nfe_status) values (1, 100, 'E')");
        auto emissao = servico();
        ScriptedDialogs respostas{resposta};
        emissao->GeraNFe(reconstrucao());
        EXPECT_EQ(respostas.texts(),
                  QStringList{u"Esta nota não consta nas base de dados do sefaz, deseja reeditá-la?"_s});
        EXPECT_EQ(linhasNFe(), resposta == Answer::Yes ? 0 : 1);
        EXPECT_EQ(numero(), resposta == Answer::Yes ? 0 : 1234);
    }
}

TEST_F(NFeEnvio, WithoutConnectionYesEmitsInContingencyAndNoFreesTheNumber) {
    {
        auto emissao = servico();
        emissao->TemConexao = [] { return false; };
        ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
        int paginas = 0;
        ScriptedModals previa{modalStep<ReportPreview>([&](ReportPreview& p) {
            paginas = p.pageCount();
            p.close();
        })};
        emissao->GeraNFe(pedido());
        const QString chave = emissao->ZEDuNFe1().NotasFiscais()[0].NumID();
        EXPECT_GT(paginas, 0);
        EXPECT_TRUE(QFileInfo::exists(pasta.filePath(u"pdf/"_s) + chave + u"-nfe.pdf"_s));
        EXPECT_EQ(nfe("nfe_arquivo"), u"NFe"_s + chave);
        EXPECT_EQ(nfe("nfe_arquivo").size(), 47);
        EXPECT_EQ(nfe("nfe_status"), u"C"_s);
        EXPECT_EQ(numero(), 1234);
        EXPECT_EQ(emissao->ZEDuNFe1().NotasFiscais()[0].NFe().ide.tpEmis, TdfTipoEmissao::teContingencia);
    }
    db->execute("delete from nfe");
    auto emissao = servico();
    emissao->TemConexao = [] { return false; };
    ScriptedDialogs respostas{Answer::No};
    emissao->GeraNFe(pedido());
    EXPECT_EQ(numero(), 0);
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(NFeEnvio, OutcomeIsStoredWhollyOrNotAtAll) {
    db->executeDirect("create exception nfe_recusada 'gravação recusada'");
    db->executeDirect("create trigger nfe_falha for nfe before insert as begin exception nfe_recusada; end");
    auto emissao = servico();
    responder(*emissao, [](const NotaFiscal& n) { return ProtNFe(n, 539, u"Rejeição: Duplicidade de NF-e"_s); });
    ScriptedDialogs respostas{Answer::Ok};
    emissao->GeraNFe(pedido());
    EXPECT_EQ(respostas.shown().size(), 1u);
    EXPECT_EQ(numero(), 1234);
    EXPECT_EQ(linhasNFe(), 0);
    EXPECT_EQ(xmlsGravados().size(), 1);
}

}  // namespace
