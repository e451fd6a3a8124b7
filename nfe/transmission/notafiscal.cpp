/*
 * Keeps one note both as data and as XML and takes it through generating, signing, validating,
 * saving, printing and mailing. The writer and the reader work on the same TNFe, so what LerXML
 * reads is what GerarXML writes next. Methods here store XML through SetXMLNota, which keeps the
 * plain and the signed text in step. Assinar generates the XML itself, and saving or mailing
 * generates it when there is none; Validar does not, so XML must have been generated or read
 * before it.
 */
#include "nfe/transmission/notafiscal.h"

#include "nfe/model/nfe.h"
#include "nfe/model/nfer.h"
#include "nfe/model/nfew.h"
#include "nfe/model/textutils.h"
#include "nfe/model/timezoneconf.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/resptecconf.h"
#include "nfe/transmission/vinculodanfe.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/clock/shopclock.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString DeclaracaoPadraoUTF8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;

// Looks at the first 50 characters only, in any case, and wants "utf-8" after "encoding". The
// standard declaration has 38 characters and fits; a mention of UTF-8 further into the note does
// not count.
bool DeclaraUTF8(const QString& xml) {
    const QString inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(u"encoding"_s);
    return encoding >= 0 && inicio.indexOf(u"utf-8"_s, encoding) > encoding;
}

// Returns the text of the first element with this name, with or without a prefix, and an empty
// string when there is none. The tag goes into the pattern unescaped, so it must be a plain name.
QString ElementoAssinatura(const QString& xml, const QString& tag) {
    const QRegularExpression padrao(u"<(?:\\w+:)?"_s + tag + u"[^>]*>([^<]*)</"_s);
    return padrao.match(xml).captured(1).trimmed();
}

// An empty folder stays empty, since adding a slash would turn it into the root folder.
QString ComBarra(QString pasta) {
    if (!pasta.isEmpty() && !pasta.endsWith(u'/') && !pasta.endsWith(u'\\')) pasta += u'/';
    return pasta;
}

}  // namespace

// The class must declare nfe_ before nfeW_ and nfeR_, because members are initialised in
// declaration order and both take *nfe_. Model, version, environment and emission type are copied
// from the configuration at this moment, so a later change there does not reach a note that
// already exists.
NotaFiscal::NotaFiscal(TZEDuNFe& dono)
    : dono_(dono), nfe_(std::make_unique<TNFe>()), nfeW_(std::make_unique<TNFeW>(*nfe_)),
      nfeR_(std::make_unique<TNFeR>(*nfe_)) {
    const TConfiguracoesNFe& conf = dono_.Configuracoes();
    TIde& ide = nfe_->ide;
    ide.mod = conf.Geral().ModeloDFCodigo();
    nfe_->infNFe.versao = VersaoDFToDbl(conf.Geral().VersaoDF);
    ide.tpNF = TdfTipoNFe::tnSaida;
    ide.indPag = TdfIndicadorPagamento::ipVista;
    ide.verProc = u"ZEDuNFe"_s;
    ide.tpAmb = conf.WebServices().Ambiente;
    ide.tpEmis = conf.Geral().FormaEmissao;
    if (dono_.DANFE()) ide.tpImp = dono_.DANFE()->TipoDANFE();
    nfe_->Emit.enderEmit.xPais = u"BRASIL"_s;
    nfe_->Emit.enderEmit.cPais = 1058;
    nfe_->Emit.enderEmit.nro = u"SEM NUMERO"_s;
    nfe_->dest.enderDest.xPais = u"BRASIL"_s;
    nfe_->dest.enderDest.cPais = 1058;
}

NotaFiscal::~NotaFiscal() = default;

