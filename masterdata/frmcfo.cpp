#include "masterdata/frmcfo.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/frmcfopest.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/charcase.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFRMCFO::TFRMCFO(QWidget* parent) : Form(parent), tblcfo(new Dataset(dmvend->juxdados.get(), this)) {
    setWindowTitle(u"Consulta CFOP"_s);
    setKeyPreview(true);
    setReleaseOnClose(true);
    resize(720, 480);
    tblcfo->setObjectName(u"tblcfo"_s);
    tblcfo->setSql(u"SELECT * FROM CFO ORDER BY CFO_DESCRICAO"_s);
    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    layout->addLayout(search);
    auto* label = new QLabel(u"CFOP"_s, this);
    search->addWidget(label);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    label->setBuddy(Edit1);
    setUpperCase(Edit1);
    search->addWidget(Edit1, 1);
    search->addWidget(new QLabel(u"Tecle F5 para alíquotas\nInterestaduais"_s, this));
    connectHandler(Edit1, &QLineEdit::textChanged, this, &TFRMCFO::Edit1Change);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(tblcfo, this));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns(
        {{u"CFO_CODIGO"_s, u"Código"_s, 90}, {u"CFO_DESCRICAO"_s, u"Descrição"_s, 420}, {u"CFO_TIPO"_s, u"E/S"_s, 50}});
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFRMCFO::btnaceitarClick);
    layout->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"&Aceitar"_s);
    btnignorar = make<QPushButton>(this, u"btnignorar"_s, u"&Ignorar"_s);
    buttons->addWidget(btnaceitar);
    buttons->addWidget(btnignorar);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &TFRMCFO::btnaceitarClick);
    connectHandler(btnignorar, &QPushButton::clicked, this, &TFRMCFO::btnignorarClick);
}

void TFRMCFO::FormShow() {
    tblcfo->close();
    tblcfo->open();
    Edit1->setFocus();
}

void TFRMCFO::Edit1Change(const QString& text) {
    if (!text.isEmpty()) tblcfo->locate(u"CFO_DESCRICAO"_s, text, {false, true});
}

void TFRMCFO::btnaceitarClick() {
    if (tblcfo->isEmpty()) return;
    TextoSelecionado = tblcfo->fieldByName(u"CFO_CODIGO"_s).asString();
    setModalResult(mrOk);
    close();
}

void TFRMCFO::btnignorarClick() {
    TextoSelecionado.clear();
    setModalResult(mrCancel);
    close();
}

void TFRMCFO::interstateRates() {
    if (tblcfo->isEmpty()) return;
    const QString cfop = tblcfo->fieldByName(u"CFO_CODIGO"_s).asString();
    openScreen(u"Tfrmcfopest"_s, this, [&cfop](Form& form) {
        if (auto* rates = qobject_cast<Tfrmcfopest*>(&form)) rates->cfop = cfop;
    });
}

bool TFRMCFO::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        handled = handleKey(event);
        return true;
    });
    return handled || Form::FormKeyDown(event);
}

bool TFRMCFO::handleKey(QKeyEvent& event) {
    const int key = event.key();
    const bool inEdit = focusWidget() == Edit1;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btnaceitarClick();
        return true;
    }
    if (key == Qt::Key_F5) {
        interstateRates();
        return true;
    }
    if (!inEdit) return false;
    switch (key) {
    case Qt::Key_Escape:
        btnignorarClick();
        return true;
    case Qt::Key_F11:
        FimItensNota = u"X"_s;
        close();
        return true;
    case Qt::Key_Up:
        tblcfo->prior();
        return true;
    case Qt::Key_Down:
        tblcfo->next();
        return true;
    default:
        return false;
    }
}
