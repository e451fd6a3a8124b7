#pragma once
// Tfrmconsulta: price check by bar code, code or reference ("-" first), or
// by name through the product lookup (F5).

#include "platform/ui/form.h"

class Dataset;
class DBGrid;
class QLineEdit;
class QStatusBar;

class Tfrmconsulta : public Form {
    Q_OBJECT
public:
    explicit Tfrmconsulta(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    DBGrid* DBGprod;
    QStatusBar* StatusBar1;
    Dataset* tblproduto;

    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void Edit1Exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
