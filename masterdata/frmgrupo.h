/*
 * Declares the form that edits the records behind source_ through data-bound controls, a grid and
 * a row of buttons. The private methods switch it between browsing and entry.
 */
#pragma once
// Tfrmgrupo: the product groups, and the price adjustment of every product
// of a group (F7 in the grid).

#include "platform/ui/form.h"

class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBRadioGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

class Tfrmgrupo : public Form {
    Q_OBJECT
public:
    explicit Tfrmgrupo(QWidget* parent = nullptr);

    DBEdit* edtcodigo;
    DBEdit* edtnome;
    // A plain QCheckBox has no link to a dataset field, unlike the DBCheckBox below, so code has
    // to set its state when the record changes.
    QCheckBox* chkestoque;  // "Não Controla Estoque"
    QCheckBox* chkservico;  // "Serviços"
    DBCheckBox* chkfixatexto;
    DBRadioGroup* rgproprio;
    QLabel* imgtexto;
    DBGrid* DBGrid1;
    QPushButton *btnincluir, *btnalterar, *btnprocurar, *btnexcluir, *btnsair;
    QProgressBar* Gauge1;
    QStatusBar* StatusBar1;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnincluirClick();
    void btnalterarClick();
    void btnprocurarClick();
    void btnexcluirClick();
    void showUnboundBoxes();
    void adjustPrices();
    void imgtextoDblClick();

protected:
    // Sees events just of the objects on which installEventFilter was called for this form;
    // returning true stops the event there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent& event);
    void startEditing();
    void save();
    void lockFields();
    void setBrowsing(bool browsing);

    DataSource* source_;
};
