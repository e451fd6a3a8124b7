/*
 * Ties a table view to whatever dataset its data source holds. A change of dataset leads to
 * rebuild, which makes a new DatasetTableModel; the columns, the read-only flag and the colouring
 * are therefore kept in the grid and handed to each new model. The model's signals only leave
 * notes (the first row moved, or a whole layout), and doItemsLayout uses them up to choose between
 * a partial and a full repaint. A title click and Ctrl+Home or Ctrl+End act on the model or
 * dataset and show a refusal as a message.
 */
#include "platform/ui/dbgrid.h"

#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fielddelegate.h"
#include "platform/ui/gridheader.h"
#include "platform/ui/steadyscrollbar.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new FieldDelegate(this));
    useSteadyScrollBars();
    // Set before the connection below, which has to be made to the header that stays: the table
    // drops its own when given another.
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    verticalHeader()->hide();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::orderByTitle);
    // The flag starts as true, but the view starts with edit triggers of its own; this call turns
    // them off.
    setReadOnly(true);
}

// The view's own links to its scroll bars (fetching more rows at the end)
// go with the bars it is given, and are made again here.
void DBGrid::useSteadyScrollBars() {
    auto* vertical = new SteadyScrollBar(Qt::Vertical, this);
    setVerticalScrollBar(vertical);
    connect(vertical, &QScrollBar::actionTriggered, this, &DBGrid::verticalScrollbarAction);
    connect(vertical, &QScrollBar::valueChanged, this, &DBGrid::verticalScrollbarValueChanged);
    auto* horizontal = new SteadyScrollBar(Qt::Horizontal, this);
    setHorizontalScrollBar(horizontal);
    connect(horizontal, &QScrollBar::actionTriggered, this, &DBGrid::horizontalScrollbarAction);
    connect(horizontal, &QScrollBar::valueChanged, this, &DBGrid::horizontalScrollbarValueChanged);
}

DBGrid::DBGrid(DataSource* source, QWidget* parent) : DBGrid(parent) { setDataSource(source); }

DataSource* DBGrid::dataSource() const { return m_source; }

void DBGrid::setDataSource(DataSource* source) {
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) connect(source, &DataSource::datasetChanged, this, &DBGrid::rebuild);
    rebuild();
}

// With no model yet the columns are only stored; rebuild applies them once there is a dataset.
void DBGrid::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    applyColumns();
}

void DBGrid::setColumns(const QStringList& fields, const QStringList& captions) {
    QList<GridColumn> columns;
    // Captions may be fewer than fields: for three fields and one caption, value(i) gives the
    // second and third an empty title.
    for (int i = 0; i < fields.size(); ++i) columns.append({fields[i], captions.value(i)});
    setColumns(columns);
}

void DBGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    if (m_model) m_model->setEditable(!readOnly);
}

void DBGrid::setRowColoring(RowColoring coloring) {
    // The grid keeps a copy before the argument is moved into the model, since rebuild needs it
    // for the next one.
    m_coloring = coloring;
    if (m_model) m_model->setRowColoring(std::move(coloring));
}

void DBGrid::applyColumns() {
    if (!m_model) return;
    QStringList fields, titles;
    for (const GridColumn& column : m_columns) {
        fields << column.field;
        titles << column.title;
        m_model->setFieldReadOnly(column.field, column.readOnly);
    }
    m_model->setColumns(fields, titles);
    // Widths come after the model has its columns, because a section must exist to be resized.
    // Column i of the list is section i of the header.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].width > 0) horizontalHeader()->resizeSection(i, m_columns[i].width);
}

// The signal goes out before any ordering, and also when ordering on a click is off.
void DBGrid::orderByTitle(int column) {
    if (!m_model) return;
    const QString field = m_model->fieldAt(column);
    emit titleClicked(field);
    if (!m_orderOnTitleClick) return;
    // Once the indicator shows, the header has already turned it for this click.
    QHeaderView* header = horizontalHeader();
    // A first click finds the indicator hidden and orders ascending, whatever order the header
    // holds. A second click on the same title finds it already turned to descending, and that
    // order is taken.
    const Qt::SortOrder order = header->isSortIndicatorShown() && header->sortIndicatorSection() == column
                                    ? header->sortIndicatorOrder()
                                    : Qt::AscendingOrder;
    try {
        m_model->sort(column, order);
    } catch (const DatabaseError& e) {
        // The header may already point to the refused order. Hiding the indicator avoids showing
        // it, and makes the next click start from ascending again.
        header->setSortIndicatorShown(false);
        dialogs().error(e.message());
        return;
    }
    // A first click may leave the header with another order than the one used, so both are set
    // here. Showing the indicator is what lets the next click count as a repeat.
    header->setSortIndicator(column, order);
    header->setSortIndicatorShown(true);
}

