#pragma once
// "Impressão de Etiquetas": edits confetq.ini. Opened by the label screens'
// F11 and by F6 of the receipt labels and the product register.

#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class Tfrmconfig : public Form {
    Q_OBJECT
public:
    explicit Tfrmconfig(QWidget* parent = nullptr);

    QLineEdit* cbporta;
    QComboBox* cbModelo;
    QComboBox* cbDPI;
    QLineEdit* Edit2;  // Fonte
    QLineEdit* eAvanco;
    QLineEdit* Edit1;  // Temp.
    QPushButton* Button2;

    void FormShow() override;
    void Button2Click();

private:
    void load();
};
