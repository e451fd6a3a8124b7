/*
 * Loads one certificate at a time, with its key where there is one, and uses it to hash, sign,
 * verify and export. CarregarCertificado first unloads what was there, then fills certificado_
 * from PFX data, a PFX file or a store entry, or token_ from a PKCS#11 device; the other methods
 * branch on whether token_ is set. store_ keeps the listing the serial number is searched in,
 * either the installation's or that of the PFX data just loaded. DescarregarCertificado resets
 * this shared state and has to run while the record still names the certificate, because the
 * token's logout goes by its serial number.
 */
#include "nfe/transmission/dfewincrypt.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/evphash.h"
#include "nfe/transmission/frmseletorcertificado.h"
#include "nfe/transmission/x509campos.h"
#include "platform/security/certificatestore.h"

#include <QFile>
#include <QFileInfo>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace Qt::StringLiterals;

namespace {

// Adds a reference of its own, so the certificate lives on after the bundle it came from is
// destroyed. X509_free then drops just that reference; without the increment it would release one
// that belongs to the bundle.
std::shared_ptr<X509> manter(X509* certificado) {
    X509_up_ref(certificado);
    return {certificado, X509_free};
}

// The last OpenSSL error as 8 upper-case hex digits.
QString textoErro() { return QString::asprintf("%08lX", ERR_peek_last_error()); }

// The error code is peeked at, so it stays in OpenSSL's queue after the throw. With nothing queued
// the message ends in "$00000000".
[[noreturn]] void falhaCripto(const QString& mensagem) {
    throw EZEDuDFeException(mensagem + u" , erro: $"_s + textoErro());
}

using Digest = std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)>;

// Serial numbers of the certificates whose token PIN this process gave.
QStringList& listaPIN() {
    // One list for the whole process, shared by the instances of the class: a second instance
    // using the same token finds the serial number here and does not log in again.
    static QStringList lista;
    return lista;
}

}  // namespace

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL& dfeSSL) : TDFeSSLCryptClass(dfeSSL) { LimparCertificado(); }

// Runs while the members still exist, since the token's logout needs token_ and the serial number
// in the record.
TDFeWinCrypt::~TDFeWinCrypt() { TDFeWinCrypt::DescarregarCertificado(); }

// Every location other than slLocalMachine maps to the current user's folder. LerStoreDoSistema
// does not ask for a folder when the location is slSmartCard.
CertificateStore TDFeWinCrypt::Store() const {
    const bool maquina = FpDFeSSL.StoreLocation == TSSLStoreLocation::slLocalMachine;
    return CertificateStore(maquina ? u"LocalMachine"_s : u"CurrentUser"_s, FpDFeSSL.StoreName);
}

// The flag is set after the reading, so a reading that throws leaves the store closed and the next
// call tries again. It also tells an open store without certificates from one not read yet.
void TDFeWinCrypt::AbrirStore() {
    if (storeAberta_) return;
    store_ = LerStoreDoSistema();
    storeAberta_ = true;
}

std::vector<TDFeWinCrypt::ItemStore> TDFeWinCrypt::LerStoreDoSistema() const {
    std::vector<ItemStore> itens;
    try {
        // The smart-card location holds the certificates of tokens and cards only.
        if (FpDFeSSL.StoreLocation != TSSLStoreLocation::slSmartCard) {
            const CertificateStore store = Store();
            for (const QString& entrada : store.entries()) {
                // The bundle ends with this pass, which is why manter holds its certificate. The
                // entry's name is kept so that CarregarDaStore can open it again for the key.
                const Pkcs12Bundle pfx = store.open(entrada);
                itens.push_back({manter(pfx.certificate()), entrada, {}, !pfx.integrityChecked()});
            }
        }
        // Tokens are added after the folder's entries, an order CarregarDaStore's search depends
        // on. Within the braces the certificate pointer is copied before the token is moved from,
        // as braces evaluate from left to right.
        for (TokenCertificate& token : Pkcs11Tokens::certificates(FpDFeSSL.ModulosPKCS11))
            itens.push_back({token.certificate, {}, std::move(token)});
    } catch (const std::exception& e) {
        throw EZEDuDFeException(u"TDFeWinCrypt. Erro ao abrir StoreName: "_s + FpDFeSSL.StoreName + u" Location: "_s +
                                QString::number(int(FpDFeSSL.StoreLocation)) + u"\r\n"_s + QString::fromUtf8(e.what()));
    }
    return itens;
}

