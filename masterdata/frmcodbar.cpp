/*
 * Lists the bar codes of the module's current product and lets the operator add or delete them.
 * FormShow notes the product and borrows the shared tblbarras with its own statement; FormClose
 * gives the original statement back. A code is added by Enter or by leaving the box, both through
 * Edit1Exit.
 */
#include "masterdata/frmcodbar.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& barCodes() { return *dmvend->tblbarras; }

}  // namespace

Tfrmcodbar::Tfrmcodbar(QWidget* parent) : Form(parent) {
    setKeyPreview(true);
    resize(420, 420);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(dmvend->tblbarras, this));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({{u"PRO_BARRAS"_s, u"Código de Barras"_s, 300}});
    layout->addWidget(DBGrid1, 1);
    auto* entry = new QFormLayout;
    layout->addLayout(entry);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->installEventFilter(this);
    entry->addRow(u"Código de Barras"_s, Edit1);
    layout->addWidget(new QLabel(u"Digite o código de barras e tecle ENTER"_s, this));
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    btnsair = make<QPushButton>(this, u"btnsair"_s, u"Sair"_s);
    buttons->addWidget(btnsair);
    connect(btnsair, &QPushButton::clicked, this, &QWidget::close);
}

void Tfrmcodbar::reopen() {
    Dataset& c = barCodes();
    c.reopen({{u"pro"_s, product_}});
}

void Tfrmcodbar::FormShow() {
    Dataset& product = *dmvend->tblproduto;
    product_ = product.fieldByName(u"PRO_CODIGO"_s).asInteger();
    setWindowTitle(product.fieldByName(u"DESCRICAO"_s).asString());
    // Must be read before setSql replaces it, since FormClose restores the module's query from
    // this copy.
    moduleSql_ = barCodes().sql();
    barCodes().setSql(u"select * from barras where pro_codigo = :pro "_s);
    reopen();
}

void Tfrmcodbar::FormActivate() { Edit1->setFocus(); }

void Tfrmcodbar::FormClose(CloseAction&) {
    // The product routines search the module's query by bar code.
    barCodes().close();
    barCodes().setSql(moduleSql_);
}

// The box is emptied before the code is stored, so the focus leaving later finds no text and does
// not add it again. The focus returns at once for the next code. One already listed for this
// product is passed over silently.
void Tfrmcodbar::Edit1Exit() {
    const QString code = Edit1->text().trimmed();
    Edit1->clear();
    Edit1->setFocus();
    if (code.isEmpty()) return;
    Dataset& c = barCodes();
    if (c.locate(u"PRO_BARRAS"_s, code)) return;
    c.append();
    c.fieldByName(u"PRO_CODIGO"_s).setValue(product_);
    c.fieldByName(u"PRO_BARRAS"_s).setValue(code);
    try {
        c.post();
    } catch (...) {
        c.cancel();  // a code another product holds: nothing is added
        throw;
    }
    // Runs the query again so that the grid shows the product's rows as stored.
    reopen();
}

// The question has No as its default, so a hasty Enter deletes nothing.
void Tfrmcodbar::deleteCode() {
    Dataset& c = barCodes();
    if (c.isEmpty()) return;
    if (dialogs().ask(u"Deseja excluir esta associação?"_s, u"Exclusão"_s, DialogButtons::YesNo, DialogIcon::Question,
                      Answer::No) == Answer::Yes)
        c.deleteRecord();
}

// Enter and Delete count only in their own control, so Delete in Edit1 still erases characters. A
// handler that throws leaves handled true, and the key goes no further.
bool Tfrmcodbar::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    bool handled = true;
    dispatchReportingErrors([&] {
        if (key == Qt::Key_Escape) close();
        else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() == Edit1) Edit1Exit();
        else if (key == Qt::Key_Delete && focusWidget() == DBGrid1) deleteCode();
        else handled = false;
        return true;
    });
    return handled;
}

// Leaving the box with text in it stores the code just as Enter does.
bool Tfrmcodbar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::FocusOut && !Edit1->text().trimmed().isEmpty())
        dispatchReportingErrors([this] {
            Edit1Exit();
            return true;
        });
    return Form::eventFilter(watched, event);
}