// Enter in an editable grid goes on to the next cell, as it does from an editor.
// Ctrl+Home and Ctrl+End go to the first and the last row of the dataset,
// not of the rows fetched so far.
void DBGrid::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (control && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) && m_model &&
        state() != EditingState) {
        goToEnd(event->key() == Qt::Key_End);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While a cell is being edited, or in a read-only grid, Enter keeps the view's own handling.
    if (!enter || m_readOnly || !m_model || state() == EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    // moveCursor only works out the next cell; setting it as current is what moves there, with its
    // whole row selected.
    const QModelIndex next = moveCursor(MoveNext, event->modifiers());
    if (next.isValid())
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Needs a model, which keyPressEvent has checked. Only the dataset is moved here; the grid's
// current row follows it through the model.
void DBGrid::goToEnd(bool last) {
    Dataset& dataset = *m_model->dataset();
    if (!dataset.isActive()) return;
    try {
        if (last) dataset.last();
        else dataset.first();
    } catch (const std::exception& e) {
        // Leaving an edited row posts it; when that fails the grid stays on it.
        dialogs().error(QString::fromUtf8(e.what()));
        return;
    }
    // Brings the row into view even when it was already current but had been scrolled away.
    const QModelIndex current = currentIndex();
    if (current.isValid()) scrollTo(current);
}

// Keeps the topmost row of several changes: from -1, row 40 gives 40, then row 12 gives 12, and
// row 90 leaves it at 12.
void DBGrid::noteRowsMoved(int first) {
    m_rowsMovedFrom = m_rowsMovedFrom < 0 ? first : std::min(m_rowsMovedFrom, first);
}

// The view lays itself out again whenever the row count changes, repainting
// every visible cell; when only rows came or went, the rows above the first
// of them are where they were.
void DBGrid::doItemsLayout() {
    // Both notes are read and cleared before the layout, so anything noted while it runs counts
    // for the next one. A layout nobody left a note for is done whole.
    const int first = m_rowsMovedFrom;
    const bool whole = m_wholeLayout || first < 0;
    m_rowsMovedFrom = -1;
    m_wholeLayout = false;
    if (whole) {
        QTableView::doItemsLayout();
        return;
    }
    // The row count has changed, so the scroll bars' ranges must be worked out again even when
    // little is repainted.
    updateGeometries();
    // A removal holds back the row header's painting until this layout.
    if (!verticalHeader()->updatesEnabled()) verticalHeader()->setUpdatesEnabled(true);
    const int rows = model() ? model()->rowCount() : 0;
    int top = 0;
    // With rows of 20 pixels, unscrolled, an insertion at row 5 repaints from 100 down. If the
    // last rows went and 8 remain, it starts under row 7, at 160, to clear what they left. A row
    // above the viewport gives a negative position, taken as 0; one below it repaints nothing.
    if (first < rows) top = rowViewportPosition(first);
    else if (rows > 0) top = rowViewportPosition(rows - 1) + rowHeight(rows - 1);
    top = std::max(top, 0);
    if (top < viewport()->height()) viewport()->update(0, top, viewport()->width(), viewport()->height() - top);
}

void DBGrid::changeEvent(QEvent* event) {
    // These change the cells above a moved row too. The note is made before the base class handles
    // the event, so a layout it causes is already whole.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
        event->type() == QEvent::LayoutDirectionChange)
        noteWholeLayout();
    QTableView::changeEvent(event);
}

// The old model and selection model are deleted last, once the view has let go of them. With no
// dataset the view is left without a model.
void DBGrid::rebuild() {
    DatasetTableModel* old = m_model;
    m_model = nullptr;
    Dataset* dataset = m_source ? m_source->dataset() : nullptr;
    if (dataset) {
        m_model = new DatasetTableModel(dataset, this);
        m_model->setEditable(!m_readOnly);
        m_model->setRowColoring(m_coloring);
        auto show = [](const QString& message) { dialogs().error(message); };
        connect(m_model, &DatasetTableModel::moveFailed, this, show);
        connect(m_model, &DatasetTableModel::editFailed, this, show);
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first) { noteRowsMoved(first); });
        connect(m_model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first) { noteRowsMoved(first); });
        connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::noteWholeLayout);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &DBGrid::noteWholeLayout);
        connect(m_model, &QAbstractItemModel::columnsInserted, this, &DBGrid::noteWholeLayout);
        connect(m_model, &QAbstractItemModel::columnsRemoved, this, &DBGrid::noteWholeLayout);
    }
    // Row notes left by the old model mean nothing for the new one.
    noteWholeLayout();
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(m_model);
    // The indicator told the order of the previous dataset; hidden, the next title click starts
    // ascending.
    horizontalHeader()->setSortIndicatorShown(false);
    applyColumns();
    // Only after setModel, which gives the view a new selection model.
    if (m_model) m_model->followSelection(selectionModel());
    delete oldSelection;  // the view leaves it to us
    delete old;
}
