#pragma once
// What the thermal product label screens have in common: the product list
// with its search field, the quantity, "Emitir", F11 for the printer
// settings, and the print's first steps (quantity, settings file, values
// converted). Each screen adds its columns, its layouts and its run.

#include "labels/screens/labelscreenrules.h"
#include "labels/screens/productlist.h"
#include "platform/ui/form.h"

#include <memory>
#include <optional>

class DataSource;
class Dataset;
class DBGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QVBoxLayout;
class TZEDuETQ;
struct GridColumn;

class ProductLabelScreen : public Form {
    Q_OBJECT
public:
    ~ProductLabelScreen() override;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1;
    DBGrid* DBGrid1;
    QGroupBox* GroupBox2;
    QLabel* Label2;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    QStatusBar* StatusBar1;
    Dataset* Query1;
    DataSource* DataSource1;

    bool FormKeyDown(QKeyEvent& event) override;
    void Edit1Change();
    // Enter, Up or Down in the search field.
    void Edit1KeyDown(int key);
    void DBGrid1KeyDown(int key);
    void DBGrid1DblClick();
    void BitBtn1Click();

protected:
    ProductLabelScreen(const LabelScreenPolicy& policy, const QList<GridColumn>& columns, QWidget* parent);

    // The controls a screen adds beside the quantity, in tab order after it.
    QVBoxLayout* quantityRow() const { return quantityRow_; }
    void finishLayout();

    // Prints with values already converted; nothing has touched the component yet.
    virtual void printLabels(const LabelPrint& print) = 0;

    ProductList& products() { return *products_; }
    const LabelScreenPolicy& policy() const { return policy_; }

private:
    void openPrinterSettings();

    LabelScreenPolicy policy_;
    std::unique_ptr<ProductList> products_;
    QVBoxLayout* quantityRow_;
};

// Activates the component, runs `queue` (elements and Imprimir) and always
// deactivates it, so a failed print leaves the port closed and nothing queued.
void printWhileActive(TZEDuETQ& etq, const std::function<void()>& queue);

// The component a screen keeps for its whole life, with its design values:
// PPLA, port LPT1 and the heat given (none: the component's own, 10).
std::unique_ptr<TZEDuETQ> storedLabelComponent(std::optional<int> temperatura = 6);

// Runs `queue`, which queues one row of labels; a row refused for its bar
// code (characters no Code 128 carries, or too wide for its columns) is
// shown to the operator and gives false.
bool queueRow(const std::function<void()>& queue);

// "Produto não localizado no cadastro!"
void showProductMissing();

// Points the data module's product dataset at the product; when PRODUTOS no
// longer has it, says so and gives nullptr.
const Dataset* openStoredProduct(int codigo);
