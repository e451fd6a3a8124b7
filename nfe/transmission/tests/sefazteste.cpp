/*
 * Points an NF-e component at the loopback server and builds the XML that server answers with. The
 * answer builders nest: ProtNFe gives the protocol that RetConsReciNFe takes in a list and
 * RetConsSitNFe embeds, and Soap wraps a finished answer as the bytes handed to the server. Sign a
 * note before building its protocol, because the note's key and digest are copied at that moment.
 */
#include "nfe/transmission/tests/sefazteste.h"

#include "nfe/model/nfe.h"
#include "nfe/model/tests/nfewfixture.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/pastaprograma.h"

#include <QFile>

// Shared by RetEnviNFe and RetConsReciNFe, so that the receipt given for a batch is the one its
// query answers for.
const QString SefazTeste::Recibo = u"351000000012345"_s;

SefazTeste::SefazTeste() {
    TConfiguracoesNFe& conf = componente.Configuracoes();
    conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    conf.Certificados().SetDadosPFX(certificados.pfxEmpresa);
    conf.Certificados().SetSenha(certificados.senha);
    conf.Arquivos().SetPathSalvar(PastaDocs());
    conf.WebServices().SetUF(u"SP"_s);
    conf.WebServices().Ambiente = TdfTipoAmbiente::taHomologacao;
    // Laid out as an INI section, one `service=address` entry a line. It is built here because the
    // addresses come from the running server.
    conf.WebServices().Params = QStringList{
        u"[NFe_SP_H]"_s,
        u"NfeAutorizacao_4.00="_s + servidor.Url(u"/ws/nfeautorizacao4.asmx"_s),
        u"NfeRetAutorizacao_4.00="_s + servidor.Url(u"/ws/nferetautorizacao4.asmx"_s),
        u"NfeStatusServico_4.00="_s + servidor.Url(u"/ws/nfestatusservico4.asmx"_s),
        u"NfeConsultaProtocolo_4.00="_s + servidor.Url(u"/ws/nfeconsultaprotocolo4.asmx"_s),
    };
    // The server's certificate is issued by this same test CA; without the file the component
    // would have no reason to trust it.
    const QString ca = certificados.Caminho(u"ac.pem"_s);
    writeTestFile(ca, certificados.ac.pem());
    componente.SSL().ArquivoCA = ca;
    componente.OnGerarLog = [this](const QString& linha, bool&) { logs << linha; };
}

QString SefazTeste::Ler(const QString& arquivo) {
    QFile entrada(arquivo);
    return entrada.open(QIODevice::ReadOnly) ? QString::fromUtf8(entrada.readAll()) : QString();
}

QString SefazTeste::PastaSchemas() { return PastaPrograma() + u"Schemas"_s; }

// The fixture fills the whole note first, so the environment and number must be set after it or
// they would be overwritten.
NotaFiscal& SefazTeste::AdicionarNota(int nNF) {
    NotaFiscal& nota = componente.NotasFiscais().Add();
    nfewfixture::preencherNotaCompleta(nota.NFe());
    nota.NFe().ide.tpAmb = TdfTipoAmbiente::taHomologacao;
    nota.NFe().ide.nNF = nNF;
    return nota;
}

// `xml` goes in unescaped and in mid-document, so it must be well formed and carry no XML
// declaration of its own.
QByteArray SefazTeste::Soap(const QString& xml) {
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFe\">"_s +
            xml + u"</nfeResultMsg></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

// Only 103 brings a receipt; with another cStat the answer has no infRec, as for a refused batch.
QString SefazTeste::RetEnviNFe(int cStat, const QString& xMotivo) {
    return u"<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><cUF>35</cUF><dhRecbto>2026-03-05T10:21:00-03:00</dhRecbto>"_s +
           (cStat == 103 ? u"<infRec><nRec>"_s + Recibo + u"</nRec><tMed>1</tMed></infRec>"_s : QString()) +
           u"</retEnviNFe>"_s;
}

// cStat and xMotivo speak for the batch; each protocol carries its own pair, such as 104 here and
// 100 for the note.
QString SefazTeste::RetConsReciNFe(int cStat, const QString& xMotivo, const QStringList& protocolos) {
    return u"<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><nRec>"_s +
           Recibo + u"</nRec><cStat>"_s + QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><cUF>35</cUF><dhRecbto>2026-03-05T10:22:00-03:00</dhRecbto>"_s + protocolos.join(QString()) +
           u"</retConsReciNFe>"_s;
}

QString SefazTeste::ProtNFe(const NotaFiscal& nota, int cStat, const QString& xMotivo, const QString& digVal) {
    // Number 123 is padded to 00123 and gives 135260000000123. Padding does not cut, so a number
    // above 99999 makes the protocol longer than 15 digits.
    const QString nProt = u"1352600000"_s + QString::number(nota.NFe().ide.nNF).rightJustified(5, u'0');
    return u"<protNFe versao=\"4.00\"><infProt Id=\"ID"_s + nProt +
           u"\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"_s + nota.NumID() +
           u"</chNFe><dhRecbto>2026-03-05T10:22:00-03:00</dhRecbto><nProt>"_s + nProt + u"</nProt><digVal>"_s +
           (digVal.isEmpty() ? nota.NFe().Signature.DigestValue : digVal) + u"</digVal><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo + u"</xMotivo></infProt></protNFe>"_s;
}

QString SefazTeste::RetConsSitNFe(const NotaFiscal& nota, int cStat, const QString& xMotivo) {
    return u"<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><cUF>35</cUF><dhRecbto>2026-03-05T11:00:00-03:00</dhRecbto><chNFe>"_s + nota.NumID() +
           u"</chNFe>"_s + ProtNFe(nota, cStat, xMotivo) + u"</retConsSitNFe>"_s;
}
