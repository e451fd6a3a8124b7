/*
 * Edits the interstate rates of one CFOP directly in a grid over the shared tblcfoestado. The
 * opener must fill `cfop` before the window shows, because FormShow queries by it and creates the
 * state rows when there are none. Enter walks through the cells and adds a row after the last one.
 * A row still pending is saved or dropped when the window closes.
 */
#include "masterdata/frmcfopest.h"

#include "app/datamodule.h"
#include "masterdata/cfostates.h"
#include "platform/db/dataset.h"
#include "platform/db/datasettablemodel.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"

#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

Dataset& rates() { return *dmvend->tblcfoestado; }

}  // namespace

Tfrmcfopest::Tfrmcfopest(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Substituição Tributária Interestadual"_s);
    // Only the title is asked for, which leaves the bar without a close button; Escape in the grid
    // closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(900, 560);
    for (const char* column : {"CFE_MVA", "CFE_ALINTERNA", "CFE_ALIQ"})
        rates().defineField(QLatin1String(column)).setDisplayFormat(u"##0.00"_s);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = make<DBGrid>(this, u"DBGrid1"_s, new DataSource(dmvend->tblcfoestado, this));
    DBGrid1->setReadOnly(false);
    DBGrid1->setOrderOnTitleClick(false);
    DBGrid1->setColumns({{u"CFE_ESTADO"_s, u"Estado"_s, 70},
                         {u"CFE_MVA"_s, u"Margem Agregada"_s, 120},
                         {u"CFE_ALINTERNA"_s, u"Alíquota"_s, 90},
                         {u"CFE_ALIQ"_s, u"Interestadual"_s, 100},
                         {u"CFE_PARTINTERNA"_s, u"Alíq. Interna Partilha"_s, 150},
                         {u"CFE_PARTDEST"_s, u"Alíq. Interestadual Part."_s, 160},
                         {u"CFE_FUNDOPBR"_s, u"Fundo a Pobreza"_s, 120}});
    // The filter sees Enter and Escape before the grid handles them itself.
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1);
}

void Tfrmcfopest::FormShow() {
    Dataset& r = rates();
    r.reopen({{u"cfo"_s, cfop}});
    if (r.isEmpty()) {
        // The rows are made in the database behind the dataset's back, so it has to be closed and
        // opened again to show them.
        createStateRows(*r.connection(), cfop);
        r.close();
        r.open();
    }
    DBGrid1->setFocus();
}

// No answer keeps the window open: Yes posts the pending row, and anything else drops it.
bool Tfrmcfopest::FormCloseQuery() {
    Dataset& r = rates();
    if (r.state() != Dataset::State::Edit && r.state() != Dataset::State::Insert) return true;
    if (dialogs().ask(u"Deseja salvar os dados modificados?"_s, u"Gravação"_s, DialogButtons::YesNo,
                      DialogIcon::Question) == Answer::Yes)
        r.post();
    else r.cancel();
    return true;
}

void Tfrmcfopest::appendRow() {
    Dataset& r = rates();
    r.append();
    // The grid has no column for the CFOP, so the link must be set here or the row would belong to
    // none.
    r.fieldByName(u"CFO_CODIGO"_s).setValue(cfop);
    // The grid's current cell is moved to the new row explicitly, onto the first column, where
    // typing starts.
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(DBGrid1->datasetModel()->currentRecordRow(), 0));
}

bool Tfrmcfopest::gridEnter() {
    Dataset& r = rates();
    const QModelIndex at = DBGrid1->currentIndex();
    if (!at.isValid()) return false;
    // Counted from zero: with the seven columns set above it is 6, so Enter goes from column 5 to
    // 6, and from 6 to column 0 of the next row, or to a new row after the last.
    const int lastColumn = DBGrid1->model()->columnCount() - 1;
    const bool hasValue = !at.data(Qt::DisplayRole).toString().isEmpty();
    if (!hasValue) {
        // An empty cell in a row that is not being inserted leaves Enter to the grid, and the walk
        // does not go on.
        if (r.state() != Dataset::State::Insert) return false;
        // An empty new row: start it again on its first column.
        r.cancel();
        appendRow();
        return true;
    }
    if (at.column() < lastColumn) {
        DBGrid1->setCurrentIndex(at.sibling(at.row(), at.column() + 1));
        return true;
    }
    if (at.row() + 1 < DBGrid1->model()->rowCount()) {
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(at.row() + 1, 0));
        return true;
    }
    appendRow();
    return true;
}

bool Tfrmcfopest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            bool handled = false;
            dispatchReportingErrors([&] {
                handled = gridEnter();
                return true;
            });
            // Only an Enter that gridEnter made use of is swallowed; the rest goes on to the grid.
            if (handled) return true;
        }
    }
    return Form::eventFilter(watched, event);
}
