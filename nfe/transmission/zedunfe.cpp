/*
 * Drives the NF-e operations on top of the base component: sending batches, querying, sending
 * events, and building the consultation address, QR code address and contingency digits. The
 * notes, the event batch and the web services are owned here and work on shared state: callers
 * fill NotasFiscais or EventoNFe, then an operation checks the batch, completes it and runs the
 * web service, whose object keeps the answer. Service addresses and schema versions come from the
 * base class look-ups, fed with the configured model, place, environment and version.
 */
#include "nfe/transmission/zedunfe.h"

#include "nfe/model/eventonfe.h"
#include "nfe/model/datetimeutils.h"
#include "nfe/model/inutnfe.h"
#include "nfe/model/nfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/nfeconsulta.h"
#include "nfe/transmission/nfeenvevento.h"
#include "nfe/transmission/nferecepcao.h"
#include "nfe/transmission/nferetrecepcao.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/vinculodanfe.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/webservicesnfe.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Both limits are also written out in the error messages of Enviar and EnviarEvento, so they have
// to change together.
constexpr int MaximoNotasLote = 50;
constexpr int MaximoEventosLote = 20;

bool StatusComProtocolo(int cStat) {
    switch (cStat) {
    case 100:
    case 110:
    case 150:
    case 301:
    case 302:
    case 303:
        return true;
    default:
        return false;
    }
}

// Modulus-11 check digit of the 35 contingency digits; 0 for any other length.
int DigitoDadosContingencia(const QString& digitos) {
    // From the right the weights run from 2 to 9 and start again, one for each of the 35 digits.
    static const QString pesos = u"43298765432987654329876543298765432"_s;
    if (digitos.size() != pesos.size()) return 0;
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i) soma += digitos[i].digitValue() * pesos[i].digitValue();
    // A sum of 102 leaves 3 and gives 8; remainders 0 and 1 would give 11 and 10, which are not
    // single digits, so they become 0.
    const int resto = soma % 11;
    return resto <= 1 ? 0 : 11 - resto;
}

}  // namespace

TZEDuNFe::TZEDuNFe()
    : TZEDuDFe([](TZEDuDFe& dono) -> std::unique_ptr<TConfiguracoes> {
          return std::make_unique<TConfiguracoesNFe>(&dono);
      }) {
    SSL().NameSpaceURI = GetNameSpaceURI();
    notasFiscais_ = std::make_unique<TNotasFiscais>(*this);
    eventoNFe_ = std::make_unique<TEventoNFe>();
    inutNFe_ = std::make_unique<TinutNFe>();
    webServices_ = std::make_unique<TWebServices>(*this);
}

TZEDuNFe::~TZEDuNFe() {
    // Unlinks first, while this object is still whole, because the link object is called back and
    // compares its component with this one.
    SetDANFE(nullptr);
    notasFiscais_.reset();
    eventoNFe_.reset();
    inutNFe_.reset();
    webServices_.reset();
}

void TZEDuNFe::SetDANFE(VinculoDANFE* danfe) {
    if (danfe == danfe_) return;
    VinculoDANFE* anterior = danfe_;
    // The member changes before either side is told, so a call back into SetDANFE with the same
    // pointer stops at the first test. The former link is cleared only if it still points here, so
    // that one already moved to another component keeps its new owner.
    danfe_ = danfe;
    if (anterior && anterior->ZEDuNFe() == this) anterior->SetZEDuNFe(nullptr);
    if (danfe_) danfe_->SetZEDuNFe(this);
}

// Hides the non-virtual base method to give the derived type. The static cast holds because the
// constructor creates a TConfiguracoesNFe.
TConfiguracoesNFe& TZEDuNFe::Configuracoes() const {
    return static_cast<TConfiguracoesNFe&>(TZEDuDFe::Configuracoes());
}

void TZEDuNFe::SetStatus(TStatusNFe status) {
    // Setting the same status again raises no event, so handlers see real changes only.
    if (status == status_) return;
    status_ = status;
    if (OnStatusChange) OnStatusChange(*this);
}

