#pragma once
// Tfrmatualiza: a borderless window that, three seconds after it opens,
// refreshes the local tax tables and the products' rates from the online
// tables when their version changed, showing its progress, then closes.

#include "platform/ui/form.h"

class QLabel;
class QProgressBar;
class QTimer;

class Tfrmatualiza : public Form {
    Q_OBJECT
public:
    explicit Tfrmatualiza(QWidget* parent = nullptr);

    QLabel* Panel1;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;

    void Timer1Timer();

private:
    void showProgress(int position, int maximum);
};
