#pragma once
// Tfrmsobre: the about box, a fixed window with the product, its version and
// its maker.

#include "platform/ui/form.h"

class QPushButton;

class Tfrmsobre : public Form {
    Q_OBJECT
public:
    explicit Tfrmsobre(QWidget* parent = nullptr);

    QPushButton* FECHAR;

    void FormShow() override;
};