bool TZEDuNFe::StatusConfirmado(int cStat) { return StatusComProtocolo(cStat); }
bool TZEDuNFe::StatusProcessado(int cStat) { return StatusComProtocolo(cStat); }
bool TZEDuNFe::StatusCancelado(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

// For NFC-e in version 3.10 the answer depends on cUF, and only 13 gives false. Otherwise versions
// 3.10 and 4.00 give true for every cUF, and other versions give false.
bool TZEDuNFe::UsaAutorizacao(TdfVersaoDF versao, TdfModeloDF modelo, int cUF) {
    if (modelo == TdfModeloDF::moNFCe && versao == TdfVersaoDF::ve310) return cUF != 13;
    return versao == TdfVersaoDF::ve310 || versao == TdfVersaoDF::ve400;
}

// A service that has no layout yields an empty name, which tells the base look-up to leave the
// schema version out.
QString TZEDuNFe::NomeServicoToNomeSchema(const QString& servico) const {
    bool ok = false;
    const TLayOutNFe layout = ServicoToLayOut(ok, servico);
    return ok ? SchemaNFeToStr(LayOutToSchema(layout)) : QString();
}

QString TZEDuNFe::GetNomeModeloDFe() const { return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF()); }

QString TZEDuNFe::GetNameSpaceURI() const { return u"http://www.portalfiscal.inf.br/nfe"_s; }

void TZEDuNFe::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
                           const QStringList& cc, const QStringList& anexos, QIODevice* streamNFe,
                           const QString& nomeArq, const QStringList& replyTo) {
    SetStatus(TStatusNFe::stEmail);
    // The status must return to idle on failure too, whatever was thrown; the exception then goes
    // on to the caller unchanged.
    try {
        TZEDuDFe::EnviarEmail(para, assunto, mensagem, cc, anexos, streamNFe, nomeArq, replyTo);
    } catch (...) {
        SetStatus(TStatusNFe::stOcioso);
        throw;
    }
    SetStatus(TStatusNFe::stOcioso);
}

// `versao` is a copy, so the version really found is not reported to the caller; it can be read
// only from the file name.
QString TZEDuNFe::ArquivoSchemaServico(TLayOutNFe layout, double versao) {
    const QString schema = NomeServicoToNomeSchema(LayOutToServico(layout));
    return schema.isEmpty() ? QString() : GerarNomeArqSchema(schema, versao);
}

// In the two SVC contingency modes the virtual contingency environment takes the place of the
// state in the section name, so requests go to its addresses.
QString TZEDuNFe::SecaoServicos(const QString& uf) const {
    switch (Configuracoes().Geral().FormaEmissao) {
    case TdfTipoEmissao::teSVCAN:
        return u"SVC-AN"_s;
    case TdfTipoEmissao::teSVCRS:
        return u"SVC-RS"_s;
    default:
        return uf;
    }
}

void TZEDuNFe::ResolverServico(TLayOutNFe layout, double& versao, QString& url, QString& servico, QString& acao) {
    const TConfiguracoesNFe& conf = Configuracoes();
    // The configured version goes in and the version found comes out through the same parameter;
    // whatever the caller passed is ignored.
    versao = VersaoDFToDbl(conf.Geral().VersaoDF);
    url.clear();
    servico.clear();
    acao.clear();
    LerServicoDeParams(GetNomeModeloDFe(), SecaoServicos(conf.WebServices().UF()), conf.WebServices().Ambiente,
                       LayOutToServico(layout), versao, url, servico, acao);
}

bool TZEDuNFe::TemServico(TLayOutNFe layout) {
    const TConfiguracoesNFe& conf = Configuracoes();
    return TemServicoEmParams(GetNomeModeloDFe(), SecaoServicos(conf.WebServices().UF()), conf.WebServices().Ambiente,
                              LayOutToServico(layout), VersaoDFToDbl(conf.Geral().VersaoDF));
}

QString TZEDuNFe::VersaoDoServico(TLayOutNFe layout) {
    const TConfiguracoesNFe& conf = Configuracoes();
    const double versao = LerVersaoDeParams(GetNomeModeloDFe(), conf.WebServices().UF(), conf.WebServices().Ambiente,
                                            LayOutToServico(layout), VersaoDFToDbl(conf.Geral().VersaoDF));
    return QString::number(versao, 'f', 2);
}

