#pragma once
// Tfrmitform: the ingredients of a compounded formula item. The pharmacy
// counter sets EmpresaOrcamento, NumeroOrcamento, ItemFormula and
// GrupoFormula, opens the data module's `tblitensform` on the item and shows
// the screen; each confirmed line is stored at once. The formula's price
// goes back in ValorFormula, its posology in `RichEdit1`.

#include "platform/ui/form.h"

class AmountEdit;
class DataSource;
class DBGrid;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfrmitform : public Form {
    Q_OBJECT
public:
    explicit Tfrmitform(QWidget* parent = nullptr);
    ~Tfrmitform() override;

    QLineEdit *editbar, *Edit2, *Edit3;
    QPushButton* BitBtn1;
    DBGrid* JvDBGrid1;
    QPlainTextEdit* RichEdit1;
    AmountEdit* CurrencyEdit1;

    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void BitBtn1Click();  // F5 on the code: the product lookup
    void editbarExit(QWidget* towards);
    void Edit2Exit(QWidget* towards);
    void Edit3Exit();
    void JvDBGrid1DblClick();  // also Enter on the grid
    void JvDBGrid1F5();  // renames the line's ingredient in the register once the line is confirmed
    void JvDBGrid1Delete();
    void CurrencyEdit1Exit();

private:
    // What leaving the description saves.
    enum class DescriptionChange { None, NewIngredient, Rename };

    void focusMoved(QWidget* from, QWidget* to);
    void clearLine();
    void setDescriptionEditable(bool editable);
    bool emptyRename() const;

    DataSource* dtsitensform;
    bool editing_ = false;  // the next confirmation updates the grid's current line
    DescriptionChange descriptionChange_ = DescriptionChange::None;
    int product_ = 0;  // the resolved ingredient
};
