#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableView>

class DataSource;
class DatasetTableModel;

// A read-only grid of the rows of a data source's dataset, one row selected:
// the grid's current row and the dataset's follow each other. Leaving a row
// whose pending edit the database refuses shows the database's message.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    explicit DBGrid(DataSource* source, QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);

    // Fields shown, in order, with their captions (all fields when empty).
    void setColumns(const QStringList& fields, const QStringList& captions = {});

    // The model over the dataset; nullptr with no dataset.
    DatasetTableModel* datasetModel() const { return m_model; }

private:
    void rebuild();

    QPointer<DataSource> m_source;
    DatasetTableModel* m_model = nullptr;
    QStringList m_fields;
    QStringList m_captions;
};
