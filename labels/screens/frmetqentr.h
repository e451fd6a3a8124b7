#pragma once
// "Etiquetas pelas entradas": the items received by a company in a period,
// printed as two-up thermal labels, dot-matrix text labels, a list, or the
// shelf labels of the items marked with the space bar.

#include "labels/screens/receiptlabelitems.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/form.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ReceiptItemsModel;
class TZEDuETQ;

class Tfrmetqentr : public Form {
    Q_OBJECT
public:
    explicit Tfrmetqentr(QWidget* parent = nullptr);
    ~Tfrmetqentr() override;

    QDateEdit* JvDateEdit1;
    QDateEdit* JvDateEdit2;
    QComboBox* dblempresa;
    QPushButton* BitBtn1;
    QLabel* Label4;
    QTableView* JvDBGrid1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;
    QPushButton* BitBtn6;
    QPushButton* btnimprimir;
    QPushButton* BitBtn7;
    QPushButton* btnsair;
    QFrame* Panel1;
    QLineEdit* edqtd;
    QLineEdit* edprc;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    std::unique_ptr<TZEDuETQ> ZEDuETQ;
    // The text-report printer's design settings; the prints change its page.
    TextReportSettings RDprint1;

    // The list memtb1; empty before "&Gerar" and after "&Imprimir".
    const std::vector<ReceiptLabelItem>& memtb1() const;
    int currentRow() const;
    void setCurrentRow(int row);

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
    void JvDateEdit1Enter();
    void JvDateEdit2Exit();
    void dblempresaExit();
    void BitBtn1Click();
    void JvDBGrid1KeyDown(int key);
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void btnimprimirClick();
    void BitBtn6Click();
    void BitBtn7Click();

private:
    void focusMoved(QWidget* from, QWidget* to);
    void chooseCompany(const QVariant& key);
    int chosenCompany() const;
    QString companyField(const QString& field) const;
    void fillPanel(const ReceiptLabelItem& item);
    void clearPanel();
    // Reads confetq.ini into the component; false (after the message) when there is none.
    bool applyPrinterSettings();
    void ImprimeEtiquetaArgox(const ReceiptLabelItem& item);
    bool closeReport(TextReport& report, bool hasContent);
    void layOut();

    ReceiptItemsModel* model_;
};
