#pragma once
// Tfrmncm: search of NCM codes by description in the maker's online IBPT
// table; the chosen CODIGO goes back in TextoSelecionado.

#include "platform/ui/form.h"

class DBGrid;
class QLineEdit;
class QPushButton;

class Tfrmncm : public Form {
    Q_OBJECT
public:
    explicit Tfrmncm(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    DBGrid* DBGrid1;
    QPushButton* btnaceitar;
    QPushButton* btnignorar;

    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void search();
    void btnaceitarClick();
    void btnignorarClick();
};