// Builds the path without looking at the disk, so unlike ArquivoSchemaServico it neither falls
// back to a lower version nor tells whether the file exists. Version 4 becomes "_v4.00.xsd";
// version 0 gives an empty path. Only the EPEC schema carries the model prefix in its name.
QString TZEDuNFe::ArquivoSchemaEvento(TSchemaNFe schema, double versao) const {
    if (versao == 0) return {};
    QString pasta = Configuracoes().Arquivos().PathSchemas();
    if (!pasta.endsWith(u'/')) pasta += u'/';
    const QString modelo = schema == TSchemaNFe::schEnvEPEC ? GetNomeModeloDFe() : QString();
    return pasta + SchemaEventoToStr(schema) + modelo + u"_v"_s + QString::number(versao, 'f', 2) + u".xsd"_s;
}

// Documents other than 4.00 get veqr000 whatever is configured; for 4.00 a lower setting is raised
// to veqr100. std::max depends on the declaration order of the enumeration, so new values must
// keep it ascending.
TdfVersaoQrCode TZEDuNFe::VersaoQRCodeEfetiva(TdfVersaoQrCode versaoQRCode, TdfVersaoDF versaoDF) {
    if (versaoDF != TdfVersaoDF::ve400) return TdfVersaoQrCode::veqr000;
    return std::max(versaoQRCode, TdfVersaoQrCode::veqr100);
}

QString TZEDuNFe::URLConsultaNFCe(int cUF, TdfTipoAmbiente ambiente, double versao) {
    bool ok = false;
    const TdfVersaoDF versaoDF = DblToVersaoDF(ok, versao);
    const TdfVersaoQrCode versaoQRCode = VersaoQRCodeEfetiva(Configuracoes().Geral().VersaoQRCode, versaoDF);
    // The table is searched by QR code version, not by document version.
    return LerURLDeParams(u"NFCe"_s, CodigoParaUF(cUF), ambiente, u"URL-ConsultaNFCe"_s,
                          VersaoQrCodeToDbl(versaoQRCode));
}

