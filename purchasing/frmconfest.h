#pragma once
// Tfrmconfest ("Relatório para Conferência do Estoque"): the period of the
// stock conference (stockconference), opened beside the other windows; its
// start date is cleared whenever it becomes active again.

#include "platform/ui/form.h"

class QDateEdit;
class QPushButton;

class Tfrmconfest : public Form {
    Q_OBJECT
public:
    explicit Tfrmconfest(QWidget* parent = nullptr);

    QDateEdit *maskdatain, *JvDateEdit1;
    QPushButton *BitBtn1, *BitBtn2;

    void FormActivate() override;
    void BitBtn1Click();
};
