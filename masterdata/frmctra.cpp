#include "masterdata/frmctra.h"

#include "app/datamodule.h"
#include "app/globals.h"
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

TFRMCTRA::TFRMCTRA(QWidget* parent) : Form(parent), tbltransp(new Dataset(dmvend->mdcon.get(), this)) {
    setWindowTitle(u"Consulta Transportadores"_s);
    setKeyPreview(true);
    setReleaseOnClose(true);
    resize(700, 460);
    tbltransp->setObjectName(u"tbltransp"_s);
    tbltransp->setSql(u"select tra_codigo, tra_nome, tra_placa from transporta order by tra_nome"_s);
    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    layout->addLayout(search);
    auto* label = new QLabel(u"Nome"_s, this);
    search->addWidget(label);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    label->setBuddy(Edit1);
    setUpperCase(Edit1);
    search->addWidget(Edit1, 1);
    connectHandler(Edit1, &QLineEdit::textChanged, this, &TFRMCTRA::Edit1Change);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(tbltransp, this));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns(
        {{u"TRA_CODIGO"_s, u"Código"_s, 80}, {u"TRA_NOME"_s, u"Nome"_s, 360}, {u"TRA_PLACA"_s, u"Placa"_s, 120}});
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFRMCTRA::btnaceitarClick);
    layout->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"&Aceitar"_s);
    btncadastrar = make<QPushButton>(this, u"btncadastrar"_s, u"&Cadastrar"_s);
    btnignorar = make<QPushButton>(this, u"btnignorar"_s, u"&Ignorar"_s);
    for (QPushButton* button : {btnaceitar, btncadastrar, btnignorar}) buttons->addWidget(button);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &TFRMCTRA::btnaceitarClick);
    connectHandler(btncadastrar, &QPushButton::clicked, this, &TFRMCTRA::btncadastrarClick);
    connectHandler(btnignorar, &QPushButton::clicked, this, &TFRMCTRA::btnignorarClick);
}

void TFRMCTRA::FormShow() {
    tbltransp->close();
    tbltransp->open();
}

void TFRMCTRA::FormActivate() {
    CodigoSelecionado = 0;
    Edit1->setFocus();
}

void TFRMCTRA::Edit1Change(const QString& text) {
    if (!text.isEmpty()) tbltransp->locate(u"TRA_NOME"_s, text, {true, true});
}

void TFRMCTRA::btnaceitarClick() {
    if (tbltransp->isEmpty()) return;
    CodigoSelecionado = tbltransp->fieldByName(u"TRA_CODIGO"_s).asInteger();
    setModalResult(mrOk);
    close();
}

void TFRMCTRA::btnignorarClick() {
    CodigoSelecionado = 0;
    setModalResult(mrCancel);
    close();
}

void TFRMCTRA::btncadastrarClick() {
    openScreen(u"TFrmClientes"_s, this);
    FormShow();
}

bool TFRMCTRA::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        handled = handleKey(event);
        return true;
    });
    return handled || Form::FormKeyDown(event);
}

bool TFRMCTRA::handleKey(QKeyEvent& event) {
    const int key = event.key();
    const bool inEdit = focusWidget() == Edit1;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() == DBGrid1) {
        btnaceitarClick();
        return true;
    }
    if (!inEdit) return false;
    switch (key) {
    case Qt::Key_Escape:
        btnignorarClick();
        return true;
    case Qt::Key_Up:
        tbltransp->prior();
        return true;
    case Qt::Key_Down:
        tbltransp->next();
        return true;
    default:
        return false;
    }
}
