#pragma once
// Tfrmexpfrente: writes produto.txt for the outside point-of-sale front end
// into the program folder.

#include "platform/ui/form.h"

class QPushButton;
class RadioGroup;

class Tfrmexpfrente : public Form {
    Q_OBJECT
public:
    explicit Tfrmexpfrente(QWidget* parent = nullptr);

    RadioGroup* RadioGroup1;
    QPushButton* btncontinuar;
    QPushButton* btndesistir;

    void btncontinuarClick();
    void btndesistirClick();
};