// Dropping the temporary mark as well makes the next AbrirStore read the installation's store
// instead of keeping the certificates of PFX data.
void TDFeWinCrypt::FecharStore() {
    store_.clear();
    storeAberta_ = false;
    storeTemporaria_ = false;
}

// Everything is read into a local bundle first and the members change after the checks, so a wrong
// password, invalid data or a missing key leaves the open store as it was.
void TDFeWinCrypt::CarregarDePFX(const QByteArray& dados, const QString& senha) {
    Pkcs12Bundle pfx;
    switch (Pkcs12Bundle::read(dados, senha, pfx)) {
    case Pkcs12Bundle::ReadResult::Ok:
        break;
    case Pkcs12Bundle::ReadResult::WrongPassword:
        throw EZEDuDFeException(u"PFXDataToCertContextWinApi: Senha informada está errada"_s);
    default:
        throw EZEDuDFeException(u"PFXDataToCertContextWinApi: DadosPFX informado não são válidos"_s);
    }
    if (!pfx.key())
        throw EZEDuDFeException(u"PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."_s);
    FecharStore();
    // These items carry neither an entry nor a token, which marks them as coming from PKCS#12
    // data.
    for (X509* c : pfx.certificates()) store_.push_back({manter(c), {}, {}});
    storeAberta_ = true;
    storeTemporaria_ = true;
    certificado_ = pfx;
}

bool TDFeWinCrypt::CarregarDaStore(const QString& numeroSerie) {
    // A temporary store holds just the certificates of PFX data, so the serial number would be
    // searched in the wrong list.
    if (storeTemporaria_) FecharStore();
    AbrirStore();
    for (const ItemStore& item : store_) {
        // The first match wins. A certificate present both in the folder and on a token is
        // therefore loaded from the folder, with its key in software.
        if (X509NumeroSerie(item.certificado.get()) != numeroSerie) continue;
        if (item.token) {
            // The bundle is emptied because a token's key stays on the device: later tests of
            // certificado_.key() must not find the key of another certificate.
            certificado_ = Pkcs12Bundle();
            token_ = item.token;
            return true;
        }
        try {
            // Opened a second time because the listing kept the certificate without its key.
            certificado_ = Store().open(item.entrada);
        } catch (const std::exception& e) {
            throw EZEDuDFeException(QString::fromUtf8(e.what()));
        }
        return true;
    }
    return false;
}

// The sources are tried in the order PFX data, PFX file, serial number. A serial number is looked
// at only when both others are empty.
void TDFeWinCrypt::CarregarCertificado() {
    DescarregarCertificado();
    DadosCertificado().Clear();
    if (FpDFeSSL.DadosPFX().isEmpty()) {
        const QString arquivo = FpDFeSSL.ArquivoPFX();
        if (arquivo.isEmpty()) {
            if (FpDFeSSL.NumeroSerie().isEmpty())
                throw EZEDuDFeException(u"DadosPFX, ArquivoPFX ou NumeroSerie não especificados !"_s);
            if (!CarregarDaStore(FpDFeSSL.NumeroSerie()))
                throw EZEDuDFeException(u"Certificado \""_s + FpDFeSSL.NumeroSerie() + u"\" não encontrado!"_s);
        } else {
            QFile pfx(arquivo);
            if (!QFileInfo(arquivo).isFile() || !pfx.open(QIODevice::ReadOnly))
                throw EZEDuDFeException(u"Arquivo: "_s + arquivo + u" não encontrado"_s);
            // The file's bytes become the PFX data, so file and data share the loading below, and
            // ObterDadosPFX can later return them unchanged.
            FpDFeSSL.SetDadosPFX(pfx.readAll());
        }
    }
    // An empty file still leaves no data here; nothing is loaded and the next check raises the
    // error.
    if (!FpDFeSSL.DadosPFX().isEmpty()) CarregarDePFX(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha());
    if (!TemCertificado()) throw EZEDuDFeException(u"Certificado Digital não encontrado!"_s);
    LerDadosCertificado(DadosCertificado(), CertificadoCarregado(), true);
    // Set after LerDadosCertificado, which begins by clearing the record and would wipe the
    // remark.
    if (!certificado_.isEmpty() && !certificado_.integrityChecked())
        DadosCertificado().Observacao = Pkcs12Bundle::noIntegrityCheckText();
    // Marked before the PIN is tried: if the token refuses it, the exception leaves the
    // certificate's data in place with token_ set and no key.
    MarcarCarregado(true);
    if (token_) ApresentarPIN();
}

