/*
 * Runs the CSC administration call against the fixture's test server and checks both ends of the
 * exchange. The fixture points the service address at that server and fills in a revocation; each
 * test then sets the canned answer, calls Executar and looks at the request received, the parsed
 * answer, the log and the status changes. The last test takes the address away and expects an
 * error before anything is sent.
 */
#include "nfe/model/retadmcscnfce.h"
#include "nfe/transmission/administrarcscnfce.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/tests/mensagemexcecao.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"

#include <QFile>

namespace {

const QString CaminhoCSC = u"/ws/cscnfce.asmx"_s;

// Only the status code and the reason vary; the CSC data stay the same, also in answers that stand
// for a refusal.
QString RetAdmCscNFCe(int cStat, const QString& xMotivo) {
    return u"<retAdmCscNFCe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<indOp>3</indOp><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><dadosCsc><idCsc>000002</idCsc><codigoCsc>A1B2C3D4E5F6G7H8</codigoCsc></dadosCsc>"
           "</retAdmCscNFCe>"_s;
}

// Every test starts from a complete revocation request, so it changes only what it is about.
struct AdministrarCSCTeste : SefazTeste {
    TAdministrarCSCNFCe csc{componente};

    AdministrarCSCTeste() {
        componente.Configuracoes().Geral().SetModeloDF(TdfModeloDF::moNFCe);
        // Written as services table text: a section for model, state and environment, then a key
        // of service name and version. It leads the call to the test server.
        componente.Configuracoes().WebServices().Params << u"[NFCe_SP_H]"_s
                                                        << u"AdministrarCSCNFCe_1.00="_s + servidor.Url(CaminhoCSC);
        csc.raizCNPJ = u"11222333"_s;
        csc.indOp = TdfIndOperacao::ioRevogaCSC;
        // Sent padded to six digits: the request is expected to carry 000002.
        csc.idCsc = 2;
        csc.codigoCsc = u"A1B2C3D4E5F6G7H8"_s;
    }
};

}  // namespace

TEST_F(AdministrarCSCTeste, RevocationGoesToTheStateServiceAndKeepsTheAnswer) {
    servidor.RespostaPadrao({200, Soap(RetAdmCscNFCe(151, u"Revogado CSC com sucesso"_s))});
    QList<TStatusNFe> estados;
    // Records the status at each change, so the order can be compared at the end.
    componente.OnStatusChange = [&](TZEDuDFe&) { estados << componente.Status(); };

    ASSERT_TRUE(csc.Executar());

    const PedidoRecebido pedido = servidor.Pedidos().back();
    EXPECT_EQ(pedido.caminho, CaminhoCSC.toUtf8());
    const QString corpo = QString::fromUtf8(pedido.corpo);
    // Compared as one unbroken run of text, which fixes the element order, both namespaces and the
    // zero padding, not just the values.
    EXPECT_TRUE(
        corpo.contains(u"<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\">"
                       "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                       "<tpAmb>2</tpAmb><indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc>"
                       "<idCsc>000002</idCsc><codigoCsc>A1B2C3D4E5F6G7H8</codigoCsc></dadosCsc>"
                       "</admCscNFCe></nfeDadosMsg>"_s))
        << corpo.toStdString();
    const QString acao = QString::fromUtf8(pedido.Cabecalho("SOAPAction"));
    EXPECT_TRUE(acao.contains(u"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe"_s)) << acao.toStdString();

    EXPECT_EQ(csc.MensagemRetorno, u"Revogado CSC com sucesso"_s);
    EXPECT_EQ(csc.retAdmCscNFCe->dadosCsc.GetItem(0).codigoCsc, u"A1B2C3D4E5F6G7H8"_s);
    // The log takes these values from the answer, one per line, with a blank before each line
    // break.
    EXPECT_TRUE(
        logs.contains(u"Versão Layout: 1.00 \r\nAmbiente: 2 \r\nStatus Código: 151 \r\n"
                      "Status Descrição: Revogado CSC com sucesso \r\n"_s))
        << logs.join(u'|').toStdString();
    // Exactly two changes: into the CSC status and back to idle.
    EXPECT_EQ(estados, (QList<TStatusNFe>{TStatusNFe::stAdmCSC, TStatusNFe::stOcioso}));
}

TEST_F(AdministrarCSCTeste, OnlyTheAnswers150To153AreSuccess) {
    const struct {
        // 150 and 153 are the ends of the accepted range; 149 and 154 lie just outside it.
        int cStat;
        bool sucesso;
    } casos[] = {{149, false}, {150, true}, {153, true}, {154, false}};
    for (const auto& caso : casos) {
        servidor.RespostaPadrao({200, Soap(RetAdmCscNFCe(caso.cStat, u"Motivo"_s))});
        // The same object runs every case, so a result left over from the previous call would show
        // up here.
        EXPECT_EQ(csc.Executar(), caso.sucesso) << caso.cStat;
        // The code is parsed for refused answers too, so a caller can tell why Executar returned
        // false.
        EXPECT_EQ(csc.retAdmCscNFCe->cStat, caso.cStat);
    }
}

// The built-in table knows no CSC address: a state without one in the
// services file gets a message telling where it goes, and nothing is sent.
TEST_F(AdministrarCSCTeste, StateWithoutAddressIsToldWhereItGoesAndNothingIsSent) {
    TConfiguracoesNFe& conf = componente.Configuracoes();
    // Removes the address the fixture added, so the lookup has only the built-in table and the
    // named file to go by.
    conf.WebServices().Params.clear();
    conf.Arquivos().SetIniServicos(pasta.filePath(u"ZEDuNFeServicos.ini"_s));
    conf.WebServices().SetUF(u"CE"_s);
    int transmissoes = 0;
    // Counts attempts on the component's side, while the empty request list below shows the same
    // on the server's side.
    componente.OnTransmit = [&](const QString&, const QString&, const QString&, const QString&, QString&, int&, int&) {
        ++transmissoes;
    };

    EXPECT_EQ(Mensagem([&] { csc.Executar(); }),
              u"Endereço do serviço de administração do CSC da NFC-e desconhecido para a UF CE.\r\n"
              "Informe-o no arquivo ZEDuNFeServicos.ini ao lado do programa, seção NFCe_CE_H, "
              "chave AdministrarCSCNFCe."_s);
    EXPECT_EQ(transmissoes, 0);
    EXPECT_TRUE(servidor.Pedidos().empty());
    EXPECT_FALSE(QFile::exists(PastaDocs()));  // no request saved either
    // The component must return to idle even though the call ended in an exception.
    EXPECT_EQ(componente.Status(), TStatusNFe::stOcioso);
}
