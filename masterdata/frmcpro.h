#pragma once
// The product lookups: Tfrmcpro (the main one, also the menu's price
// maintenance), Tfrmcpro_m (separate search fields and similar products),
// Tfrmcpro1 (lean, for the counters) and Tfrmcpro3 (splits a goods-receipt
// line into several products). One implementation; the variant decides the
// controls, keys and results. The list is the data module's `tbltab`.

#include "masterdata/productlist.h"
#include "platform/ui/form.h"

class AmountEdit;
class DataSource;
class DBEdit;
class DBGrid;
class DBMemo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

class ProductLookup : public Form {
    Q_OBJECT
public:
    explicit ProductLookup(LookupVariant variant, QWidget* parent = nullptr);
    ~ProductLookup() override;

    LookupVariant variant() const { return variant_; }

    QLineEdit* Edit1;  // search
    QLineEdit* Edit2 = nullptr;  // keyword
    RadioGroup* RadioGroup1 = nullptr;
    QCheckBox* CheckBox1;  // "Ativos e Inativos"
    QCheckBox* CheckBox2 = nullptr;  // "Mostrar Matéria Prima"
    DBGrid* DBGrid1;
    QPushButton* btnaceitar;
    QPushButton* btnignorar;
    QPushButton* BitBtn1 = nullptr;  // product register, without closing
    QLabel* Label13;  // "X": price maintenance (written by the menu)
    QLabel* hintF8 = nullptr;
    QWidget* Panel2;  // complementary description
    QWidget* Panel4 = nullptr;  // similar products
    DBGrid* DBGrid2 = nullptr;
    QWidget* Panel6 = nullptr;  // price editor
    DBEdit* editPreco = nullptr;
    DBEdit* editEstoque = nullptr;
    QPushButton* btngravarpreco = nullptr;
    // Tfrmcpro_m: one field per search.
    QLineEdit* edtdescricao = nullptr;
    QLineEdit* edtcodigo = nullptr;
    QLineEdit* edtreferencia = nullptr;
    QLineEdit* edtbarras = nullptr;
    // Tfrmcpro3.
    AmountEdit* edtqtd = nullptr;
    AmountEdit* edtunit = nullptr;
    QPushButton* btngravar = nullptr;
    QPushButton* btndesistir = nullptr;
    QPushButton* btncadastrar = nullptr;
    QPushButton* btnsair = nullptr;
    QLabel* lblqtdnota = nullptr;
    DBGrid* DBGrid3 = nullptr;

    void FormShow() override;
    void FormActivate() override;
    void FormClose(CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;

    void Edit1Change();
    void Edit2Change();
    void Edit2Exit();
    void RadioGroup1Click(int item);
    void CheckBox1Click();
    void CheckBox2Click();
    void btnaceitarClick();
    void btnignorarClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(const QString& field);
    void DBGrid2Accept();
    void btngravarprecoClick();
    void BitBtn1Click();
    void searchFieldExit(QLineEdit* field);
    void btngravarClick();
    void btndesistirClick();
    void btncadastrarClick();
    void btnsairClick();
    void deleteSplitLine();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleKey(QKeyEvent& event);
    void buildList(ProductListRequest request);
    ProductListRequest request(ProductSelection selection, const QString& text = {}) const;
    void firstList();
    void keywordSearch(int item);
    void copyToKeyword(int item);
    void moveToCode(const QString& digits);
    void moveToDescription(const QString& prefix);
    void writeResults();
    void finish(int result);
    bool reloadProduct();
    void refreshSimilar();
    void searchBarCode(const QString& code);
    bool enterPressed();
    bool functionKey(int key, Qt::KeyboardModifiers modifiers);
    void openForCurrent(const QString& screen);
    bool allowsKey(int key) const;

    LookupVariant variant_;
    bool nextDescending_ = true;
    bool keywordListShown_ = false;
    DataSource* listSource_;
    DataSource* productSource_ = nullptr;
};

class Tfrmcpro : public ProductLookup {
    Q_OBJECT
public:
    explicit Tfrmcpro(QWidget* parent = nullptr) : ProductLookup(LookupVariant::Main, parent) {}
};

class Tfrmcpro_m : public ProductLookup {
    Q_OBJECT
public:
    explicit Tfrmcpro_m(QWidget* parent = nullptr) : ProductLookup(LookupVariant::Maintenance, parent) {}
};

class Tfrmcpro1 : public ProductLookup {
    Q_OBJECT
public:
    explicit Tfrmcpro1(QWidget* parent = nullptr) : ProductLookup(LookupVariant::Lean, parent) {}
};

class Tfrmcpro3 : public ProductLookup {
    Q_OBJECT
public:
    explicit Tfrmcpro3(QWidget* parent = nullptr) : ProductLookup(LookupVariant::Split, parent) {}
};