// Logs in when there is a password and this process has not yet given the PIN for this serial
// number, then fetches the key. With an empty password the login is skipped but the key is still
// asked for.
void TDFeWinCrypt::ApresentarPIN() {
    const QString senha = FpDFeSSL.Senha();
    const QString numeroSerie = DadosCertificado().NumeroSerie;
    if (!senha.isEmpty() && !listaPIN().contains(numeroSerie)) {
        try {
            Pkcs11Tokens::login(*token_, senha);
        } catch (const Pkcs11Error& e) {
            // Tokens lock after a few wrong PINs: the same one is not tried again.
            if (e.reason() == Pkcs11Error::Reason::WrongPin) {
                FpDFeSSL.SetSenha({});
                throw EZEDuDFeException(u"O cartão não pode ser acessado porque o PIN errado foi apresentado."_s);
            }
            if (e.reason() == Pkcs11Error::Reason::PinLocked) {
                FpDFeSSL.SetSenha({});
                throw EZEDuDFeException(
                    u"O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido"_s);
            }
        }
        listaPIN().append(numeroSerie);
    }
    try {
        chaveToken_ = Pkcs11Tokens::privateKey(*token_);
    } catch (const Pkcs11Error&) {
        // A missing key is no error at this point, because reading the certificate's data or
        // verifying a signature does not need it. ChaveDoToken raises the error once a signature
        // does.
        chaveToken_.reset();
    }
}

// The key is released before the logout, while its session is still valid. A token whose PIN was
// not given by this process is left logged in, and removing the serial number lets the next load
// present the PIN again.
void TDFeWinCrypt::EncerrarPIN() {
    chaveToken_.reset();
    const QString numeroSerie = DadosCertificado().NumeroSerie;
    if (!token_ || !listaPIN().contains(numeroSerie)) return;
    Pkcs11Tokens::logout(*token_);
    listaPIN().removeAll(numeroSerie);
}

// `detectarTipo` looks at what is loaded in this object, not at `certificado`. It may be true only
// for the loaded certificate; the listings pass false, or their items would all take the loaded
// one's kind.
void TDFeWinCrypt::LerDadosCertificado(TDadosCertificado& dados, X509* certificado, bool detectarTipo) const {
    dados.Clear();
    // Keys of the PFX files live in software; a certificate without a key has no kind.
    if (detectarTipo && token_) dados.Tipo = TTipoCertificado::tcA3;
    else if (detectarTipo && certificado_.key()) dados.Tipo = TTipoCertificado::tcA1;
    dados.NumeroSerie = X509NumeroSerie(certificado);
    dados.ThumbPrint = X509ThumbPrint(certificado);
    dados.SetSubjectName(X509NomeTexto(X509_get_subject_name(certificado)));
    // The alternative name is a second choice, so it has to follow SetSubjectName: it is read when
    // the subject left no CNPJ.
    if (dados.CNPJ.isEmpty()) dados.CNPJ = CNPJDoNomeAlternativo(certificado);
    dados.DataVenc = X509FimValidadeLocal(certificado);
    dados.SetIssuerName(X509NomeTexto(X509_get_issuer_name(certificado)));
    dados.DERBase64 = encodeBase64(X509Der(certificado));
}

// The order matters: EncerrarPIN needs token_ and the record's serial number, so the token is
// reset after it and the base class comes last. The cached export goes too, or ObterDadosPFX would
// return the previous certificate's PFX.
void TDFeWinCrypt::DescarregarCertificado() {
    EncerrarPIN();
    token_.reset();
    certificado_ = Pkcs12Bundle();
    FecharStore();
    cachePFX_.clear();
    TDFeSSLCryptClass::DescarregarCertificado();
}

X509* TDFeWinCrypt::ObterContextoCertificado() {
    CarregarCertificadoSeNecessario();
    return CertificadoCarregado();
}

// Null means that the certificate is not on a token and its key, if any, is in the bundle. A token
// without a usable key raises instead, so callers can tell the two cases apart.
EVP_PKEY* TDFeWinCrypt::ChaveDoToken() {
    CarregarCertificadoSeNecessario();
    if (!token_) return nullptr;
    if (!chaveToken_)
        throw EZEDuDFeException(
            u"O PIN do token ou cartão do certificado digital não foi informado: informe-o na senha do certificado."_s);
    return chaveToken_.get();
}