// Keeps only the digits of the Id, so "NFe35" gives "35". File names, the QR code and the search
// for a note's key build on this form.
QString NotaFiscal::NumID() const { return digitsOnly(nfe_->infNFe.Id); }
int NotaFiscal::cStat() const { return nfe_->procNFe.cStat; }
QString NotaFiscal::Msg() const { return nfe_->procNFe.xMotivo; }
bool NotaFiscal::Confirmada() const { return TZEDuNFe::StatusConfirmado(cStat()); }
bool NotaFiscal::Processada() const { return TZEDuNFe::StatusProcessado(cStat()); }

QString NotaFiscal::GerarXML() {
    // Generating can change the Id, so the old one is kept to tell whether the file name has to
    // follow.
    const QString idAnterior = nfe_->infNFe.Id;
    const TConfiguracoesNFe& conf = dono_.Configuracoes();
    const TGeralConfNFe& geral = conf.Geral();
    TGeradorOpcoes& opcoes = nfeW_->Gerador.Opcoes;
    opcoes.FormatoAlerta = geral.FormatoAlerta();
    opcoes.RetirarAcentos = geral.RetirarAcentos;
    opcoes.RetirarEspacos = geral.RetirarEspacos;
    opcoes.IdentarXML = geral.IdentarXML;
    nfeW_->Opcoes.NormatizarMunicipios = conf.Arquivos().NormatizarMunicipios;
    nfeW_->Opcoes.PathArquivoMunicipios = conf.Arquivos().PathArquivoMunicipios;
    nfeW_->Opcoes.CamposFatObrigatorios = geral.CamposFatObrigatorios;
    nfeW_->Opcoes.ForcarGerarTagRejeicao938 = geral.ForcarGerarTagRejeicao938;
    nfeW_->Opcoes.GerarTXTSimultaneamente = false;
    TimeZoneConf().Assign(conf.WebServices().TimeZoneConf);
    nfeW_->IdCSRT = conf.RespTec().IdCSRT;
    nfeW_->CSRT = conf.RespTec().CSRT;

    nfeW_->GerarXml();
    // Unless the new text holds a signature element, this also empties the signed copy.
    SetXMLNota(nfeW_->Gerador.ArquivoFormatoXML);
    // The file name contains the key, so a changed Id gets a new name in the same folder. A name
    // that was never set stays empty.
    if (!NomeArquivo.isEmpty() && nfe_->infNFe.Id != idAnterior)
        NomeArquivo = CalcularNomeArquivoCompleto({}, QFileInfo(NomeArquivo).path());
    alertas_ = nfeW_->Gerador.ListaDeAlertas.join(u"\r\n"_s);
    return xmlNota_;
}

void NotaFiscal::Assinar() {
    TDFeSSL& ssl = dono_.SSL();
    if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(nfe_->Emit.CNPJCPF);
    // Generates again even when XML is present, so the signature covers the current data and not
    // an older text.
    GerarXML();
    SetXMLNota(ssl.Assinar(xmlNota_, u"NFe"_s, u"infNFe"_s));
    xmlNotaAssinada_ = xmlNota_;

    // GerarXML works from nfe_ alone, so the signature has to be copied into it to survive the
    // second generation below. The QR code needs DigestValue as well.
    TSignature& assinatura = nfe_->Signature;
    static const QRegularExpression uri(u"<(?:\\w+:)?Reference\\s+URI=\"([^\"]*)\""_s);
    assinatura.URI = uri.match(xmlNotaAssinada_).captured(1);
    assinatura.DigestValue = ElementoAssinatura(xmlNotaAssinada_, u"DigestValue"_s);
    assinatura.SignatureValue = ElementoAssinatura(xmlNotaAssinada_, u"SignatureValue"_s);
    assinatura.X509Certificate = ElementoAssinatura(xmlNotaAssinada_, u"X509Certificate"_s);

    // The QR code contains the digest, which exists only after signing, so model 65 is generated a
    // second time. The signature covers infNFe and the supplement stands beside it, so it stays
    // valid as long as infNFe comes out unchanged.
    if (nfe_->ide.mod == 65) {
        const TIde& ide = nfe_->ide;
        // A foreign identification takes precedence over CNPJCPF; with both empty the consumer is
        // passed as empty.
        const QString consumidor =
            (nfe_->dest.idEstrangeiro.isEmpty() ? nfe_->dest.CNPJCPF : nfe_->dest.idEstrangeiro).trimmed();
        const double versao = nfe_->infNFe.GetVersao();
        nfe_->infNFeSupl.qrCode =
            dono_.URLQRCode(ide.cUF, ide.tpAmb, NumID(), consumidor, ide.dEmi, nfe_->total.ICMSTot.vNF,
                            nfe_->total.ICMSTot.vICMS, assinatura.DigestValue, versao);
        if (versao >= 4) nfe_->infNFeSupl.urlChave = dono_.URLConsultaNFCe(ide.cUF, ide.tpAmb, versao);
        GerarXML();
    }

    const TArquivosConfNFe& arquivos = dono_.Configuracoes().Arquivos();
    // Skipped when only processed notes are to be saved. A name worked out here is used for this
    // save and not kept in NomeArquivo.
    if (arquivos.Salvar && !arquivos.SalvarApenasNFeProcessadas)
        dono_.Gravar(NomeArquivo.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArquivo, xmlNotaAssinada_);
}

