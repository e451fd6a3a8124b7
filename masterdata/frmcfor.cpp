#include "masterdata/frmcfor.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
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

namespace {

Dataset& suppliers() { return *dmvend->tblfornec; }

}  // namespace

Tfrmcfor::Tfrmcfor(QWidget* parent) : Form(parent), source_(new DataSource(dmvend->tblfornec, this)) {
    setWindowTitle(u"Consulta Fornecedores"_s);
    setKeyPreview(true);
    resize(760, 480);
    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    layout->addLayout(search);
    auto* label = new QLabel(u"Fornecedor"_s, this);
    search->addWidget(label);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    label->setBuddy(Edit1);
    setUpperCase(Edit1);
    search->addWidget(Edit1, 1);
    connectHandler(Edit1, &QLineEdit::textChanged, this, &Tfrmcfor::Edit1Change);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, source_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setReadOnly(true);
    DBGrid1->setColumns({{u"FOR_CODIGO"_s, u"Fornecedor"_s, 90},
                         {u"FOR_NOME"_s, u"Nome"_s, 380},
                         {u"FOR_TELEFONE"_s, u"Telefone"_s, 140}});
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmcfor::btnaceitarClick);
    layout->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"&Aceitar"_s);
    btncadastrar = make<QPushButton>(this, u"btncadastrar"_s, u"&Cadastrar"_s);
    btnignorar = make<QPushButton>(this, u"btnignorar"_s, u"&Ignorar"_s);
    for (QPushButton* button : {btnaceitar, btncadastrar, btnignorar}) buttons->addWidget(button);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &Tfrmcfor::btnaceitarClick);
    connectHandler(btncadastrar, &QPushButton::clicked, this, &Tfrmcfor::btncadastrarClick);
    connectHandler(btnignorar, &QPushButton::clicked, this, &Tfrmcfor::btnignorarClick);
}

void Tfrmcfor::FormShow() {
    CodigoSelecionado = 0;
    // Opened by the register itself: no second register from here.
    btncadastrar->setEnabled(ModoCadastro != 8);
    if (!suppliers().isActive()) suppliers().open();
    suppliers().setOrder({u"FOR_NOME"_s});
    Edit1->setFocus();
}

void Tfrmcfor::FormClose(CloseAction& action) {
    Q_UNUSED(action);
    ModoCadastro = 0;
    dispatchReportingErrors([] {
        suppliers().setOrder({u"FOR_CODIGO"_s});
        return true;
    });
}

void Tfrmcfor::Edit1Change(const QString& text) {
    if (!text.isEmpty() && suppliers().isActive()) suppliers().findNearest(text);
}

void Tfrmcfor::btnaceitarClick() {
    if (suppliers().isEmpty()) return;
    CodigoSelecionado = suppliers().fieldByName(u"FOR_CODIGO"_s).asInteger();
    if (OrigemChamada == u"PROD") {
        // A product screen looking for the products of this supplier.
        dmvend->tbltab->close();
        openScreen(u"Tfrmcpro"_s, this, [](Form& lookup) {
            if (auto* cadastro = lookup.findChild<QWidget*>(u"BitBtn1"_s)) cadastro->hide();
        });
    }
    setModalResult(mrOk);
    close();
}

void Tfrmcfor::btnignorarClick() {
    CodigoSelecionado = 0;
    setModalResult(mrCancel);
    close();
}

void Tfrmcfor::btncadastrarClick() {
    ModoCadastro = 9;
    openScreen(u"TFrmFornec"_s, this);
    ModoCadastro = 0;
}

bool Tfrmcfor::FormKeyDown(QKeyEvent& event) {
    bool handled = false;
    dispatchReportingErrors([&] {
        handled = handleKey(event);
        return true;
    });
    return handled || Form::FormKeyDown(event);
}

bool Tfrmcfor::handleKey(QKeyEvent& event) {
    const int key = event.key();
    const bool inEdit = focusWidget() == Edit1;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (inEdit || focusWidget() == DBGrid1)) {
        btnaceitarClick();
        return true;
    }
    if (!inEdit) return false;
    if (key == Qt::Key_Escape) {
        btnignorarClick();
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (key == Qt::Key_Up) suppliers().prior();
        else suppliers().next();
        return true;
    }
    return false;
}
