/*
 * Sends the current note by one of two routes. The SMTP route fills the mail sender from the
 * company's settings, lends it to the NF-e component and has that send its first loaded note, with
 * the result shown in a dialog. The other builds a MailMessage from the stored file name and the
 * files found on disk, then opens it in the mail client. Both read the document held by the
 * NFeEmissao, so that must be loaded first.
 */
#include "nfe/screens/nfeemail.h"

#include "app/companymail.h"
#include "app/globals.h"
#include "nfe/screens/arquivonfe.h"
#include "nfe/screens/nfedocumento.h"
#include "nfe/screens/nfeemissao.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/settings/protectedstore.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// An empty folder stays empty, so a path built on it remains relative instead of starting at the
// root. "C:/nfe" becomes "C:/nfe/".
QString comBarraFinal(const QString& pasta) {
    return pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\') ? pasta : pasta + u'/';
}

// The match is exact, so the caller trims first; an empty value or a lower-case "s" gives None.
SmtpSecurity seguranca(const QString& ssl) {
    if (ssl == u"S"_s) return SmtpSecurity::ImplicitTls;
    if (ssl == u"T"_s) return SmtpSecurity::StartTls;
    return SmtpSecurity::None;
}

}  // namespace

QStringList NFeEmail::CorpoSmtp(const QString& fantasia) {
    return {u"Prezado Cliente,"_s,
            u"Estamos encaminhando esse e-mail contendo em anexo,"_s,
            u"o arquivo eletrônico da sua Nota Fiscal, de  acordo "_s,
            u"com  o \"Manual  de Integração do  Contribuinte\"  da"_s,
            u"Nota Fiscal Eletrônica. Caso no danfe em anexo esteja "_s,
            u"identificado como emissão em contingência, enviaremos "_s,
            u"outro e-mail imediatamente o envio da nota à sefaz.  "_s,
            u"Sds,"_s,
            fantasia,
            u" "_s,
            u" "_s,
            u"Esse e-mail foi enviado  automaticamente pelo  nosso"_s,
            u"servidor após registro da autorização de uso da NF-e"_s,
            u"para a vossa Empresa."_s};
}

QStringList NFeEmail::CorpoMapi(const QString& fantasia) {
    QStringList corpo = CorpoSmtp(fantasia);
    // Removing indexes 5 and 6 leaves index 4 in place, so the assignment below still replaces the
    // line where the contingency sentence starts. The 14 lines become 12. These positions are tied
    // to CorpoSmtp and must move with it.
    corpo.remove(5, 2);
    corpo[4] = u"Nota Fiscal Eletrônica."_s;
    return corpo;
}

void NFeEmail::status(const QString& texto) const {
    if (OnStatus) OnStatus(texto);
}

QString NFeEmail::Destinatario() const {
    const NFeDocumento& doc = emissao_.documento();
    const QString tipo = doc.cfo.trimmed(u"CFO_TIPO"_s);
    return tipo != u"S"_s && tipo != u"R"_s ? doc.fornecedor.text(u"EMAIL"_s) : doc.cliente.text(u"CLI_EMAIL"_s);
}

void ConfiguraRemetente(TREZoRodo& mail, const DocumentRow& conf, const QString& fantasia) {
    mail.Conta.host = conf.trimmed(u"CFG_SMTP"_s);
    // Empty or non-numeric text gives port 0.
    mail.Conta.port = conf.trimmed(u"CFG_PORTA"_s).toInt();
    mail.Conta.user = conf.text(u"CFG_USUARIO"_s);
    // Revealed for the login only.
    mail.Conta.password = ProtectedStore(gPastaSistema).reveal(conf.text(u"CFG_SENHA"_s));
    mail.Conta.security = seguranca(conf.trimmed(u"CFG_SSL"_s));
    mail.Conta.authenticate = true;
    mail.De = conf.text(u"CFG_USUARIO"_s);
    mail.NomeDe = fantasia;
    // The screen goes on drawing while the server answers, and the send can be given up.
    mail.Transporte = sendMailShowingWork;
}

