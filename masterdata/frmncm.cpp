/*
 * Searches the IBPT table by part of a description and hands the chosen code to the caller through
 * the global TextoSelecionado. Enter in Edit1 runs search(), the arrow keys move through the
 * results without leaving the field, and F11, a double click or btnaceitar accepts. Accepting and
 * ignoring both set a modal result and close the form themselves when it is not shown modally.
 */
#include "masterdata/frmncm.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/ui/charcase.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// instr() matches the typed text literally, "%" and "_" included.
const QString searchSql =
    u"select CODIGO, NACIONALFED, IMPORTADOSFED, ESTADUAL, MUNICIPAL, VERSAO, DESCRICAO "
    "from IBPT where instr(DESCRICAO, :texto) > 0 order by DESCRICAO"_s;

Dataset& codes() { return *dmvend->tblibpt; }

}  // namespace

Tfrmncm::Tfrmncm(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Consulta NCM"_s);
    setKeyPreview(true);
    resize(720, 480);
    auto* layout = new QVBoxLayout(this);
    auto* field = new QFormLayout;
    layout->addLayout(field);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    setUpperCase(Edit1);
    field->addRow(u"Pesquisar"_s, Edit1);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(dmvend->tblibpt, this));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({{u"CODIGO"_s, u"Código NCM"_s, 100}, {u"DESCRICAO"_s, u"Descrição"_s, 560}});
    connectHandler(DBGrid1, &QAbstractItemView::doubleClicked, this, &Tfrmncm::btnaceitarClick);
    layout->addWidget(DBGrid1, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnaceitar = make<QPushButton>(this, u"btnaceitar"_s, u"Aceitar - F11"_s);
    btnignorar = make<QPushButton>(this, u"btnignorar"_s, u"Ignorar"_s);
    buttons->addWidget(btnaceitar);
    buttons->addWidget(btnignorar);
    connectHandler(btnaceitar, &QPushButton::clicked, this, &Tfrmncm::btnaceitarClick);
    connectHandler(btnignorar, &QPushButton::clicked, this, &Tfrmncm::btnignorarClick);
}

void Tfrmncm::FormActivate() { Edit1->setFocus(); }

// ModoConsulta is global, so it is reset on closing instead of in each button's handler.
void Tfrmncm::FormClose(CloseAction&) { ModoConsulta = 0; }

void Tfrmncm::search() {
    Dataset& c = codes();
    // The old result is closed before the statement is replaced, and the parameter is set before
    // open() so that the query runs with the current text. As a parameter, the text may contain
    // quotes.
    c.close();
    c.setSql(searchSql);
    c.setParam(u"texto"_s, Edit1->text());
    c.open();
}

void Tfrmncm::btnaceitarClick() {
    Dataset& c = codes();
    // Before the first search, or when nothing was found, the text is empty although the result is
    // still mrOk, so a caller has to test the text as well.
    TextoSelecionado = c.isActive() && !c.isEmpty() ? c.fieldByName(u"CODIGO"_s).asString() : QString();
    setModalResult(mrOk);
    if (!isShowingModal()) close();
}

void Tfrmncm::btnignorarClick() {
    // Cleared so that a code from an earlier search is not taken for a choice.
    TextoSelecionado.clear();
    setModalResult(mrCancel);
    if (!isShowingModal()) close();
}

bool Tfrmncm::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    const bool inField = focusWidget() == Edit1;
    // Starts true and is withdrawn by the last branch alone, so a key whose action fails is still
    // not passed on to the base form.
    bool handled = true;
    dispatchReportingErrors([&] {
        if (key == Qt::Key_F11) btnaceitarClick();
        else if (key == Qt::Key_Escape) btnignorarClick();
        else if (inField && (key == Qt::Key_Return || key == Qt::Key_Enter)) search();
        else if (inField && key == Qt::Key_Up && codes().isActive()) codes().prior();
        else if (inField && key == Qt::Key_Down && codes().isActive()) codes().next();
        else handled = false;
        return true;
    });
    return handled || Form::FormKeyDown(event);
}
