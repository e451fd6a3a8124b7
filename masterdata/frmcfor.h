#pragma once
// Tfrmcfor: the supplier picker. Hands the chosen supplier back in
// CodigoSelecionado (0: none) with tblfornec positioned on it.

#include "platform/ui/form.h"

class DataSource;
class DBGrid;
class QLineEdit;
class QPushButton;

class Tfrmcfor : public Form {
    Q_OBJECT
public:
    explicit Tfrmcfor(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    DBGrid* DBGrid1;
    QPushButton *btnaceitar, *btncadastrar, *btnignorar;

    void FormShow() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Edit1Change(const QString& text);
    void btnaceitarClick();
    void btnignorarClick();
    void btncadastrarClick();

private:
    bool handleKey(QKeyEvent& event);
    DataSource* source_;
};
