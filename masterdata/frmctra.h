#pragma once
// TFRMCTRA: the carrier picker, shown without waiting. Hands the chosen
// TRA_CODIGO back in CodigoSelecionado (0: none).

#include "platform/ui/form.h"

class Dataset;
class DBGrid;
class QLineEdit;
class QPushButton;

class TFRMCTRA : public Form {
    Q_OBJECT
public:
    explicit TFRMCTRA(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    DBGrid* DBGrid1;
    QPushButton *btnaceitar, *btncadastrar, *btnignorar;
    Dataset* tbltransp;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Edit1Change(const QString& text);
    void btnaceitarClick();
    void btnignorarClick();
    void btncadastrarClick();

private:
    bool handleKey(QKeyEvent& event);
};
