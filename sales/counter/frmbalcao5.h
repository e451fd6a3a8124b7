#pragma once
// Tfrmbalcao5: the pharmacy counter ("Vendas no Balcão"). The default counter
// with the pharmacy variant, plus what only pharmacies have: compounded
// formula items with their ingredient grid, quote models, the consumer's
// document, the card balance, supplier payments and formula labels.

#include "sales/counter/frmbalcao0.h"

class Tfrmbalcao5 : public Tfrmbalcao0 {
    Q_OBJECT
public:
    explicit Tfrmbalcao5(QWidget* parent = nullptr);
    ~Tfrmbalcao5() override;

    QCheckBox* CheckBox2;  // "Modelo de Orçamento"
    QLabel* StaticText1;
    DBGrid* JvDBGrid1;  // ingredient lines of the current item
    QPushButton *btnpagamentos, *btnrotulos;

    // 1 while the open document was recalled (F6 or the browser).
    int DocumentoRecuperado = 0;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void btndesistirClick() override;
    void btnpagamentosClick();
    void btnrotulosClick();
    // F4 in the code field: the consumer's CPF or CNPJ.
    void consumerDocumentKey();
    // F9 in the code field: a benefit card's balance.
    void cardBalanceKey();
    // The pharmacy's receipt of the closed sale: to the receipt printer with
    // a second copy on request, or, in 40 columns for a company that does
    // not print on one (EMP_TIPOPEDIDO not 3), as a text report.
    void impedido() override;

protected:
    void itemStart(const ResolvedCode& resolved) override;
    QString newDocumentType() const override;
    bool releaseRecalledPayments() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void formulaItem();
    void parkGrids();
    void parkFormulaGrid();
    void showFormulaLines(const QVariant& company, const QVariant& number, const QVariant& item);
    void formulaLinesFollowItem();
    // Cancels at the provider the card payments of the document; false when
    // one is refused (the refused one and those after it stay).
    bool cancelCardPayments(int number);
    void toggleQuoteModel();
};
