/*
 * Passes a dataset's signals on as its own, so that controls keep their connections when the
 * dataset is swapped. setDataset does the work: it drops the old connections, makes the new ones,
 * then announces everything as changed.
 */
#include "platform/ui/datasource.h"

DataSource::DataSource(Dataset* dataset, QObject* parent) : QObject(parent) { setDataset(dataset); }

void DataSource::setDataset(Dataset* dataset) {
    if (m_dataset == dataset) return;
    // Without this the old dataset would go on refreshing controls that now show another.
    if (m_dataset) disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::stateChanged, this, &DataSource::stateChanged);
        connect(dataset, &Dataset::fieldChanged, this, &DataSource::fieldChanged);
        connect(dataset, &Dataset::rowsReset, this, &DataSource::dataChanged);
        connect(dataset, &Dataset::currentRowChanged, this, &DataSource::dataChanged);
        connect(dataset, &Dataset::rowsReset, this, &DataSource::rowsChanged);
        connect(dataset, &Dataset::rowInserted, this, &DataSource::rowsChanged);
        connect(dataset, &Dataset::rowRemoved, this, &DataSource::rowsChanged);
        connect(dataset, &Dataset::rowChanged, this, &DataSource::rowsChanged);
        // A write to another row, say row 3 while row 5 is current, refreshes the rows but not the
        // current values.
        connect(dataset, &Dataset::rowChanged, this, [this](int row) {
            if (row == m_dataset->currentRow()) emit dataChanged();
        });
        // Controls and grids let go while the dataset is whole: a grid given
        // no model at that moment still asks its old one for rows.
        connect(dataset, &Dataset::destroying, this, [this] { setDataset(nullptr); });
    }
    // Sent for a null dataset too, so the controls learn of the Inactive state.
    emit datasetChanged();
    emit stateChanged(state());
    emit rowsChanged();
    emit dataChanged();
}

Dataset::State DataSource::state() const { return m_dataset ? m_dataset->state() : Dataset::State::Inactive; }

void DataSource::setAutoEdit(bool on) {
    if (m_autoEdit == on) return;
    m_autoEdit = on;
    emit stateChanged(state());  // the controls' read-only state follows
}
