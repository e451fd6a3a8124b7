/*
 * Sets up the base component, saves XML files, mails documents and reports errors. Construction
 * builds the configuration tree first and then copies certificate, proxy, timeout and library
 * settings from it into the SSL facade. Gravar sends its failures through GerarException, which
 * offers the text to the log handler by way of FazerLog and throws only if the handler does not
 * treat it. EnviarEmail throws directly, so its errors do not reach that handler, and it needs
 * MAIL to be set beforehand.
 */
#include "nfe/transmission/zedudfe.h"

#include "nfe/model/dfexception.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/pastaprograma.h"
#include "nfe/transmission/rezorodo.h"
#include "nfe/transmission/webservicesconf.h"
#include "platform/mail/mailmessage.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTime>

using namespace Qt::StringLiterals;

namespace {
std::unique_ptr<TConfiguracoes> configuracoesBase(TZEDuDFe& dono) { return std::make_unique<TConfiguracoes>(&dono); }

const QString DeclaracaoXMLUTF8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;

// Only the first 50 characters count, and "utf-8" must come after "encoding". The usual
// declaration is 38 characters long with "encoding" at index 20, so it fits.
bool DeclaraUtf8NoDFe(const QString& xml) {
    const QString inicio = xml.left(50).toLower();
    const qsizetype encoding = inicio.indexOf(u"encoding"_s);
    return encoding >= 0 && inicio.indexOf(u"utf-8"_s, encoding) > encoding;
}
}  // namespace

TZEDuDFe::TZEDuDFe() : TZEDuDFe(configuracoesBase) {}

// `criar` receives an object still under construction: ssl_ already exists, because it is declared
// first, but configuracoes_ does not yet.
TZEDuDFe::TZEDuDFe(CriarConfiguracoes criar) : ssl_(std::make_unique<TDFeSSL>()), configuracoes_(criar(*this)) {
    const TCertificadosConf& certificados = configuracoes_->Certificados();
    ssl_->SetArquivoPFX(certificados.ArquivoPFX());
    ssl_->SetDadosPFX(certificados.DadosPFX());
    ssl_->SetNumeroSerie(certificados.NumeroSerie());
    ssl_->SetSenha(certificados.Senha());
    ssl_->ModulosPKCS11 = certificados.ModulosPKCS11();
    const TWebServicesConf& webServices = configuracoes_->WebServices();
    ssl_->ProxyHost = webServices.ProxyHost();
    ssl_->ProxyPass = webServices.ProxyPass();
    ssl_->ProxyPort = webServices.ProxyPort();
    ssl_->ProxyUser = webServices.ProxyUser();
    ssl_->TimeOut = webServices.TimeOut();
    ssl_->TimeOutPorThread = webServices.TimeOutPorThread();
    // During base construction this virtual call reaches the base version, which returns an empty
    // text; hence a derived constructor must set the namespace again.
    ssl_->NameSpaceURI = GetNameSpaceURI();
    const TGeralConf& geral = configuracoes_->Geral();
    ssl_->SetSSLCryptLib(geral.SSLCryptLib());
    ssl_->SetSSLHttpLib(geral.SSLHttpLib());
    ssl_->SetSSLXmlSignLib(geral.SSLXmlSignLib());
}

// Defined here because the header only forward-declares TConfiguracoes, and unique_ptr needs the
// complete type to delete it.
TZEDuDFe::~TZEDuDFe() = default;

QString TZEDuDFe::GetNomeModeloDFe() const { return {}; }

QString TZEDuDFe::GetNameSpaceURI() const { return {}; }

bool TZEDuDFe::FazerLog(const QString& msg) {
    bool tratado = false;
    if (!msg.isEmpty() && OnGerarLog) OnGerarLog(msg, tratado);
    return tratado;
}