void NotaFiscal::Validar() {
    const QString xml = xmlNotaAssinada_.isEmpty() ? xmlNota_ : xmlNotaAssinada_;
    // Cuts the note out of any surrounding document, such as a processed one, and gives it a
    // declaration of its own. The 6 is the length of the closing tag, which must be included. If
    // either tag is not found, the whole text is validated.
    const qsizetype inicio = xml.indexOf(u"<NFe xmlns"_s);
    const qsizetype fim = inicio < 0 ? -1 : xml.indexOf(u"</NFe>"_s, inicio);
    const QString documento = fim < 0 ? xml : DeclaracaoPadraoUTF8 + xml.mid(inicio, fim + qsizetype(6) - inicio);

    bool ok = false;
    TdfVersaoDF versao = DblToVersaoDF(ok, nfe_->infNFe.GetVersao());
    const TdfModeloDF modelo = nfe_->ide.mod == 65 ? TdfModeloDF::moNFCe : TdfModeloDF::moNFe;
    // Version, model and state decide which service the note would go to, and the schema file
    // follows from that.
    const TLayOutNFe layout = TZEDuNFe::UsaAutorizacao(versao, modelo, nfe_->ide.cUF) ? TLayOutNFe::lyNfeAutorizacao
                                                                                      : TLayOutNFe::lyNfeRecepcao;
    const QString schema = dono_.ArquivoSchemaServico(layout, nfe_->infNFe.GetVersao());
    QString erro;
    if (dono_.SSL().Validar(documento, schema, erro)) return;
    // Both texts are kept whichever one is raised: the short one with the generator's alerts, and
    // the full one with the schema error added.
    erroValidacao_ =
        u"Falha na validação dos dados da nota: "_s + QString::number(nfe_->ide.nNF) + u"\r\n"_s + alertas_;
    erroValidacaoCompleto_ = erroValidacao_ + u"\r\n"_s + erro;
    dono_.GerarException(dono_.Configuracoes().Geral().ExibirErroSchema ? erroValidacaoCompleto_ : erroValidacao_);
}

bool NotaFiscal::LerXML(const QString& xml) {
    SetXMLNota(xml);
    QString texto = xml;
    // Only the reader's copy loses the default namespace. The stored text keeps it, because the
    // namespace is part of what a signature covers.
    texto.remove(u" xmlns=\""_s + dono_.GetNameSpaceURI() + u'"');
    nfeR_->Leitor.Arquivo = texto;
    nfeR_->LerXml();
    return true;
}

// The key is the file name, so a note whose Id has no digits raises an error here instead of being
// saved without a name.
QString NotaFiscal::CalcularNomeArquivo() const {
    const QString chave = NumID();
    if (chave.isEmpty()) dono_.GerarException(u"ID Inválido. Impossível Salvar XML"_s);
    return chave + u"-nfe.xml"_s;
}

