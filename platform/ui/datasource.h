#pragma once

#include "platform/db/dataset.h"

#include <QObject>
#include <QPointer>

// Joins data-aware controls to a dataset: they follow its current row and
// state through it, and a form can point all of them at another dataset at once.
//
// While the dataset browses, its controls are read-only: a value changes only
// after the screen has put the row in edit or insert, so nothing typed slips
// into the database without the screen's own "Gravar". With auto edit on, a
// change typed in a browsing control puts the row in edit instead.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Dataset* dataset = nullptr, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    void setDataset(Dataset* dataset);
    // Inactive when there is no dataset.
    Dataset::State state() const;

    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on);

signals:
    // Another dataset (or none) was bound.
    void datasetChanged();
    void stateChanged(Dataset::State state);
    // The current row moved, was re-read or was written: show it again.
    void dataChanged();
    // Rows were read again, added, removed or written.
    void rowsChanged();
    // A value of the row being edited changed.
    void fieldChanged(int field);

private:
    QPointer<Dataset> m_dataset;
    bool m_autoEdit = false;
};