// Returns normally when the handler treated the text, so code after a call can still run. The
// exception text lacks the "ERRO: " prefix that the log gets.
void TZEDuDFe::GerarException(const QString& msg, const std::exception* causa) {
    QString texto = msg;
    if (causa) texto += u"\r\n"_s + QString::fromStdString(causa->what());
    if (!FazerLog(u"ERRO: "_s + texto)) throw EZEDuDFeException(texto);
}

bool TZEDuDFe::Gravar(const QString& nomeArquivo, const QString& conteudoXML, const QString& pasta,
                      bool /*conteudoEhUTF8*/) {
    try {
        const QFileInfo arquivo(nomeArquivo);
        const QString nome = arquivo.fileName();
        if (nome.isEmpty() || nome == u"."_s || nome == u".."_s)
            throw EZEDuDFeException(u"Nome de arquivo não informado"_s);
        // A folder inside the file name wins over `pasta`. The separator test is needed because
        // path() gives "." for a bare name, which would hide `pasta` and PathSalvar.
        QString destino = nomeArquivo.contains(u'/') || nomeArquivo.contains(u'\\') ? arquivo.path() : QString();
        if (destino.isEmpty()) destino = pasta;
        if (destino.isEmpty()) destino = Configuracoes().Arquivos().PathSalvar();
        destino = ComBarraFinal(destino);

        QString texto = conteudoXML;
        texto.remove(u"<-><->"_s);
        // A declaration of another encoding gives way to the UTF-8 one: the file is written in UTF-8.
        if (!DeclaraUtf8NoDFe(texto)) texto = ComDeclaracao(texto, DeclaracaoXMLUTF8);

        if (!QDir().mkpath(destino)) throw EZEDuDFeException(u"Não foi possível criar a pasta "_s + destino);
        // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
        // as it was.
        QSaveFile saida(destino + nome);
        if (!saida.open(QIODevice::WriteOnly) || saida.write(texto.toUtf8()) < 0 || !saida.commit())
            throw EZEDuDFeException(saida.errorString());
        return true;
    } catch (const std::exception& erro) {
        GerarException(u"Erro ao salvar."_s, &erro);
        return false;
    }
}

void TZEDuDFe::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem,
                           const QStringList& cc, const QStringList& anexos, QIODevice* streamNFe,
                           const QString& nomeArq, const QStringList& /*replyTo*/) {
    if (!MAIL) throw EZEDuDFeException(u"Componente REZoRodo não associado"_s);
    MailMessage email;
    email.to = para.split(u';', Qt::SkipEmptyParts);
    for (QString& endereco : email.to) endereco = endereco.trimmed();
    email.subject = assunto;
    if (!mensagem.isEmpty()) {
        email.body = mensagem.join(u"\r\n"_s);
        // Any "<...>" pair in the text switches the whole body to HTML.
        email.html = email.body.contains(QRegularExpression(u"<[^>]*>"_s));
    }
    // The folder and its copy of the document vanish when this method returns, so MAIL->Enviar has
    // to read the attachments before it returns.
    QTemporaryDir pastaDocumento;
    if (streamNFe) {
        // Without a usable name the time serves as one: 14:05:09.123 gives "file_140509123".
        const QString nome = QFileInfo(nomeArq).fileName().isEmpty()
                                 ? u"file_"_s + QTime::currentTime().toString(u"hhmmsszzz"_s)
                                 : QFileInfo(nomeArq).fileName();
        QFile documento(pastaDocumento.filePath(nome));
        // Rewinds so that the whole document is attached, wherever the caller left the stream
        // position.
        streamNFe->seek(0);
        if (!documento.open(QIODevice::WriteOnly) || documento.write(streamNFe->readAll()) < 0)
            throw EZEDuDFeException(u"Add Attachment: "_s + documento.errorString());
        email.attachments << documento.fileName();
    }
    for (const QString& anexo : anexos) {
        if (!QFileInfo::exists(anexo)) throw EZEDuDFeException(u"Add Attachment: File not Exists."_s);
        email.attachments << anexo;
    }
    email.cc = cc;
    MAIL->Enviar(email);
}
