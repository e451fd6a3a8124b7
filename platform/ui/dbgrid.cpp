#include "platform/ui/dbgrid.h"

#include "platform/db/datasettablemodel.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dialogs.h"

#include <QHeaderView>
#include <QItemSelectionModel>

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

DBGrid::DBGrid(DataSource* source, QWidget* parent) : DBGrid(parent) { setDataSource(source); }

DataSource* DBGrid::dataSource() const { return m_source; }

void DBGrid::setDataSource(DataSource* source) {
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) connect(source, &DataSource::datasetChanged, this, &DBGrid::rebuild);
    rebuild();
}

void DBGrid::setColumns(const QStringList& fields, const QStringList& captions) {
    m_fields = fields;
    m_captions = captions;
    if (m_model) m_model->setColumns(fields, captions);
}

void DBGrid::rebuild() {
    DatasetTableModel* old = m_model;
    m_model = nullptr;
    Dataset* dataset = m_source ? m_source->dataset() : nullptr;
    if (dataset) {
        m_model = new DatasetTableModel(dataset, this);
        m_model->setColumns(m_fields, m_captions);
        connect(m_model, &DatasetTableModel::moveFailed, this,
                [](const QString& message) { dialogs().error(message); });
    }
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(m_model);
    if (m_model) m_model->followSelection(selectionModel());
    delete oldSelection;  // the view leaves it to us
    delete old;
}
