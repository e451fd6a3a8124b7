#pragma once
// Tfrmpagfor ("Pagamento a Fornecedores"): chooses the supplier whose
// payables account (Tfrmpgfor) opens; the list is the data module's tblfornec.

#include "platform/ui/form.h"

class DBGrid;
class QLineEdit;
class QPushButton;

class Tfrmpagfor : public Form {
    Q_OBJECT
public:
    explicit Tfrmpagfor(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    DBGrid* DBGrid1;
    QPushButton *btnpagamentos, *btncadastrar, *btnsair;

    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;
    void Edit1Change(const QString& text);
    void btnpagamentosClick();
    void btncadastrarClick();
};
