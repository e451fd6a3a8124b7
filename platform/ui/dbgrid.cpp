#include "platform/ui/dbgrid.h"

#include "platform/db/databaseerror.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fielddelegate.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new FieldDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::orderByTitle);
    setReadOnly(true);
}

DBGrid::DBGrid(DataSource* source, QWidget* parent) : DBGrid(parent) { setDataSource(source); }

DataSource* DBGrid::dataSource() const { return m_source; }

void DBGrid::setDataSource(DataSource* source) {
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) connect(source, &DataSource::datasetChanged, this, &DBGrid::rebuild);
    rebuild();
}

void DBGrid::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    applyColumns();
}

void DBGrid::setColumns(const QStringList& fields, const QStringList& captions) {
    QList<GridColumn> columns;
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
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].width > 0) horizontalHeader()->resizeSection(i, m_columns[i].width);
}

void DBGrid::orderByTitle(int column) {
    if (!m_model) return;
    const QString field = m_model->fieldAt(column);
    emit titleClicked(field);
    if (!m_orderOnTitleClick) return;
    // Once the indicator shows, the header has already turned it for this click.
    QHeaderView* header = horizontalHeader();
    const Qt::SortOrder order = header->isSortIndicatorShown() && header->sortIndicatorSection() == column
                                    ? header->sortIndicatorOrder()
                                    : Qt::AscendingOrder;
    try {
        m_model->sort(column, order);
    } catch (const DatabaseError& e) {
        header->setSortIndicatorShown(false);
        dialogs().error(e.message());
        return;
    }
    header->setSortIndicator(column, order);
    header->setSortIndicatorShown(true);
}

// Enter in an editable grid goes on to the next cell, as it does from an editor.
void DBGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || m_readOnly || !m_model || state() == EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    const QModelIndex next = moveCursor(MoveNext, event->modifiers());
    if (next.isValid())
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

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
    }
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(m_model);
    horizontalHeader()->setSortIndicatorShown(false);
    applyColumns();
    if (m_model) m_model->followSelection(selectionModel());
    delete oldSelection;  // the view leaves it to us
    delete old;
}
