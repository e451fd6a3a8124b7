#pragma once
// Tfrmcontagem ("Itens Inventariados"): the counts of a date range printed
// as a text report (countedreport).

#include "platform/ui/form.h"

class QDateEdit;
class QPushButton;

class Tfrmcontagem : public Form {
    Q_OBJECT
public:
    explicit Tfrmcontagem(QWidget* parent = nullptr);

    QDateEdit *JvDateEdit1, *JvDateEdit2;
    QPushButton *BitBtn1, *BitBtn2;

    void FormShow() override;
    void BitBtn1Click();
};
