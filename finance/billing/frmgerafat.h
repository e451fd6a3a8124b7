#pragma once
// Tfrmgerafat ("Geração do Faturamento"): bills the period's orders for a
// due date, after undoing an earlier billing of a due-date range when asked,
// and closes itself when done.

#include "platform/ui/form.h"

struct BillingRequest;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class Tfrmgerafat : public Form {
    Q_OBJECT
public:
    explicit Tfrmgerafat(QWidget* parent = nullptr);

    QDateEdit *edtdata1, *edtdata2, *edtvenc1, *edtvenc2;
    QLineEdit* edtcliente;
    QCheckBox* chkrefazer;
    QPushButton* btniniciar;
    QProgressBar* ProgressBar1;
    QLabel* lbltempo;

    void btniniciarClick();

private:
    // Puts the client typed in "Cliente" into the request (an empty box is
    // every client); false when the text names no registered client.
    bool readClient(BillingRequest& request);
};
