#pragma once
// Tfrmedos: the search of service orders ("Pesquisa Ordens de Serviço").
// Lists the orders newest first with a selection by number, dates,
// identification or client; hands an order back to the service desk in
// NumeroOrdem, reopens a closed one or deletes one after the supervisor's
// password, opens the client's receivables, prints, and exports the list.

#include "platform/ui/form.h"

#include <QList>

class DataSource;
class Dataset;
class DBGrid;
class FocusLeaving;
class MaskEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class UserControl;
struct GridColumn;

class Tfrmedos : public Form {
    Q_OBJECT
public:
    explicit Tfrmedos(QWidget* parent = nullptr);
    ~Tfrmedos() override;

    Dataset* tblos;
    Dataset* tblitos;
    DBGrid* DBGrid1;
    DBGrid* DBGrid2;
    QGroupBox* Panel1;  // selection
    QLineEdit* edos;
    MaskEdit *eddata1, *eddata2;
    QLineEdit *edserie, *edclie;
    QPushButton *btnconfirma, *btncancela;
    QGroupBox* Panel2;  // password
    QLineEdit* Edit1;
    QPushButton *btnselecao, *btnaceitar, *btnexcluir, *btnsair, *btnpagamento, *btnimprimir, *btncusto, *btnbobina;
    QToolButton* SpeedButton1;
    // Checks the supervisor's password; the main window's.
    UserControl* userControl = nullptr;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void FormClose(CloseAction& action) override;

    void btnselecaoClick();
    void btnconfirmaClick();
    void btncancelaClick();
    void btnaceitarClick();
    void btnexcluirClick();
    void Edit1Exit();
    void passwordEditingFinished();
    void btnpagamentoClick();
    void btnimprimirClick();
    void btncustoClick();
    void btnbobinaClick();
    void btnsairClick();
    void ExportaGrade(bool openSpreadsheet);

private:
    bool hasOrder() const;
    int highlighted() const;
    void reselectItems();
    void printOrder(const QString& layout);
    QList<GridColumn> listColumns() const;

    DataSource *dtsos, *dtsitos;
    FocusLeaving* passwordLeaving_ = nullptr;
};