// Call it only with token_ set. The label is copied first because unloading resets token_, and the
// message still needs it.
void TDFeWinCrypt::TokenInacessivel() {
    // The key's handles may have gone with the token: the next use loads the certificate again.
    const QString rotulo = token_->tokenLabel;
    DescarregarCertificado();
    throw EZEDuDFeException(u"Não foi possível assinar com o token ou cartão \""_s + rotulo +
                            u"\" do certificado digital. Verifique se ele está conectado e tente novamente."_s);
}

// The result is cached until the certificate is unloaded. PFX data is returned as it was given; a
// store certificate is written anew with its chain under the configured password. A token leaves
// the bundle without a key and so ends in EZEDuDFeExceptionNoPrivateKey.
QByteArray TDFeWinCrypt::ObterDadosPFX() {
    if (!cachePFX_.isEmpty()) return cachePFX_;
    CarregarCertificadoSeNecessario();
    if (!FpDFeSSL.DadosPFX().isEmpty()) {
        cachePFX_ = FpDFeSSL.DadosPFX();
        return cachePFX_;
    }
    if (!certificado_.key()) throw EZEDuDFeExceptionNoPrivateKey(u"Certificado não permite Exportar Chave Privada."_s);
    cachePFX_ =
        Pkcs12Bundle::write(certificado_.key(), certificado_.certificate(), certificado_.chain(), FpDFeSSL.Senha());
    if (cachePFX_.isEmpty())
        throw EZEDuDFeException(u"ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: "_s + textoErro());
    return cachePFX_;
}

std::vector<TDFeWinCrypt::ItemStore> TDFeWinCrypt::LerStoreComArquivo() const {
    std::vector<ItemStore> itens = LerStoreDoSistema();
    const QString arquivo = FpDFeSSL.ArquivoPFX();
    if (arquivo.isEmpty()) return itens;
    // The PFX file the settings name is listed with the store: it is what
    // loading the certificate takes first. One that does not open is left
    // to the loading, which names it.
    QFile pfx(arquivo);
    Pkcs12Bundle lido;
    if (!pfx.open(QIODevice::ReadOnly) ||
        Pkcs12Bundle::read(pfx.readAll(), FpDFeSSL.Senha(), lido) != Pkcs12Bundle::ReadResult::Ok || !lido.certificate())
        return itens;
    const QString serie = X509NumeroSerie(lido.certificate());
    // A certificate already in the store is not listed twice, and the store's item stays because
    // it knows its entry or token.
    for (const ItemStore& item : itens)
        if (X509NumeroSerie(item.certificado.get()) == serie) return itens;
    itens.push_back({manter(lido.certificate()), {}, {}});
    return itens;
}

// Returns the chosen serial number, or an empty text when nothing was chosen. Say the file holds
// serial 0A and the store 0B: choosing 0A keeps the file setting, choosing 0B clears it. If the
// store holds 0A too, LerStoreComArquivo adds no file item, serieDoArquivo stays empty, and
// choosing 0A clears the setting and loads from the store.
QString TDFeWinCrypt::EscolherDaStore(const QString& titulo, const QString& texto) {
    TListaCertificados certificados;
    QString serieDoArquivo;
    for (const ItemStore& item : LerStoreComArquivo()) {
        TDadosCertificado& dados = certificados.New();
        LerDadosCertificado(dados, item.certificado.get(), false);
        if (item.semVerificacao) dados.Observacao = Pkcs12Bundle::noIntegrityCheckText();
        if (item.entrada.isEmpty() && !item.token) serieDoArquivo = X509NumeroSerie(item.certificado.get());
    }
    const QString escolhido = TfrmSeletorCertificado::Escolher(titulo, texto, certificados);
    // Another certificate than the file's replaces the file: it is loaded from the store.
    if (!escolhido.isEmpty() && escolhido != serieDoArquivo) FpDFeSSL.SetArquivoPFX({});
    return escolhido;
}

// Unloading comes before the picker, so a cancelled choice also leaves no certificate loaded; the
// configured serial number is then not touched here.
QString TDFeWinCrypt::SelecionarCertificado() {
    DescarregarCertificado();
    const QString numeroSerie =
        EscolherDaStore(u"Selecione um Certificado"_s, u"Selecione o Certificado que deseja utilizar:"_s);
    DescarregarCertificado();
    if (!numeroSerie.isEmpty()) {
        FpDFeSSL.SetNumeroSerie(numeroSerie);
        CarregarCertificado();
    }
    return numeroSerie;
}

