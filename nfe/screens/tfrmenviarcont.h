#pragma once
// Tfrmenviarcont: the month's NF-e XML files packed and sent to the
// company's accountant, by the system's SMTP account or the mail client.

#include "nfe/screens/accountantexportform.h"

class QCheckBox;

class Tfrmenviarcont : public AccountantExportForm {
    Q_OBJECT
public:
    explicit Tfrmenviarcont(QWidget* parent = nullptr);

    QCheckBox* chkcliente;

    void FormShow() override;
    void btnenviarClick() override;
};