QString NotaFiscal::CalcularPathArquivo() const {
    TArquivosConfNFe& arquivos = dono_.Configuracoes().Arquivos();
    // The folder follows either the issue date or the current time, so without EmissaoPathNFe the
    // same note can land in another folder on another day.
    const QDateTime data = arquivos.EmissaoPathNFe ? nfe_->ide.dEmi : shopNow();
    return ComBarra(arquivos.GetPathNFe(data, nfe_->Emit.CNPJCPF, nfe_->ide.mod));
}

// A name that already contains a slash or backslash counts as a full path, and pasta is ignored.
// With nome empty and pasta "/out", a key of 35 gives "/out/35-nfe.xml".
QString NotaFiscal::CalcularNomeArquivoCompleto(QString nome, QString pasta) const {
    if (nome.isEmpty()) nome = CalcularNomeArquivo();
    if (nome.contains(u'/') || nome.contains(u'\\')) return nome;
    pasta = pasta.isEmpty() ? CalcularPathArquivo() : ComBarra(pasta);
    return pasta + nome;
}

bool NotaFiscal::GravarXML(const QString& nome, const QString& pasta) {
    if (xmlNota_.isEmpty()) GerarXML();
    // Remembered so that a later Assinar saves to the same file.
    NomeArquivo = CalcularNomeArquivoCompleto(nome, pasta);
    return dono_.Gravar(NomeArquivo, xmlNota_);
}

void NotaFiscal::GravarStream(QBuffer& stream) {
    if (xmlNota_.isEmpty()) GerarXML();
    // QBuffer ignores setData while it is open, so it is closed first. Opening it again puts the
    // reading position at the start.
    stream.close();
    stream.setData(xmlNota_.toUtf8());
    stream.open(QIODevice::ReadOnly);
}

void NotaFiscal::Imprimir() {
    if (!dono_.DANFE())
        dono_.GerarException(u"Componente DA"_s + ModeloDFToPrefixo(dono_.Configuracoes().Geral().ModeloDF()) +
                             u" não associado."_s);
    dono_.DANFE()->ImprimirDANFE(nfe_.get());
}

void NotaFiscal::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem, bool anexarPDF,
                             const QStringList& cc, const QStringList& anexos) {
    if (!dono_.MAIL) dono_.GerarException(u"Componente REZoRodo não associado"_s);
    QStringList arquivos = anexos;
    // Lives only until this method returns, so dono_.EnviarEmail must have finished with it by
    // then.
    QBuffer stream;
    GravarStream(stream);
    if (anexarPDF && dono_.DANFE()) {
        dono_.DANFE()->ImprimirDANFEPDF(nfe_.get());
        // The path is rebuilt here, not returned by the printing call, so it must match the name
        // under which the DANFE component writes its PDF. With no such component the mail goes out
        // without a PDF.
        arquivos << ComBarra(dono_.DANFE()->PathPDF()) + NumID() + u"-nfe.pdf"_s;
    }
    dono_.EnviarEmail(para, assunto, mensagem, cc, arquivos, &stream, NumID() + u"-nfe.xml"_s);
}

// Signs on demand, so a plain read can regenerate the XML, write a file and raise whatever Assinar
// raises.
QString NotaFiscal::GetXMLAssinado() {
    if (xmlNotaAssinada_.isEmpty()) Assinar();
    return xmlNotaAssinada_;
}

void NotaFiscal::SetXMLNota(const QString& xml) {
    // A text that does not declare UTF-8 has its declaration replaced by the standard one.
    xmlNota_ = DeclaraUTF8(xml) ? xml : DeclaracaoPadraoUTF8 + SemDeclaracao(xml);
    // The signed copy is either the same text or empty, and other methods take empty to mean "not
    // signed". This only looks for the element and does not check the signature.
    xmlNotaAssinada_ = xmlNota_.contains(u"<signature"_s, Qt::CaseInsensitive) ? xmlNota_ : QString();
}
