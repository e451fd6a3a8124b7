#pragma once
// Tfrmenviarsat: the month's SAT CF-e XML files packed into up to five
// archives and mailed to the company's accountant, or uploaded to the FTP
// server with their addresses mailed. After a complete run the program ends.

#include "nfe/screens/accountantexportform.h"

#include <functional>

class QLabel;
class RadioGroup;

class Tfrmenviarsat : public AccountantExportForm {
    Q_OBJECT
public:
    explicit Tfrmenviarsat(QWidget* parent = nullptr);

    RadioGroup* rgenvio;  // "Transferência por FTP", "e-mail"
    QLabel *lbltaxa, *lbltransferidos;
    int ftpPort = 21;
    // Ends the program after a complete run: the application's normal quit.
    std::function<void()> encerrarPrograma;

    void btnenviarClick() override;

private:
    void showProgress(qint64 sent, qint64 total, double seconds);
};
