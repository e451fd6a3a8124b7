/*
 * Builds and drives the controls that the client reports share. A derived screen calls the create
 * functions while it lays itself out, then connectClientChoice, which needs btnpesquisa to exist.
 * From then on Tag carries the state between activations: the picker button sets it to 2, and
 * FormActivate reads it to decide whether to close, take over the chosen client or start at the
 * first date.
 */
#include "finance/statements/clientreportform.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "finance/statements/reportfilters.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

ClientReportForm::ClientReportForm(QWidget* parent) : Form(parent) {}

void ClientReportForm::createPeriod() {
    edtdata1 = reportDateEdit(this, u"edtdata1"_s);
    edtdata2 = reportDateEdit(this, u"edtdata2"_s);
}

QComboBox* ClientReportForm::createChoiceList(const QString& name, const QString& hint) {
    auto* list = make<QComboBox>(this, name);
    list->setToolTip(hint);
    list->setMinimumContentsLength(28);
    return list;
}

bool ClientReportForm::clearedOnEscape(const QKeyEvent& event, std::initializer_list<QComboBox*> lists) {
    if (event.key() != Qt::Key_Escape) return false;
    for (QComboBox* list : lists)
        if (list->hasFocus()) {
            // Index 0 is the empty item that means "all". Esc with the focus outside these lists
            // returns false, so the caller can still give the key another meaning.
            list->setCurrentIndex(0);
            return true;
        }
    return false;
}

void ClientReportForm::createClientChoice() {
    edtcodigo = make<QLineEdit>(this, u"edtcodigo"_s);
    edtcodigo->setValidator(new QIntValidator(0, 999999999, edtcodigo));
    lblnome = make<QLabel>(this, u"lblnome"_s);
    lblnome->setMinimumWidth(300);
    btnpesquisa = make<QPushButton>(this, u"btnpesquisa"_s, u"..."_s);
    btnpesquisa->setFixedWidth(32);
    // A click leaves the focus where it was, and Tab passes the button by.
    btnpesquisa->setFocusPolicy(Qt::NoFocus);
}

void ClientReportForm::connectClientChoice(Picker picker) {
    connectHandler(btnpesquisa, &QPushButton::clicked, this, [this, picker] {
        // Set before the picker opens, because the activation that follows its closing already
        // reads it.
        Tag = 2;
        if (picker == Picker::Modal) openScreen(u"Tfrmccli"_s, this);
        else openScreenModeless(u"Tfrmccli"_s);
    });
    // The signal covers the whole application, hence the test that the field losing the focus is
    // edtcodigo.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (old == edtcodigo) dispatchReportingErrors([this] { return edtcodigoExit(); });
    });
}

void ClientReportForm::createPrintButtons(const QString& printCaption) {
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, printCaption);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);
    connectHandler(btnimprimir, &QPushButton::clicked, this, &ClientReportForm::btnimprimirClick);
    connectHandler(btnsair, &QPushButton::clicked, this, [this] { close(); });
}

QHBoxLayout* ClientReportForm::printButtonRow() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnimprimir);
    buttons->addWidget(btnsair);
    return buttons;
}

void ClientReportForm::FormActivate() {
    if (Tag == 1) {
        close();
        return;
    }
    if (Tag == 2) {
        Tag = 0;
        // Only the code is filled in here. With the focus on the field, leaving it runs
        // edtcodigoExit, which checks the code and shows the name.
        edtcodigo->setText(QString::number(CodigoSelecionado));
        edtcodigo->setFocus();
        return;
    }
    edtdata1->setFocus();
}

bool ClientReportForm::edtcodigoExit() { return checkClientField(*dmvend->zcon, edtcodigo, lblnome); }
