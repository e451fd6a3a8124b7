#pragma once
// Tfrmproduto3: the local product list, and the product exchange with the
// other stores of the firm through the maker's online database.

#include "platform/ui/form.h"

class DataSource;
class DBGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class Tfrmproduto3 : public Form {
    Q_OBJECT
public:
    explicit Tfrmproduto3(QWidget* parent = nullptr);
    ~Tfrmproduto3() override;

    DBGrid* DBGprod;
    QPushButton *btndescricao, *btnbarras, *btncodigo, *btnreferencia;
    QDateEdit* dtdata;  // "Movimentados a partir de"
    QCheckBox* ckalterados;
    QPushButton *btnenviar, *btntrazer, *btnsair;
    QPlainTextEdit* memfalhas;
    QProgressBar* Gauge1;
    QLabel* lblteclas;

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void btnenviarClick();
    void btntrazerClick();
    void btndescricaoClick();
    void btnbarrasClick();
    void btncodigoClick();
    void btnreferenciaClick();
    void DBGprodKeySpace();

private:
    // The online database and the firm's number, or a message and nothing.
    bool exchangeReady();
    bool moveTo(const QString& column, const QVariant& value);
    void orderBy(const QString& column);

    DataSource* source_;
};
