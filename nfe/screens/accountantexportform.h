#pragma once
// What the two export screens share: "Mes/Ano", the company list (its choice
// is the data module's current company, checked for NF-e settings when the
// list is left), "&Enviar" and "&Sair", and the status bar.

#include "nfe/screens/accountantexport.h"
#include "platform/ui/fieldrows.h"
#include "platform/ui/form.h"

class LookupBox;
class MaskEdit;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

class AccountantExportForm : public Form {
    Q_OBJECT
public:
    MaskEdit* edtmes;
    LookupBox* dblempresa;
    QPushButton *btnenviar, *btnsair;
    QStatusBar* StatusBar1;

    void FormShow() override;
    void dblempresaExit();
    virtual void btnenviarClick() = 0;

    // Extra trusted certificates of the SMTP server (PEM); the system's when empty.
    QString smtpCaFile;

protected:
    explicit AccountantExportForm(QWidget* parent = nullptr);
    // Call at the end of the subclass's constructor, once its own rows are
    // in: `lastField` is the last control of the rows, `below` what goes
    // under them.
    void finishLayout(QWidget* lastField, QWidget* below = nullptr);

    ExportCompany company() const;
    DocumentRow conf() const;
    void showStatus(const QString& text);

    QWidget* fields_;
    FieldRows rows_;
};
