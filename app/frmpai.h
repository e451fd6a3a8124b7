#pragma once
// Tfrmpai: base of the simple one-table register screens. One editing cycle
// over the dataset of `dts` (include, alter, save, cancel, delete), buttons
// enabled by the dataset's state, Enter as Tab. Descendants add their data
// controls to the page `Ficha`, point `dts` at their dataset, and may replace
// a button's handler, calling the base one where they want its behaviour.

#include "platform/db/dataset.h"
#include "platform/ui/form.h"

#include <functional>

class DataSource;
class DBNavigator;
class DBText;
class QPushButton;
class QStatusBar;
class QTabWidget;

class Tfrmpai : public Form {
    Q_OBJECT
public:
    explicit Tfrmpai(QWidget* parent = nullptr);

    QWidget* Panel1;
    DBText* DBText1;
    DBNavigator* DBNavigator1;
    QTabWidget* PageControl1;
    QWidget* Ficha;
    QPushButton *btnincluir, *btngravar, *btnexcluir, *btnprocurar, *btncancelar, *btnalterar, *BitBtn1;
    QStatusBar* StatusBar1;
    DataSource* dts;

    void FormShow() override;
    // A row being typed is dropped before the form closes, after one question
    // when it holds changes.
    bool FormCloseQuery() override;
    virtual void dtsStateChange();
    virtual void btnincluirClick();
    virtual void btnalterarClick();
    virtual void btngravarClick();
    virtual void btncancelarClick();
    virtual void btnexcluirClick();
    virtual void btnprocurarClick() {}
    virtual void BitBtn1Click();

    void HabilitarCampos();
    void DesabilitarCampos();

private:
    Dataset& dataset() const;
    void setDataControlsEnabled(bool enabled);
    void placeButtonsAfterThePages();
    // Runs a button's handler; a refused post or delete is logged and shown.
    void run(const std::function<void()>& handler);
};
