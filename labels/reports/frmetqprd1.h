#pragma once
// Tfrmetqprd1: product labels on label sheets and rolls through the printer.
// The operator picks a layout, builds a list of products with their number
// of labels and emits it: the list becomes one row per label and the layout
// shows its preview.

#include "labels/reports/labelselection.h"
#include "platform/ui/form.h"

#include <memory>

class DataSource;
class Dataset;
class DBGrid;
class LabelListModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class RadioGroup;
class SheetProducts;
enum class SearchColumn;

class Tfrmetqprd1 : public Form {
    Q_OBJECT
public:
    explicit Tfrmetqprd1(QWidget* parent = nullptr);
    ~Tfrmetqprd1() override;

    RadioGroup* RadioGroup1;
    QCheckBox* CheckBox1;
    QLabel* Label1;
    QComboBox* dblgrupo;
    QLabel* Label2;
    QLineEdit* Edit2;
    DBGrid* DBGrid1;
    QLabel* Label3;
    QLineEdit* Edit1;
    QPushButton* btnadd;
    QTableView* DBGrid2;
    QPushButton* btnremover;
    QPushButton* BitBtn3;
    QLabel* Label4;
    QLabel* lblsobra;
    QPushButton* btnsair;
    QStatusBar* StatusBar1;
    Dataset* Query1;
    DataSource* DataSource1;

    // The selection list `tmpprod` and the print list `memtb1` of the last emission.
    const LabelList& tmpprod() const { return selection_.list(); }
    const LabelList& memtb1() const { return memtb1_; }
    int runningCount() const { return selection_.count(); }

    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void RadioGroup1Click();
    void dblgrupoExit();
    void dblgrupoEscape();
    void Edit2Change();
    // Enter or Tab in the search box.
    void Edit2Search();
    void Edit2KeyDown(int key);
    void DBGrid1KeyDown(int key);
    void DBGrid1DblClick();
    void DBGrid1TitleClick(const QString& field);
    void Edit1Exit();
    void btnaddClick();
    void DBGrid2CellClick(int row);
    void btnremoverClick();
    void BitBtn3Click();
    void includeAllProducts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormClose(CloseAction& action) override;

private:
    int layoutIndex() const;
    void showLeftover();
    void showSelection();
    void restoreChoice();
    QString iniPath() const;
    LabelRow currentProduct(int etiquetas) const;
    void searchByDialog(SearchColumn column, const QString& prompt);

    LabelSelection selection_;
    LabelList memtb1_;
    std::unique_ptr<SheetProducts> products_;
    LabelListModel* selectionModel_;
};
