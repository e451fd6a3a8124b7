#pragma once
// Tfrmsemmov ("Produtos sem movimento"): the number of idle days, the
// selection's progress, and the print (Tqrmdsemmov) of the products whose
// last sale is older.

#include "platform/ui/form.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

class Tfrmsemmov : public Form {
    Q_OBJECT
public:
    explicit Tfrmsemmov(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // "Dias"
    QProgressBar* pb;
    QPushButton *BitBtn1, *BitBtn2;

    void BitBtn1Click();
};
