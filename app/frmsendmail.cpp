/*
 * Asks for recipients, subject and format, then exports the report and mails it. EnviaRelatorio()
 * puts the presets into the globals before it builds the form, because the constructor and
 * FormShow() read them from there. Confirming only checks the mail account and stores server and
 * format; send() does the work after the modal loop has ended, with the form still alive to be
 * read. EMP_LOTES decides between the desktop client ("O") and SMTP.
 */
#include "app/frmsendmail.h"

#include "app/companymail.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/mail/mailclient.h"
#include "platform/mail/mailmessage.h"
#include "platform/ui/dialogs.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The desktop mail client reads the attachments after the hand-off, while its
// compose window is open: their folders stay until the program ends.
std::vector<std::unique_ptr<QTemporaryDir>>& handedOffFolders() {
    // Destroying a QTemporaryDir deletes its folder, so an entry here keeps the files until the
    // static vector is destroyed at normal exit.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    return folders;
}

// Reads the row tblempresa currently stands on; nothing here looks up the company in
// EmpresaOrcamento.
QString companyValue(const char* field) {
    return dmvend->tblempresa->fieldByName(QString::fromLatin1(field)).asString();
}

}  // namespace

Tfrmsendmail::Tfrmsendmail(QWidget* parent) : Form(parent) {
    setObjectName(u"frmsendmail"_s);
    setWindowTitle(u"Enviar relatório via E-mail"_s);
    setKeyPreview(true);

    Panel1 = new QWidget(this);
    EditDestinatarios = new QLineEdit(Panel1);
    EditAssunto = new QLineEdit(Panel1);
    GroupBox1 = new QGroupBox(u" Escolha o formato do relatório: "_s, Panel1);
    RadioButtonPDF = new QRadioButton(u"Documento PDF"_s, GroupBox1);
    RadioButtonxls = new QRadioButton(u"Planilha Excel (XLSX)"_s, GroupBox1);
    // Despite its name, this button stands for both files; no HTML format is offered.
    RadioButtonHTM = new QRadioButton(u"Ambos (Excel + PDF)"_s, GroupBox1);
    auto* options = new QVBoxLayout(GroupBox1);
    for (QRadioButton* option : {RadioButtonPDF, RadioButtonxls, RadioButtonHTM}) options->addWidget(option);

    auto* upper = new QVBoxLayout(Panel1);
    upper->addWidget(new QLabel(u"Destinatário(s):"_s, Panel1));
    upper->addWidget(EditDestinatarios);
    upper->addWidget(new QLabel(u"Separe vários destinatários com ponto-e-vírgula \";\"."_s, Panel1));
    upper->addWidget(new QLabel(u"Linha de assunto:"_s, Panel1));
    upper->addWidget(EditAssunto);
    upper->addWidget(GroupBox1);

    BitBtnEnviar = new QPushButton(u"&Enviar"_s, this);
    BitBtnCancelar = new QPushButton(u"&Cancelar"_s, this);
    connect(BitBtnEnviar, &QPushButton::clicked, this, [this] { BitBtnEnviarClick(); });
    connect(BitBtnCancelar, &QPushButton::clicked, this, [this] { BitBtnCancelarClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnEnviar);
    buttons->addWidget(BitBtnCancelar);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    statusPanel1_ = new QLabel(StatusBar1);
    StatusBar1->addWidget(statusPanel1_, 1);
    StatusBar1->addWidget(new QLabel(StatusBar1), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    // The subject comes from the global at construction time, so a later change of AssuntoEmail
    // has to be copied into the field too, as fillRecipients() does. Below, any AnexoPlanilha
    // other than "S" preselects PDF.
    EditAssunto->setText(AssuntoEmail);
    (AnexoPlanilha == u"S" ? RadioButtonxls : RadioButtonPDF)->setChecked(true);

    // The size must be final before the move, since centring uses rect().
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfrmsendmail::EnviaRelatorio(const PageModel& pages, const ReportMailPresets& presets) {
    AssuntoEmail = presets.subject;
    TextoEmail = presets.text;
    MensagemEmail = presets.message;
    SaudacaoEmail = presets.greeting;
    Tfrmsendmail form;
    // Must be set before showModal(), whose FormShow() fills the recipient field from it.
    form.recipients_ = presets.recipients;
    if (form.showModal() != mrOk) return;
    form.send(pages);
}

QString Tfrmsendmail::statusText() const { return statusPanel1_->text(); }

void Tfrmsendmail::setStatus(const QString& text) { statusPanel1_->setText(text); }

void Tfrmsendmail::FormShow() {
    // Filled once: what the operator typed stays when the focus comes back.
    if (!recipientsFilled_) {
        recipientsFilled_ = true;
        fillRecipients();
    }
    EditDestinatarios->setFocus();
}

void Tfrmsendmail::fillRecipients() {
    // Given recipients win over the other sources, even as an empty string, which leaves the field
    // blank. In that case the sales report's own subject is not applied either.
    if (recipients_) {
        EditDestinatarios->setText(*recipients_);
    } else if (OrigemChamada == u"RELVEN") {
        EditDestinatarios->setText(companyValue("EMP_HP").trimmed());
        AssuntoEmail = u"Relação das Vendas"_s;
        EditAssunto->setText(AssuntoEmail);
    } else {
        EditDestinatarios->setText(dmvend->tblcliente->fieldByName(u"CLI_EMAIL"_s).asString());
    }
}

bool Tfrmsendmail::FormKeyDown(QKeyEvent& event) {
    if (event.key() == Qt::Key_Escape) {
        BitBtnCancelarClick();
        return true;
    }
    // Enter sends from any field or option, not just from the send button. On BitBtnCancelar it
    // goes to the base class instead.
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && focusWidget() != BitBtnCancelar) {
        BitBtnEnviarClick();
        return true;
    }
    return Form::FormKeyDown(event);
}

bool Tfrmsendmail::findMailServer() {
    const std::optional<ReportMailServer> server = companyMailServer(EmpresaOrcamento);
    // When no configuration is found, server_ keeps its previous value and the false result stops
    // the sending.
    if (server) server_ = *server;
    return bool(server);
}

void Tfrmsendmail::BitBtnEnviarClick() {
    // Company 0 means none was chosen and becomes 1; the global keeps that value, and send() uses
    // it later.
    if (EmpresaOrcamento == 0) EmpresaOrcamento = 1;
    if (!findMailServer()) {
        dialogs().error(u"Falta configuração da nota fiscal eletrônica!"_s, u"Atenção"_s);
        setModalResult(mrCancel);
        return;
    }
    // A host is needed only for SMTP; with "O" the desktop client sends, so a blank one is
    // accepted. Both refusals close the dialog with mrCancel, and EnviaRelatorio() then sends
    // nothing.
    if (server_.host.trimmed().isEmpty() && companyValue("EMP_LOTES") != u"O") {
        dialogs().error(u"O e-mail não foi enviado!\n"_s + missingMailAccount(EmpresaOrcamento), u"Atenção"_s);
        setModalResult(mrCancel);
        return;
    }
    format_ = RadioButtonPDF->isChecked()   ? ReportMailFormat::Pdf
              : RadioButtonxls->isChecked() ? ReportMailFormat::Spreadsheet
                                            : ReportMailFormat::Both;
    setModalResult(mrOk);
}

void Tfrmsendmail::BitBtnCancelarClick() { setModalResult(mrCancel); }

void Tfrmsendmail::send(const PageModel& pages) {
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid())
        throw std::runtime_error(
            u"Não foi possível criar a pasta dos anexos: %1"_s.arg(folder->errorString()).toStdString());
    ReportMail mail;
    mail.recipients = EditDestinatarios->text();
    mail.subject = EditAssunto->text();
    mail.attachments = exportReportFiles(pages, format_, mail.subject, folder->path());
    // The dialog has no fields for these three, so they come straight from the globals, while
    // recipients and subject are taken as the operator left them.
    mail.text = TextoEmail;
    mail.message = MensagemEmail;
    mail.greeting = SaudacaoEmail;
    mail.senderAddress = companyValue("EMP_EMAIL");
    mail.senderName = companyValue("EMP_FANTASIA");
    mail.senderPhone = companyValue("EMP_TELEFONE");

    if (companyValue("EMP_LOTES") == u"O") {
        setStatus(u"Enviando e-mail..."_s);
        openInMailClient(clientReportMessage(mail));
        setStatus({});
        // Moving the folder out keeps it from being deleted when send() returns. If
        // openInMailClient() throws, this is not reached and the files go with the local pointer.
        handedOffFolders().push_back(std::move(folder));
    } else {
        // The folder still belongs to send() here and is deleted on return, so the attachments
        // must have been read by then. server_ was filled by findMailServer() when the dialog was
        // confirmed.
        sendCompanyMail(EmpresaOrcamento, smtpReportMessage(mail, server_.security));
    }
}
