#pragma once
// Tfrmparpag ("Lançamento de Pagamentos"): the instalments of the purchase
// invoice being saved, typed as rows of the data module's payables, which the
// caller has selected on that invoice. Every instalment gets its own entry
// number from the generator PAGLCTO.

#include "platform/ui/form.h"

class DataSource;
class DBDateEdit;
class DBEdit;
class DBGrid;
class QLabel;
class QPushButton;

class Tfrmparpag : public Form {
    Q_OBJECT
public:
    explicit Tfrmparpag(QWidget* parent = nullptr);

    // The dates take "16/01/2027" as well as "16012027".
    DBDateEdit *dbedata, *dbedatapg;
    DBEdit *dbedebito, *dbecredito, *dbeobs;
    QLabel* Label8;
    DBGrid* dbchq;
    QPushButton *btnincluir, *btncancelar, *btneditar, *btndeletar, *btnsair;

    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose(CloseAction& action) override;

    void btnincluirEnter();
    void btnincluirClick();
    void btncancelarClick();
    void btneditarClick();
    void btndeletarClick();
    void btnsairClick();
    void dbeobsExit();

    void botoeson();
    void botoesoff();
    void limpaform();
    void habilitacampos();
    void desabilitacampos();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSource* dtspagar;
};
