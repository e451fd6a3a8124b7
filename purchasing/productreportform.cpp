/*
 * Builds the shared part of a one-product report screen and keeps the typed product code and its
 * description in step. The derived form adds its date rows to the grid, then calls placeProduct
 * for the row below them. The button and F5 both end in BitBtn1Click, and leaving a filled code
 * field calls the derived form's Edit2Exit.
 */
#include "purchasing/productreportform.h"

#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"
#include "purchasing/stockreportfields.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Keeps the pointer `chosen`, not the text behind it: the string must outlive the form, and
// BitBtn1Click reads its value of that moment.
ProductReportForm::ProductReportForm(const QString& title, const QString* chosen, QWidget* parent)
    : Form(parent), chosen_(chosen), grid_(new QGridLayout) {
    setWindowTitle(title);
    setKeyPreview(true);
    setEnterAsTab(true);
    Edit2 = make<QLineEdit>(this, u"Edit2"_s);
    Edit2->setMaximumWidth(140);
    Edit2->setToolTip(u"F5 - Procura Produto"_s);
    BitBtn1 = lookupButton(this, u"BitBtn1"_s);
    Label14 = make<QLabel>(this, u"Label14"_s);
    Label14->setMinimumWidth(300);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addStretch(1);
    layout->addLayout(buttonRow({btnimprimir, btnsair}));
    grid_->setColumnStretch(4, 1);
    connectHandler(BitBtn1, &QPushButton::clicked, this, &ProductReportForm::BitBtn1Click);
    connectHandler(btnimprimir, &QPushButton::clicked, this, [this] { btnimprimirClick(); });
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
    Edit2->installEventFilter(this);
}

void ProductReportForm::placeProduct(int row) {
    grid_->addWidget(new QLabel(u"Produto"_s, this), row, 0);
    grid_->addLayout(lookupRow(Edit2, BitBtn1, Label14), row, 1, 1, 4);
}

bool ProductReportForm::FormKeyDown(QKeyEvent& event) {
    if (QApplication::focusWidget() == Edit2 && event.key() == Qt::Key_F5) {
        BitBtn1Click();
        return true;
    }
    return Form::FormKeyDown(event);
}

bool ProductReportForm::eventFilter(QObject* watched, QEvent* event) {
    // A popup such as the field's context menu also takes the focus, but the operator has not left
    // the field, so it starts no check.
    if (watched == Edit2 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !Edit2->text().trimmed().isEmpty())
        Edit2Exit();
    return Form::eventFilter(watched, event);
}

// The focus returns to the code so that leaving it runs Edit2Exit on the choice, as on a typed
// code.
void ProductReportForm::BitBtn1Click() {
    openScreen(u"Tfrmcpro"_s, this);
    Edit2->setText(*chosen_);
    Edit2->setFocus();
}