QString TZEDuNFe::URLQRCode(int cUF, TdfTipoAmbiente ambiente, const QString& chave, const QString& destinatario,
                            const QDateTime& dhEmi, Currency vNF, Currency vICMS, const QString& digestValue,
                            double versao) {
    const TGeralConfNFe& geral = Configuracoes().Geral();
    bool ok = false;
    const TdfVersaoQrCode versaoQRCode = VersaoQRCodeEfetiva(geral.VersaoQRCode, DblToVersaoDF(ok, versao));
    const QString uf = CodigoParaUF(cUF);
    const QString base = LerURLDeParams(u"NFCe"_s, uf, ambiente, u"URL-QRCode"_s, VersaoQrCodeToDbl(versaoQRCode));

    const QString digitos = digitsOnly(chave);
    const QString dest = destinatario.trimmed();
    // The case of the hexadecimal text depends on the state: "+" becomes "2b" for these three and
    // "2B" elsewhere. It matters because the hash is taken over this very text. The hash itself is
    // always in upper case.
    const bool minusculas = cUF == 35 || cUF == 41 || cUF == 50;
    const auto hexa = [minusculas](const QString& texto) {
        const QByteArray h = texto.toUtf8().toHex();
        return QString::fromLatin1(minusculas ? h : h.toUpper());
    };
    QString token = geral.CSC();
    // Without a configured CSC, a token is formed from the access key: eight digits from index 6,
    // where the issuer's CNPJ starts, then "CS" and the two-digit year at index 2.
    if (token.isEmpty()) token = digitos.mid(6, 8) + u"CS"_s + digitos.mid(2, 2);
    bool numero = false;
    const int id = geral.IdCSC().toInt(&numero);
    // An identifier configured as "000001" becomes "1" in version 2.00 and stays "000001" in the
    // others; a text that is not a number counts as 0.
    const QString idToken = versaoQRCode == TdfVersaoQrCode::veqr200 ? QString::number(numero ? id : 0)
                                                                     : padZeros(QString::number(numero ? id : 0), 6);
    const QString codigoAmbiente = TpAmbToStr(ambiente);
    const auto sha1 = [](const QString& texto) {
        return QString::fromLatin1(
            QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
    };

    if (versaoQRCode == TdfVersaoQrCode::veqr200) {
        QString parametros = digitos + u"|2|"_s + codigoAmbiente + u'|';
        // Index 34 of the access key holds the emission type. For 9, offline contingency, the day,
        // total and digest of the document join the parameters; otherwise the key and environment
        // are enough.
        if (digitos.mid(34, 1) == u"9"_s)
            parametros += padZeros(QString::number(dhEmi.date().day()), 2) + u'|' + formatNumber(vNF, 2) + u'|' +
                          hexa(digestValue) + u'|';
        // The separator before the hash is not part of the hashed text, and the token enters only
        // the hash, never the address. The base address may already end with the parameter name.
        return base + (base.contains(u"?p="_s) ? QString() : u"?p="_s) + parametros + idToken + u'|' +
               sha1(parametros + idToken + token);
    }
    const QString data = dhEmi.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + GetUTC(uf, dhEmi);
    // The order of the fields is part of the result, because the hash covers this text exactly as
    // it appears in the address, from "chNFe=" to the identifier, with the token appended. A blank
    // recipient leaves out its whole field.
    const QString parametros = u"chNFe="_s + digitos + u"&nVersao=100&tpAmb="_s + codigoAmbiente +
                               (dest.isEmpty() ? QString() : u"&cDest="_s + dest) + u"&dhEmi="_s + hexa(data) +
                               u"&vNF="_s + formatNumber(vNF, 2) + u"&vICMS="_s + formatNumber(vICMS, 2) +
                               u"&digVal="_s + hexa(digestValue) + u"&cIdToken="_s;
    return base + (base.contains(u'?') ? u"&"_s : u"?"_s) + parametros + idToken + u"&cHashQRCode="_s +
           sha1(parametros + idToken + token);
}

bool TZEDuNFe::Enviar(int lote, bool imprimir, bool sincrono, bool zipado) {
    return Enviar(QString::number(lote), imprimir, sincrono, zipado);
}

bool TZEDuNFe::Enviar(const QString& lote, bool imprimir, bool sincrono, bool zipado) {
    // Clears the answers of an earlier batch so that they cannot be taken for those of this one.
    WebServices().Recepcao().Clear();
    WebServices().RetRecepcao().Clear();
    const int quantidade = NotasFiscais().Count();
    if (quantidade <= 0) GerarException(u"ERRO: Nenhuma NF-e adicionada ao Lote"_s);
    if (quantidade > MaximoNotasLote)
        GerarException(u"ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: "_s +
                       QString::number(quantidade));
    // Signing comes before validation because the NF-e schema requires the signature element.
    NotasFiscais().Assinar();
    NotasFiscais().Validar();
    const bool resultado = WebServices().Envia(lote, sincrono, zipado);
    // Printing looks at each note rather than at `resultado`, so the confirmed notes of a partly
    // rejected batch are still printed. Without a linked DANFE, `imprimir` has no effect.
    if (danfe_ && imprimir)
        for (int i = 0; i < NotasFiscais().Count(); ++i)
            if (NotasFiscais()[i].Confirmada()) danfe_->ImprimirDANFE(&NotasFiscais()[i].NFe());
    return resultado;
}

// A given key discards the loaded notes; a blank one queries every loaded note. True means that
// the queries were made, not that a document was approved. All of them share one Consulta object,
// which is set up anew for each note.
bool TZEDuNFe::Consultar(const QString& chave) {
    TNFeConsulta& consulta = WebServices().Consulta();
    if (!chave.trimmed().isEmpty()) {
        NotasFiscais().Clear();
        consulta.SetNFeChave(chave);
        consulta.Executar();
        return true;
    }
    if (NotasFiscais().Count() == 0) GerarException(u"ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"_s);
    for (int i = 0; i < NotasFiscais().Count(); ++i) {
        consulta.SetNFeChave(NotasFiscais()[i].NumID());
        consulta.Executar();
    }
    return true;
}

bool TZEDuNFe::EnviarEvento(int idLote) {
    TInfEventoCollection& eventos = EventoNFe().Evento;
    const qsizetype quantidade = eventos.Count();
    if (quantidade <= 0) GerarException(u"ERRO: Nenhum Evento adicionado ao Lote"_s);
    if (quantidade > MaximoEventosLote)
        GerarException(u"ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: "_s +
                       QString::number(quantidade));
    TNFeEnvEvento& envio = WebServices().EnvEvento();
    envio.idLote = idLote;
    for (qsizetype i = 0; i < quantidade; ++i) {
        // Edits the caller's event in place: the environment is always overwritten, while the
        // sequence, CNPJ, key and protocol are filled in only when missing.
        TInfEvento& evento = eventos.GetItem(i).InfEvento;
        if (evento.nSeqEvento == 0) evento.nSeqEvento = 1;
        evento.tpAmb = Configuracoes().WebServices().Ambiente;
        // With no notes loaded there is nothing to complete from, so the event goes out as the
        // caller filled it.
        if (NotasFiscais().Count() == 0) continue;

        const QString chave = digitsOnly(evento.chNFe);
        // An event without a key takes the first loaded note; one with a key needs the note of
        // that same key.
        NotaFiscal* nota = chave.isEmpty() ? &NotasFiscais()[0] : nullptr;
        for (int n = 0; !nota && n < NotasFiscais().Count(); ++n)
            if (NotasFiscais()[n].NumID() == chave) nota = &NotasFiscais()[n];
        if (!nota) GerarException(u"Não existe NFe com a chave ["_s + chave + u"] carregada"_s);
        if (evento.CNPJ.trimmed().isEmpty()) evento.CNPJ = nota->NFe().Emit.CNPJCPF;
        if (evento.chNFe.trimmed().isEmpty()) evento.chNFe = nota->NumID();
        // Only a cancellation without a protocol goes on from here. The protocol is taken from the
        // loaded note, and the service is queried only if the note has none, which avoids a
        // needless call.
        if (evento.tpEvento != TdfTpEvento::teCancelamento || !evento.detEvento.nProt.trimmed().isEmpty()) continue;

        evento.detEvento.nProt = nota->NFe().procNFe.nProt;
        if (!evento.detEvento.nProt.trimmed().isEmpty()) continue;
        TNFeConsulta& consulta = WebServices().Consulta();
        consulta.SetNFeChave(evento.chNFe);
        if (!consulta.Executar()) GerarException(consulta.MensagemRetorno);
        evento.detEvento.nProt = consulta.nProt;
    }
    if (!envio.Executar()) GerarException(envio.MensagemRetorno);
    return true;
}

// Builds 36 digits: state 2, emission form 1, recipient document 14, total 14, ICMS flag 1, ST
// flag 1, day 2, and the check digit over those 35. Each part must keep its width, or the check
// digit falls to 0.
QString TZEDuNFe::DadosContingencia(const TNFe& nfe) {
    const bool exterior = nfe.dest.enderDest.UF.trimmed().toUpper() == u"EX"_s;
    QString uf;
    if (exterior) uf = u"99"_s;
    else {
        // The first two of the seven digits of a municipality code are the state: 3550308 gives
        // "35". Outgoing notes use the recipient's municipality, incoming ones the issuer's.
        const int cMun = nfe.ide.tpNF == TdfTipoNFe::tnSaida ? nfe.dest.enderDest.cMun : nfe.Emit.enderEmit.cMun;
        uf = padZeros(QString::number(cMun), 7).left(2);
    }
    QString forma = u"0"_s;
    switch (nfe.ide.tpEmis) {
    case TdfTipoEmissao::teContingencia:
    case TdfTipoEmissao::teFSDA:
    case TdfTipoEmissao::teSVCAN:
    case TdfTipoEmissao::teSVCRS:
        forma = TpEmisToStr(nfe.ide.tpEmis);
        break;
    default:
        break;
    }
    const QString documento = exterior ? QString(14, u'0') : padZeros(nfe.dest.CNPJCPF.trimmed(), 14);
    // The total is written in cents without a point: 1234.56 becomes "00000000123456".
    const QString total = padZeros(formatNumber(nfe.total.ICMSTot.vNF, 2).remove(u'.'), 14);
    // The flags are 1 when the tax has a value and 2 when it is zero.
    const QString icms = nfe.total.ICMSTot.vICMS.isZero() ? u"2"_s : u"1"_s;
    const QString st = nfe.total.ICMSTot.vST.isZero() ? u"2"_s : u"1"_s;
    const QString dia = padZeros(QString::number(nfe.ide.dEmi.date().day()), 2);
    const QString dados = uf + forma + documento + total + icms + st + dia;
    return dados + QString::number(DigitoDadosContingencia(digitsOnly(dados)));
}