void NFeEmail::EnviaEmailSmtp() { EnviaEmailSmtp(Destinatario()); }

void NFeEmail::EnviaEmailSmtp(const QString& destinatario) {
    const NFeDocumento& doc = emissao_.documento();
    const DocumentRow& conf = doc.configuracao;
    if (conf.trimmed(u"CFG_SMTP"_s).isEmpty()) return;
    status(u"Enviando e-mail..."_s);
    const QString fantasia = doc.empresaRow.text(u"EMP_FANTASIA"_s);
    TZEDuNFe& componente = emissao_.ZEDuNFe1();
    // The component gets only the address of this object's sender, so the settings filled in next
    // are the ones it sends with.
    componente.MAIL = &REZoRodo1;
    ConfiguraRemetente(REZoRodo1, conf, fantasia);
    REZoRodo1.ConfirmacaoLeitura = true;
    const QString para = destinatario.trimmed();
    if (para.isEmpty()) {
        dialogs().message(u"O e-mail não foi enviado, falta endereço do destinatário!"_s);
        return;
    }
    try {
        // Index 0 must exist: the note has to be loaded in the component beforehand. A standard
        // exception ends in the failure message, and the success message is reached only when the
        // call returns.
        componente.NotasFiscais()[0].EnviarEmail(para, Assunto(fantasia), CorpoSmtp(fantasia), true);
    } catch (const std::exception&) {
        dialogs().message(u"O e-mail NÃO foi enviado!"_s);
        return;
    }
    dialogs().message(u"O e-mail foi enviado com sucesso!"_s);
}

MailMessage NFeEmail::MensagemMapi(const QString& pastaPrograma) const {
    const NFeDocumento& doc = emissao_.documento();
    const QString fantasia = doc.empresaRow.text(u"EMP_FANTASIA"_s);
    MailMessage mensagem;
    mensagem.from = doc.configuracao.trimmed(u"CFG_USUARIO"_s);
    mensagem.fromName = fantasia;
    const QString para = Destinatario().trimmed();
    if (!para.isEmpty()) mensagem.to << para;
    mensagem.subject = Assunto(fantasia);
    mensagem.body = CorpoMapi(fantasia).join(u"\r\n"_s);

    // The file name is queried here because the loaded document holds no NFE row.
    const QString arquivo =
        DocumentRow::first(*emissao_.conexao(),
                           u"select nfe_arquivo from nfe where emp_codigo = :emp and orc_numero = :orca"_s,
                           {{u"emp"_s, doc.empresa}, {u"orca"_s, doc.orcamento}})
            .trimmed(u"NFE_ARQUIVO"_s);
    const QString salvar = comBarraFinal(emissao_.ZEDuNFe1().Configuracoes().Arquivos().PathSalvar());
    const QString anoMes = MesDaNota(arquivo, doc.orca.date(u"ORC_DATA"_s));
    const QString xml = emissao_.ArquivoGuardado(arquivo);
    // With no XML on disk the message goes back without attachments; the PDF is not looked for
    // either.
    if (!QFileInfo::exists(xml)) return mensagem;
    mensagem.attachments << xml;
    const QString programa = comBarraFinal(pastaPrograma);
    // Only the first PDF that exists is attached. For program folder "C:/app" and file name "123"
    // the order is C:/app/pdf/123.pdf, C:/app/pdf/123-nfe.pdf, then 123-nfe.pdf in the month's
    // folder under the save path.
    for (const QString& pdf :
         {programa + u"pdf/"_s + arquivo + u".pdf"_s, programa + u"pdf/"_s + arquivo + u"-nfe.pdf"_s,
          salvar + u"pdf/"_s + anoMes + u"/nfe/"_s + arquivo + u"-nfe.pdf"_s}) {
        if (!QFileInfo::exists(pdf)) continue;
        mensagem.attachments << pdf;
        break;
    }
    return mensagem;
}

void NFeEmail::EnviaEmailMapi(const QString& pastaPrograma) {
    status(u"Enviando e-mail..."_s);
    openInMailClient(MensagemMapi(pastaPrograma));
    status(QString());
}
