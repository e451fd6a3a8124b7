#pragma once
// "Emissão de Rótulos": the formula items of the orders not cancelled, newest
// first; the label text of the current row, which the operator may edit, is
// previewed on a 90 x 40 mm page. Opened by the pharmacy counter.

#include "platform/ui/form.h"

class DataSource;
class Dataset;
class DBGrid;
class QPlainTextEdit;
class QPushButton;

class Tfrmrotulo : public Form {
    Q_OBJECT
public:
    explicit Tfrmrotulo(QWidget* parent = nullptr);
    ~Tfrmrotulo() override;

    DBGrid* DBGrid1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    Dataset* ZQuery1;
    DataSource* DataSource1;

    void FormShow() override;
    void DataSource1DataChange();
    void Memo1Enter();
    void Memo1Exit();
    void BitBtn1Click();

private:
    void focusMoved(QWidget* from, QWidget* to);

    // The row whose text Memo1 holds: the text is built again only when the row changes.
    QVariantList shownRow_;
};
