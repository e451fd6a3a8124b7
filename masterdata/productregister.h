#pragma once
// The product registers TFrmproduto, TFrmproduto2 and Tfrmproduto1: one
// screen on the data module's `tblproduto` with the include / save / alter /
// delete cycle, the searches and the field rules; the variant decides the
// fields shown and the rules that differ (ProductRegisterPolicy).

#include "platform/ui/form.h"

#include <QHash>

#include <functional>

class DataSource;
class Dataset;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TAutoEdit;

enum class ProductRegisterVariant { Produto, Produto2, Produto1 };

class ProductRegister : public Form {
    Q_OBJECT
public:
    explicit ProductRegister(ProductRegisterVariant variant, QWidget* parent = nullptr);
    ~ProductRegister() override;

    ProductRegisterVariant variant() const { return variant_; }
    // What the variant decides (productregisterpolicy.h).
    struct Policy;

    // The field edits by column name (PRO_CODIGO, DESCRICAO...).
    QWidget* fieldFor(const QString& column) const { return fields_.value(column); }
    DBEdit* edit(const QString& column) const;

    QTabWidget* PageControl1 = nullptr;
    DBLookupComboBox* cmbgrupo = nullptr;
    TAutoEdit* edtmarca = nullptr;  // TFrmproduto
    QComboBox* cmbmarca = nullptr;  // TFrmproduto2
    QLabel* lblfornecedor = nullptr;  // the supplier's name
    QLabel* lblprodref = nullptr;  // the original product's description
    QLabel* lblcorte = nullptr;
    QLabel* lblprprazo = nullptr;
    DBGrid* DBGrid1 = nullptr;
    DBGrid* grdfornecedores = nullptr;
    QPushButton *btnincluir, *btneditar, *BTNDELETAR, *btnsair;
    QPushButton *btndescricao, *btnbarras, *btncodigo, *btnreferencia;
    QPushButton *btnfornecedor = nullptr, *btnprocessar = nullptr, *btncomposicao = nullptr;
    QWidget* pnlnutri = nullptr;
    QWidget* pnlaguarde = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QStatusBar* StatusBar1;

    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool FormKeyDown(QKeyEvent& event) override;

    void btnincluirClick();  // "&Incluir" / "&Gravar"
    void btneditarClick();
    void BTNDELETARClick();
    void btnbarrasClick();
    void btncodigoClick();
    void btnreferenciaClick();
    void btndescricaoClick();
    void btnfornecedorClick();
    void btncomposicaoClick();
    void btnprocessarClick();
    void showNutrition();  // F8
    void saveNutrition();
    void cancelNutrition();
    void showSuppliers();  // the page "Fornecedores"
    void deleteSupplierLink();
    void ExportaFilizola();
    void ExportaToledo();

    // Field rules, run when the operator leaves (or enters) the field.
    void barcodeExit();
    void codeExit();
    void descriptionExit();
    void brandExit();
    void referenceExit();
    void priceExit();
    void marginExit();
    void suggestionEnter();
    void wholesaleMarginExit();
    void wholesalePriceExit();
    void originalProductExit();
    void originalProductSearch();
    void supplierExit();
    void supplierSearch();
    void ncmExit();
    void ncmSearch();
    void anpExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs a handler; an error is also written to LogProdu.log (TFrmproduto).
    void run(const std::function<void()>& handler);
    // A button whose click runs `handler` as above.
    void onClick(QPushButton* button, std::function<void()> handler);
    // Tfrmproduto1's keys and buttons.
    virtual bool variantKey(QKeyEvent&) { return false; }
    QWidget* buttonColumn() const { return buttonColumn_; }

private:
    void buildFields();
    void buildButtons();
    void buildNutritionPanel();
    void buildSuppliersPage();
    void wireFieldRules();
    void applyStoreType();
    void showRowExtras();
    void reopenProducts();
    void orderBy(const QString& column);
    void lockFields(bool locked);
    void blankFields();
    void setEntry(bool entering);
    void startInclusion();
    void save();
    bool barcodeOfAnotherProduct();
    void postProduct();
    void cancelEntry();
    void removeRowSavedEarly();
    void runActivation();
    void openLookup(const std::function<void()>& open);
    void returnToBookmark();
    bool moveTo(const QString& column, const QVariant& value);
    void refreshBrands();
    void exportScale(bool toledo);
    Dataset& products() const;
    bool entering() const;

    ProductRegisterVariant variant_;
    const Policy& policy_;
    DataSource* source_;
    QHash<QString, QWidget*> fields_;
    QList<QWidget*> locked_;
    QHash<QObject*, void (ProductRegister::*)()> exits_;
    QWidget* buttonColumn_ = nullptr;
    int newCode_ = 0;
    int savedEarly_ = 0;  // the code of an inclusion saved as it started
    int bookmark_ = 0;
    bool lookupPending_ = true;  // the first activation runs as after a lookup
    QString generatedBarcode_;
    bool brandsStale_ = true;
};
