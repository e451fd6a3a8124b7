/*
 * Runs the voiding of a range of invoice numbers against a local server and checks the request
 * sent, the fields filled from the answer and the files saved. The fixture prepares one valid
 * request for numbers 10 to 12; each test sets the server's answer or changes a setting, then
 * calls Executar. File names are built from the digits of the request's Id, so the tests find them
 * through `DigitosId`.
 */
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/nfeinutilizacao.h"
#include "nfe/transmission/tests/mensagemexcecao.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// The same digits are part of `DigitosId`, so the two have to change together.
const QString Cnpj = u"11222333000181"_s;  // the test certificate's company
// cUF 35, year 26, CNPJ, model 55, series 1, numbers 10 to 12.
const QString DigitosId = u"35261122233300018155001000000010000000012"_s;

QString RetInutNFe(int cStat, const QString& xMotivo) {
    // Despite the name this also covers 563, a refusal: it selects the fuller answer, with range
    // and protocol number, from which the test of a repeated range expects a processed document.
    // Other codes, such as 241, come without both.
    const bool homologada = cStat == 102 || cStat == 563;
    return u"<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut>"
           "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo + u"</xMotivo><cUF>35</cUF>"_s +
           (homologada ? u"<ano>26</ano><CNPJ>"_s + Cnpj +
                             u"</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"_s
                       : QString()) +
           u"<dhRecbto>2026-03-05T10:21:00-03:00</dhRecbto>"_s +
           (homologada ? u"<nProt>135260000000777</nProt>"_s : QString()) + u"</infInut></retInutNFe>"_s;
}

struct InutilizacaoTeste : SefazTeste {
    TNFeInutilizacao inutilizacao{componente};

    // The entry in Params sends the service's calls to the local server. The values set here have
    // to agree with `DigitosId` and with the range in RetInutNFe.
    InutilizacaoTeste() {
        componente.Configuracoes().WebServices().Params
            << u"NfeInutilizacao_4.00="_s + servidor.Url(u"/ws/nfeinutilizacao4.asmx"_s);
        inutilizacao.CNPJ = Cnpj;
        inutilizacao.mod = 55;
        inutilizacao.serie = 1;
        inutilizacao.ano = 2026;
        inutilizacao.nNFIni = 10;
        inutilizacao.nNFFin = 12;
        inutilizacao.SetJustificativa(u"Numeracao pulada por falha do sistema"_s);
    }

    // Set as the default answer, so it does not depend on path or action, and a second call
    // replaces the first. The test that voids a range twice relies on this.
    void Responder(int cStat, const QString& xMotivo) {
        servidor.RespostaPadrao({200, Soap(RetInutNFe(cStat, xMotivo))});
    }

    // `xmlsec1 --verify` of the signed request, trusting the test authority.
    bool AssinaturaConfere(const QString& assinado, QString& saida) const {
        const QString arquivo = pasta.filePath(u"assinado.xml"_s);
        writeTestFile(arquivo, assinado.toUtf8());
        QProcess xmlsec1;
        // xmlsec1 writes its report to the error channel, so both are merged for `saida` to show
        // why a check failed.
        xmlsec1.setProcessChannelMode(QProcess::MergedChannels);
        // Without a DTD xmlsec1 does not know which attribute is an identifier. This option names
        // Id of infInut, so that the signature's reference to it can be resolved.
        xmlsec1.start(u"xmlsec1"_s, {u"--verify"_s, u"--trusted-pem"_s, certificados.Caminho(u"ac.pem"_s),
                                     u"--id-attr:Id"_s, u"infInut"_s, arquivo});
        xmlsec1.waitForFinished(60000);
        saida = QString::fromUtf8(xmlsec1.readAll());
        return xmlsec1.exitStatus() == QProcess::NormalExit && xmlsec1.exitCode() == 0;
    }

    void ExpectValida(const QString& xml, const QString& schema) {
        QString erro;
        EXPECT_TRUE(componente.SSL().Validar(xml, PastaSchemas() + u'/' + schema, erro))
            << schema.toStdString() << ": " << erro.toStdString();
    }
};

}  // namespace