void TDFeWinCrypt::LerCertificadosStore() {
    ListaCertificados().Clear();
    // Certificates loaded from PFX data open a store of their own: it is the list.
    for (const ItemStore& item : storeTemporaria_ ? store_ : LerStoreComArquivo()) {
        TDadosCertificado& dados = ListaCertificados().New();
        LerDadosCertificado(dados, item.certificado.get(), false);
        if (item.semVerificacao) dados.Observacao = Pkcs12Bundle::noIntegrityCheckText();
        // Set by hand since the record was read with detectarTipo false: an item on a token is A3,
        // the others A1.
        dados.Tipo = item.token ? TTipoCertificado::tcA3 : TTipoCertificado::tcA1;
    }
}

// Fills the record alone. The certificate is freed on return and neither certificado_ nor token_
// is set, so nothing can be signed with it. False means unreadable data or an empty subject.
bool TDFeWinCrypt::CarregarCertificadoPublico(const QString& derBase64) {
    DescarregarCertificado();
    std::unique_ptr<X509, decltype(&X509_free)> certificado(X509DeDERBase64(derBase64), X509_free);
    if (!certificado) return false;
    LerDadosCertificado(DadosCertificado(), certificado.get(), false);
    return !DadosCertificado().SubjectName().isEmpty();
}

namespace {

// The digest of the CryptoAPI table; RIPEMD-160 is not one of them.
Digest digestWinCrypt(TSSLDgst digest, const QString& classe) {
    const char* nome = nullptr;
    switch (digest) {
    case TSSLDgst::dgstMD2:
        nome = "MD2";
        break;
    case TSSLDgst::dgstMD4:
        nome = "MD4";
        break;
    case TSSLDgst::dgstMD5:
        nome = "MD5";
        break;
    // Both names stand for the same digest, SHA-1.
    case TSSLDgst::dgstSHA:
    case TSSLDgst::dgstSHA1:
        nome = "SHA1";
        break;
    case TSSLDgst::dgstSHA256:
        nome = "SHA256";
        break;
    case TSSLDgst::dgstSHA512:
        nome = "SHA512";
        break;
    case TSSLDgst::dgstRMD160:
        throw EZEDuDFeException(u"Digest "_s + SSLDgstToStr(digest) + u" não suportado em "_s + classe);
    }
    Digest md(BuscarDigest(nome), EVP_MD_free);
    // A digest named in the table can still be absent from the OpenSSL in use, as MD2 often is.
    if (!md) throw EZEDuDFeException(u"O Provedor de Criptografia não suporta o algoritmo: "_s + SSLDgstToStr(digest));
    return md;
}

}  // namespace

// A null key makes HashEVP return the plain digest, otherwise the signature. An empty result means
// failure, and a token is checked first because its failure also unloads the certificate.
QByteArray TDFeWinCrypt::CalcHash(QIODevice& dados, TSSLDgst digest, bool assinar) {
    const Digest md = digestWinCrypt(digest, ClassName());
    EVP_PKEY* chave = nullptr;
    if (assinar) {
        CarregarCertificadoSeNecessario();
        if (!TemCertificado()) throw EZEDuDFeException(u"Certificado não pode ser carregado pelo MS CryptoAPI"_s);
        chave = token_ ? ChaveDoToken() : certificado_.key();
        if (!chave)
            throw EZEDuDFeException(
                u"Provedor de Criptografia não encontrado. Verifique a configuração do Certificado"_s);
    }
    const QByteArray resultado = HashEVP(dados, md.get(), chave);
    if (resultado.isEmpty() && assinar && token_) TokenInacessivel();
    if (resultado.isEmpty()) falhaCripto(assinar ? u"CryptSignHash"_s : u"CryptGetHashParam"_s);
    return resultado;
}

// Comparing a plain digest needs no certificate. A signature is checked with the loaded
// certificate's public key, so it works without the private one; that key is borrowed from the
// certificate and must not be freed.
bool TDFeWinCrypt::ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) {
    const Digest md = digestWinCrypt(digest, ClassName());
    if (!assinado) return ConferirDigestEVP(dados, md.get(), hash);
    CarregarCertificadoSeNecessario();
    EVP_PKEY* publica = X509_get0_pubkey(CertificadoCarregado());
    if (!publica) falhaCripto(u"CryptImportPublicKeyInfo"_s);
    return VerificarAssinaturaEVP(dados, md.get(), publica, hash);
}
