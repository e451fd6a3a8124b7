/*
 * Lets the operator find a supplier by name and open the payables account or the supplier
 * registration. The list is the data module's shared dataset, sorted by name while the form is in
 * use and put back in code order when it closes. Typing moves the list to the nearest name, the
 * arrow keys move it without leaving the search box, and Enter, a double click or the button opens
 * the account. The chosen supplier travels in globals.
 */
#include "finance/frmpagfor.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorhandler.h"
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

Tfrmpagfor::Tfrmpagfor(QWidget* parent) : Form(parent) {
    setObjectName(u"frmpagfor"_s);
    setWindowTitle(u"Pagamento a Fornecedores"_s);
    setKeyPreview(true);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    // The grid stands on the shared dataset itself, so moving through it also moves the supplier
    // that other users of tblfornec see as current.
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(dmvend->tblfornec, this));
    DBGrid1->setColumns(
        {{u"FOR_CODIGO"_s, u"Código"_s, 80}, {u"FOR_NOME"_s, u"Nome"_s, 400}, {u"FOR_TELEFONE"_s, u"Telefone"_s, 140}});
    btnpagamentos = make<QPushButton>(this, u"btnpagamentos"_s, u"&Pagamentos"_s);
    btncadastrar = make<QPushButton>(this, u"btncadastrar"_s, u"&Cadastrar"_s);
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"&Sair"_s);

    auto* search = new QHBoxLayout;
    auto* caption = new QLabel(u"&Fornecedor"_s, this);
    caption->setBuddy(Edit1);
    search->addWidget(caption);
    search->addWidget(Edit1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnpagamentos);
    buttons->addWidget(btncadastrar);
    buttons->addStretch();
    buttons->addWidget(btnsair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    setTabOrder(Edit1, DBGrid1);
    setTabOrder(DBGrid1, btnpagamentos);
    setTabOrder(btnpagamentos, btncadastrar);
    setTabOrder(btncadastrar, btnsair);

    // textEdited is emitted for the operator's typing only, not when the program sets the text.
    connectHandler(Edit1, &QLineEdit::textEdited, this, &Tfrmpagfor::Edit1Change);
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmpagfor::btnpagamentosClick);
    connectHandler(btnpagamentos, &QPushButton::clicked, this, &Tfrmpagfor::btnpagamentosClick);
    connectHandler(btncadastrar, &QPushButton::clicked, this, &Tfrmpagfor::btncadastrarClick);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
    resize(720, 480);
}

void Tfrmpagfor::FormActivate() {
    if (!suppliers().isActive()) suppliers().open();
    // The search in Edit1Change looks for a name, so the list has to be in name order before
    // anything is typed.
    suppliers().setOrder({u"FOR_NOME"_s});
    Edit1->setFocus();
}

void Tfrmpagfor::FormClose(CloseAction&) {
    dispatchReportingErrors([] {
        // Other screens use the same dataset, so the code order is restored on leaving. An error
        // here is reported without getting in the way of closing.
        suppliers().setOrder({u"FOR_CODIGO"_s});
        return true;
    });
}

bool Tfrmpagfor::FormKeyDown(QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        dispatchReportingErrors([this] {
            btnpagamentosClick();
            return true;
        });
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Outside the search box the arrows go on to the base class, so the grid keeps its own
        // handling. Inside it they move the supplier while the typing position stays.
        if (focusWidget() != Edit1) break;
        if (event.key() == Qt::Key_Up) suppliers().prior();
        else suppliers().next();
        return true;
    default:
        break;
    }
    return Form::FormKeyDown(event);
}

void Tfrmpagfor::Edit1Change(const QString& text) {
    // The text is searched in capitals, so "sil" looks for "SIL". Clearing the box leaves the list
    // where it is.
    if (!text.isEmpty()) suppliers().findNearest(text.toUpper());
}

void Tfrmpagfor::btnpagamentosClick() {
    if (suppliers().isEmpty()) return;
    // The account screen reads the supplier from these globals, so they are set before it opens.
    CodigoSelecionado = suppliers().fieldByName(u"FOR_CODIGO"_s).asInteger();
    FornecedorPagamento = suppliers().fieldByName(u"FOR_NOME"_s).displayText();
    openScreen(u"Tfrmpgfor"_s, this);
}

void Tfrmpagfor::btncadastrarClick() { openScreen(u"TFrmFornec"_s, this); }