TEST_F(InutilizacaoTeste, GrantedVoidingSendsSignedRequestAndSavesProcessedDocument) {
    Responder(102, u"Inutilizacao de numero homologado"_s);
    QList<TStatusNFe> estados;
    // Collects each status the component passes through; the list is compared below with voiding
    // followed by idle.
    componente.OnStatusChange = [&](TZEDuDFe&) { estados << componente.Status(); };

    ASSERT_TRUE(inutilizacao.Executar());

    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos.front().caminho, "/ws/nfeinutilizacao4.asmx");
    EXPECT_EQ(pedidos.front().Cabecalho("SOAPAction"),
              "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF\"");
    const QString enviado = inutilizacao.DadosEnvio;
    // The signed text has to be in the body unchanged, since a change inside the signed element
    // would break the signature.
    EXPECT_TRUE(QString::fromUtf8(pedidos.front().corpo).contains(enviado));
    EXPECT_TRUE(enviado.startsWith(u"<inutNFe "_s)) << enviado.left(80).toStdString();
    ExpectValida(enviado, u"inutNFe_v4.00.xsd"_s);
    QString saida;
    EXPECT_TRUE(AssinaturaConfere(enviado, saida)) << saida.toStdString();
    EXPECT_TRUE(enviado.contains(u"<xJust>Numeracao pulada por falha do sistema</xJust>"_s));

    // "ID" and 41 digits: the year 2026 shrinks to 26, the series is padded to three digits and
    // each number to nine, so 10 becomes 000000010.
    EXPECT_EQ(inutilizacao.Id, u"ID"_s + DigitosId);
    EXPECT_EQ(inutilizacao.cStat, 102);
    EXPECT_EQ(inutilizacao.nProt, u"135260000000777"_s);
    EXPECT_EQ(inutilizacao.MensagemRetorno, u"Inutilizacao de numero homologado"_s);
    EXPECT_EQ(estados, (QList<TStatusNFe>{TStatusNFe::stInutilizacao, TStatusNFe::stOcioso}));
    // The log shows converted values: cUF 35 as SP, and the time 2026-03-05T10:21:00-03:00 as
    // 05/03/2026 10:21:00.
    EXPECT_TRUE(
        logs.contains(u"Versão Layout: 4.00 \r\nAmbiente: 2 \r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\n"
                      "Status Código: 102 \r\nStatus Descrição: Inutilizacao de numero homologado \r\n"
                      "UF: SP \r\nRecebimento: 05/03/2026 10:21:00 \r\n"_s))
        << logs.join(u"|"_s).toStdString();

    const QString proc = PastaDocs() + u'/' + DigitosId + u"-procInutNFe.xml"_s;
    EXPECT_EQ(inutilizacao.NomeArquivoProc, proc);
    EXPECT_TRUE(inutilizacao.XMLProcInutNFe.startsWith(
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"4.00\" "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><inutNFe "_s));
    EXPECT_EQ(Ler(proc), inutilizacao.XMLProcInutNFe);
    ExpectValida(Ler(proc), u"procInutNFe_v4.00.xsd"_s);
    // The request and the answer are each saved in a file of their own, next to the processed
    // document that joins them.
    EXPECT_TRUE(Ler(PastaDocs() + u'/' + DigitosId + u"-ped-inu.xml"_s).contains(u"<Signature"_s));
    EXPECT_TRUE(Ler(PastaDocs() + u'/' + DigitosId + u"-inu.xml"_s).contains(u"<cStat>102</cStat>"_s));
}

TEST_F(InutilizacaoTeste, RefusalReturnsFalseAndSavesNoProcessedDocument) {
    const QString xMotivo = u"Rejeicao: Um numero da faixa ja foi utilizado"_s;
    Responder(241, xMotivo);

    EXPECT_FALSE(inutilizacao.Executar());
    EXPECT_EQ(inutilizacao.cStat, 241);
    EXPECT_EQ(inutilizacao.MensagemRetorno, xMotivo);
    EXPECT_TRUE(inutilizacao.XMLProcInutNFe.isEmpty());
    EXPECT_EQ(QDir(PastaDocs()).entryList({u"*procInutNFe*"_s}, QDir::Files), QStringList());
    // The answer is saved even when refused; only the processed document is left out.
    EXPECT_TRUE(Ler(PastaDocs() + u'/' + DigitosId + u"-inu.xml"_s).contains(u"<cStat>241</cStat>"_s));
}

// Voiding a range again: the authority answers that it was voided before;
// the granted voiding's file stays the shop's proof, the refusal is logged.
TEST_F(InutilizacaoTeste, RangeVoidedBeforeKeepsTheProofAndLogsTheRefusal) {
    Responder(102, u"Inutilizacao de numero homologado"_s);
    ASSERT_TRUE(inutilizacao.Executar());
    const QString prova = PastaDocs() + u'/' + DigitosId + u"-procInutNFe.xml"_s;
    // Kept to compare with the file after the second attempt, which must not overwrite it.
    const QString concedida = Ler(prova);
    ASSERT_TRUE(concedida.contains(u"<nProt>135260000000777</nProt>"_s));

    const QString xMotivo = u"Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa de inutilizacao"_s;
    Responder(563, xMotivo);
    EXPECT_FALSE(inutilizacao.Executar());
    EXPECT_EQ(inutilizacao.cStat, 563);
    EXPECT_EQ(inutilizacao.MensagemRetorno, xMotivo);

    EXPECT_EQ(Ler(prova), concedida);
    // The refusal has the same Id digits, so the status code in the name is what keeps it apart
    // from the proof.
    const QString recusa = PastaDocs() + u'/' + DigitosId + u"-procInutNFe-563.xml"_s;
    EXPECT_EQ(inutilizacao.NomeArquivoProc, recusa);
    EXPECT_EQ(Ler(recusa), inutilizacao.XMLProcInutNFe);
    EXPECT_TRUE(inutilizacao.XMLProcInutNFe.contains(u"<cStat>563</cStat>"_s));
    ExpectValida(Ler(recusa), u"procInutNFe_v4.00.xsd"_s);
}

TEST_F(InutilizacaoTeste, JustificationIsTrimmedAndNeedsFifteenCharacters) {
    const QString anterior = inutilizacao.Justificativa();
    // Three spaces are trimmed to nothing, which raises the message for a missing text, not the
    // one for a short text.
    EXPECT_EQ(Mensagem([&] { inutilizacao.SetJustificativa(u"   "_s); }),
              u"Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletrônica"_s);
    // 18 characters as typed but 14 once trimmed, so the length must be counted after trimming.
    EXPECT_EQ(Mensagem([&] { inutilizacao.SetJustificativa(u"  12345678901234  "_s); }),
              u"A Justificativa para Inutilização de numeração da Nota Fiscal Eletrônica deve ter no mínimo 15 "
              "caracteres"_s);
    // A refused text leaves the earlier one in place.
    EXPECT_EQ(inutilizacao.Justificativa(), anterior);

    // Exactly 15 characters after trimming, the shortest text accepted.
    inutilizacao.SetJustificativa(u"  123456789012345 \t"_s);
    EXPECT_EQ(inutilizacao.Justificativa(), u"123456789012345"_s);
}

TEST_F(InutilizacaoTeste, UnknownModelRaisesBeforeAnythingIsSentOrSaved) {
    inutilizacao.mod = 57;
    EXPECT_EQ(Mensagem([&] { inutilizacao.Executar(); }), u"Modelo Inválido: 57"_s);
    // The model is checked first: no request reached the server, no file was written and the
    // status is idle.
    EXPECT_TRUE(servidor.Pedidos().empty());
    EXPECT_TRUE(QDir(PastaDocs()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(componente.Status(), TStatusNFe::stOcioso);
}

TEST_F(InutilizacaoTeste, FilesSeparatedByCnpjGoToTheCompanysVoidingFolder) {
    componente.Configuracoes().Arquivos().SepararPorCNPJ = true;
    Responder(102, u"Inutilizacao de numero homologado"_s);

    ASSERT_TRUE(inutilizacao.Executar());

    const QString pastaCnpj = PastaDocs() + u'/' + Cnpj + u'/';
    EXPECT_EQ(inutilizacao.NomeArquivoProc, pastaCnpj + DigitosId + u"-procInutNFe.xml"_s);
    // All three files must go to the company's folder, not just the processed document.
    for (const QString& sufixo : {u"ped-inu"_s, u"inu"_s, u"procInutNFe"_s})
        EXPECT_TRUE(QFile::exists(pastaCnpj + DigitosId + u'-' + sufixo + u".xml"_s)) << sufixo.toStdString();
}

TEST_F(InutilizacaoTeste, ModelAndLayoutChooseTheServiceAndItsAction) {
    // A line in brackets opens a section for the entries after it. The first 3.10 address stands
    // before any section and joins the 4.00 one set by the fixture; the others belong to BA and to
    // model 65 in SP.
    componente.Configuracoes().WebServices().Params
        << u"NfeInutilizacao_3.10="_s + servidor.Url(u"/ws/sp-inutilizacao2.asmx"_s) << u"[NFe_BA_H]"_s
        << u"NfeInutilizacao_3.10="_s + servidor.Url(u"/ws/ba-inutilizacao.asmx"_s) << u"[NFCe_SP_H]"_s
        << u"NfeInutilizacao_4.00="_s + servidor.Url(u"/ws/nfce-inutilizacao4.asmx"_s);
    Responder(102, u"Inutilizacao de numero homologado"_s);
    const QByteArray wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";
    struct Caso {
        TdfVersaoDF versao;
        QString uf;
        int mod;
        QByteArray caminho;
        QByteArray acao;
    };
    // The first two cases must find their address in a section. The third has none for SP with
    // model 55 and falls back to the general 3.10 entry. The form of the action differs too: in
    // the last case it ends with the service name, without a method.
    const Caso casos[] = {
        {TdfVersaoDF::ve400, u"SP"_s, 65, "/ws/nfce-inutilizacao4.asmx", wsdl + "NFeInutilizacao4/nfeInutilizacaoNF"},
        {TdfVersaoDF::ve310, u"BA"_s, 55, "/ws/ba-inutilizacao.asmx", wsdl + "NfeInutilizacao/NfeInutilizacao"},
        {TdfVersaoDF::ve310, u"SP"_s, 55, "/ws/sp-inutilizacao2.asmx", wsdl + "NfeInutilizacao2"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caminho.toStdString());
        componente.Configuracoes().Geral().VersaoDF = caso.versao;
        componente.Configuracoes().WebServices().SetUF(caso.uf);
        inutilizacao.mod = caso.mod;

        ASSERT_TRUE(inutilizacao.Executar());
        // Requests pile up over the loop, so the last one belongs to the current case.
        const PedidoRecebido pedido = servidor.Pedidos().back();
        EXPECT_EQ(pedido.caminho, caso.caminho);
        EXPECT_EQ(pedido.Cabecalho("SOAPAction"), '"' + caso.acao + '"');
    }
}

TEST_F(InutilizacaoTeste, EscapedAnswerWithItsOwnDeclarationStillMakesAValidProcessedDocument) {
    // The whole answer, declaration included, is escaped and travels as text inside the result
    // element, so it must be unescaped before it can be read as XML.
    const QString escapado =
        (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + RetInutNFe(102, u"Homologado"_s)).toHtmlEscaped();
    servidor.RespostaPadrao(
        {200, (u"<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
               "<nfeInutilizacaoNFResult xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeInutilizacao2\">"_s +
               escapado + u"</nfeInutilizacaoNFResult></soap:Body></soap:Envelope>"_s)
                  .toUtf8()});

    ASSERT_TRUE(inutilizacao.Executar());
    // XML allows a declaration only at the very start, so the answer's own must be gone once it is
    // placed inside the processed document.
    EXPECT_EQ(inutilizacao.XMLProcInutNFe.count(u"<?xml"_s), 1);
    ExpectValida(Ler(inutilizacao.NomeArquivoProc), u"procInutNFe_v4.00.xsd"_s);
}
