#pragma once
// Tfrmdadosprod: read-only data sheet of the data module's current product,
// wholesale prices included.

#include "platform/ui/form.h"

class QLabel;

class Tfrmdadosprod : public Form {
    Q_OBJECT
public:
    explicit Tfrmdadosprod(QWidget* parent = nullptr);

    QLabel* lblgrupo;
    QLabel* lblfornecedor;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& event) override;
};
