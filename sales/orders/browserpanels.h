#pragma once
// The two panels the document browsers lay over their list: "Seleção de
// Orçamentos", the typed values of a selection with "&Confirma" and
// "C&ancela", and "Digite a senha para continuar" with its password field.
// Each browser names and orders the fields its own way.

#include <QString>

#include <initializer_list>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// One row of the selection panel: the line edit named `name` under
// `caption`, stored in `*edit`; `*label`, when given, receives the caption.
struct SelectionPanelField {
    QLineEdit** edit;
    QString name;
    QString caption;
    QLabel** label = nullptr;
};

// "Panel1", hidden, with `fields` in their order and the two buttons below.
QGroupBox* makeSelectionPanel(QWidget* screen, std::initializer_list<SelectionPanelField> fields, QPushButton** confirm,
                              QPushButton** cancel);

// "Panel3", hidden, with the password field "Edit1" stored in `*password`.
QGroupBox* makePasswordPanel(QWidget* screen, QLineEdit** password);
