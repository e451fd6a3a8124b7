/*
 * Shows price and stock for a typed or scanned code, one lookup after another. Enter moves the
 * focus to the grid, the focus leaving Edit1 runs Edit1Exit, and that searches and puts the focus
 * back, which empties the field for the next code. F5 takes the other path: it opens the product
 * lookup, and FormActivate lists the chosen product from TextoSelecionado. The results sit in a
 * dataset owned by the form, not in one of the data module's.
 */
#include "masterdata/frmconsulta.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "masterdata/pricecheck.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "platform/ui/screens.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The dataset uses the data module's connection but has the form as its parent, so it goes away
// with the form.
Tfrmconsulta::Tfrmconsulta(QWidget* parent) : Form(parent), tblproduto(new Dataset(dmvend->zcon.get(), this)) {
    setWindowTitle(u"Consulta de preços"_s);
    setKeyPreview(true);
    setReleaseOnClose(true);
    setFixedSize(988, 408);
    for (const char* price : {"PRECO", "PRPRAZO"})
        tblproduto->defineField(QLatin1String(price)).setDisplayFormat(u"#####0.000"_s);
    auto* layout = new QVBoxLayout(this);
    auto* field = new QFormLayout;
    layout->addLayout(field);
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    Edit1->installEventFilter(this);
    field->addRow(u"Código"_s, Edit1);
    DBGprod = make<DBGrid>(this, u"DBGprod"_s, new DataSource(tblproduto, this));
    DBGprod->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGprod->setColumns({{u"PRO_CODIGO"_s, u"Produto"_s, 70},
                         {u"DESCRICAO"_s, u"Nome"_s, 300},
                         {u"PRECO"_s, u"A Vista"_s, 90},
                         {u"PRPRAZO"_s, u"A Prazo"_s, 90},
                         {u"QTDATUAL"_s, u"Estoque"_s, 80},
                         {u"PRO_CODBARRAS"_s, u"Código de Barras"_s, 120},
                         {u"MARCA"_s, u"Marca"_s, 100},
                         {u"DTLCT"_s, u"Alt. Preço"_s, 90}});
    layout->addWidget(DBGprod, 1);
    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->addWidget(new QLabel(u"F5 - Consultar por nome"_s, this));
    layout->addWidget(StatusBar1);
}

// A leading "-" is removed from the field but kept in the text searched. "-AB7  " leaves "AB7" in
// Edit1, while runPriceCheck gets "-AB7" and can still tell how to search.
void Tfrmconsulta::Edit1Exit() {
    QString typed = Edit1->text();
    if (typed.startsWith(u'-')) {
        while (typed.endsWith(u' ')) typed.chop(1);
        Edit1->setText(typed.mid(1));
    }
    const bool found = runPriceCheck(*tblproduto, typed);
    if (!found) dialogs().message(u"Produto não encontrado!"_s);
    Edit1->setFocus();
}

// Tag still holding TagProduto marks a lookup begun with F5. Tag goes back to 0 once a choice is
// taken, so a later activation does not list the same product again.
void Tfrmconsulta::FormActivate() {
    if (Tag == TagProduto) {
        ModoConsulta = 0;
        if (!TextoSelecionado.isEmpty()) {
            Tag = 0;
            if (!listProduct(*tblproduto, TextoSelecionado)) dialogs().message(u"Produto não encontrado!"_s);
        }
    }
    Edit1->setFocus();
}

bool Tfrmconsulta::FormKeyDown(QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // F5 and Enter have their special meaning just while Edit1 has the focus. Elsewhere they go on
    // to Form.
    if (key == Qt::Key_F5 && focusWidget() == Edit1) {
        Tag = TagProduto;
        dispatchReportingErrors([this] {
            openScreen(u"Tfrmcpro"_s, this);
            return true;
        });
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focusWidget() == Edit1) {
        // Leaving the field runs the search, which brings the focus back.
        DBGprod->setFocus();
        return true;
    }
    return Form::FormKeyDown(event);
}

bool Tfrmconsulta::eventFilter(QObject* watched, QEvent* event) {
    // Emptying the field on entry means the next code does not run on from the last one.
    if (watched == Edit1 && event->type() == QEvent::FocusIn) Edit1->clear();
    // isVisible() keeps a closing form from searching for whatever was left in the field.
    if (watched == Edit1 && event->type() == QEvent::FocusOut && isVisible()) {
        // The window going away (Esc, another window in front) leaves no code.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            dispatchReportingErrors([this] {
                Edit1Exit();
                return true;
            });
    }
    return Form::eventFilter(watched, event);
}
