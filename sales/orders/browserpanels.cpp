/*
 * Builds two hidden group boxes over a browser's screen and hands their inner controls back
 * through pointers the caller supplies. The caller connects the buttons and decides when a box is
 * shown, since nothing is wired here.
 */
#include "sales/orders/browserpanels.h"

#include "platform/ui/make.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

QGroupBox* makeSelectionPanel(QWidget* screen, std::initializer_list<SelectionPanelField> fields, QPushButton** confirm,
                              QPushButton** cancel) {
    auto* panel = make<QGroupBox>(screen, u"Panel1"_s, u"Seleção de Orçamentos"_s);
    // Painted opaque: the panel lies over the list, whose rows would otherwise show through.
    panel->setAutoFillBackground(true);
    auto* rows = new QFormLayout(panel);
    for (const SelectionPanelField& field : fields) {
        *field.edit = make<QLineEdit>(panel, field.name);
        auto* caption = new QLabel(field.caption, panel);
        caption->setBuddy(*field.edit);
        rows->addRow(caption, *field.edit);
        // Optional: a browser passes a label pointer when it has to reach the caption later; null
        // skips it.
        if (field.label) *field.label = caption;
    }
    *confirm = make<QPushButton>(panel, u"btnconfirma"_s, u"C&onfirma"_s);
    *cancel = make<QPushButton>(panel, u"btncancela"_s, u"Ca&ncela"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(*confirm);
    buttons->addWidget(*cancel);
    rows->addRow(buttons);
    panel->hide();
    return panel;
}

QGroupBox* makePasswordPanel(QWidget* screen, QLineEdit** password) {
    auto* panel = make<QGroupBox>(screen, u"Panel3"_s, u"Digite a senha para continuar"_s);
    panel->setAutoFillBackground(true);
    *password = make<QLineEdit>(panel, u"Edit1"_s);
    (*password)->setEchoMode(QLineEdit::Password);
    (new QFormLayout(panel))->addRow(u"Senha"_s, *password);
    // Hidden like the selection panel, until the browser needs the password.
    panel->hide();
    return panel;
}
