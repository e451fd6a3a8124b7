#pragma once
// Tfrmsendmail, "Enviar relatório via E-mail": mails the pages of a report
// preview as PDF, spreadsheet or both, through the program's SMTP client or
// the desktop mail client as the company chooses (EMP_LOTES), with the
// account of the company's NF-e configuration row. Callers set AnexoPlanilha,
// OrigemChamada and EmpresaOrcamento of globals.h just before the call, and
// give the mail's presets with it.

#include "app/sendmailfiles.h"
#include "app/sendmailmessage.h"
#include "platform/ui/form.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
struct PageModel;

// What a report's e-mail proposes: its subject, body text, closing message
// and greeting (AssuntoEmail, TextoEmail, MensagemEmail, SaudacaoEmail). A
// sender states the whole of it, so nothing of another screen's mail goes
// with its own.
struct ReportMailPresets {
    QString subject;
    QString text;
    QString message;
    QString greeting;
    // Who it goes to; when not given, the current client's address (the
    // company's for the sales report), for a mail to a client.
    std::optional<QString> recipients;
};

class Tfrmsendmail : public Form {
    Q_OBJECT
public:
    explicit Tfrmsendmail(QWidget* parent = nullptr);

    // Shows the dialog with `presets`; when it is confirmed, writes the files,
    // sends them and removes them again. Outcomes are shown to the operator;
    // a file that cannot be written or a failing mail client throws.
    static void EnviaRelatorio(const PageModel& pages, const ReportMailPresets& presets = {});

    QWidget* Panel1;
    QLineEdit* EditDestinatarios;
    QLineEdit* EditAssunto;
    QGroupBox* GroupBox1;
    QRadioButton* RadioButtonPDF;
    QRadioButton* RadioButtonxls;
    QRadioButton* RadioButtonHTM;
    QPushButton* BitBtnEnviar;
    QPushButton* BitBtnCancelar;
    QStatusBar* StatusBar1;

    // Text of the status bar's first panel.
    QString statusText() const;

    void FormShow() override;
    // Enter sends (unless on "Cancelar"), Esc cancels.
    bool FormKeyDown(QKeyEvent& event) override;
    void BitBtnEnviarClick();
    void BitBtnCancelarClick();

private:
    void fillRecipients();
    bool findMailServer();
    void send(const PageModel& pages);
    void setStatus(const QString& text);

    bool recipientsFilled_ = false;
    std::optional<QString> recipients_;
    ReportMailFormat format_ = ReportMailFormat::Pdf;
    ReportMailServer server_;  // password as stored, revealed when sending
    QLabel* statusPanel1_;
};
