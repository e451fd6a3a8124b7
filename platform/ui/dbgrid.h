#pragma once

#include "platform/db/datasettablemodel.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableView>

class DataSource;

// A column of a grid: the field it shows, its title (the field's label when
// empty), its width in pixels (the grid's own when 0), and whether its cells
// stay read-only in an editable grid.
struct GridColumn {
    QString field;
    QString title;
    int width = 0;
    bool readOnly = false;
};

// A grid of the rows of a data source's dataset, one row selected: the
// grid's current row and the dataset's follow each other. Cells show their
// field's display text. Read-only unless set otherwise; an editable grid edits
// a cell through its field (mask, case, a "." in a decimal number read as the
// comma) and Enter takes the text and goes on to the next cell, then to the
// next row. A click on a column's title orders the dataset by its field,
// ascending, then the other way on the next click of the same title. Rows
// come as the dataset fetches them, as the grid scrolls. Leaving a row whose
// pending edit the database refuses, typing what a field does not take, or an
// order the database refuses shows the message.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    explicit DBGrid(DataSource* source, QWidget* parent = nullptr);

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);

    // Fields shown, in order (all fields when empty).
    void setColumns(const QList<GridColumn>& columns);
    void setColumns(const QStringList& fields, const QStringList& captions = {});

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Off: a title click only signals titleClicked (screens with their own orders).
    void setOrderOnTitleClick(bool on) { m_orderOnTitleClick = on; }

    // Paints rows by their values, e.g. a product in promotion on green.
    void setRowColoring(RowColoring coloring);

    // The model over the dataset; nullptr with no dataset.
    DatasetTableModel* datasetModel() const { return m_model; }

    // Rows inserted or removed repaint from the first of them down; anything
    // else lays the whole grid out again.
    void doItemsLayout() override;

signals:
    void titleClicked(const QString& field);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void useSteadyScrollBars();
    void rebuild();
    void applyColumns();
    void orderByTitle(int column);
    // The dataset's first or last row, fetching what it takes.
    void goToEnd(bool last);
    void noteRowsMoved(int first);
    void noteWholeLayout() { m_wholeLayout = true; }

    QPointer<DataSource> m_source;
    DatasetTableModel* m_model = nullptr;
    QList<GridColumn> m_columns;
    RowColoring m_coloring;
    bool m_readOnly = true;
    bool m_orderOnTitleClick = true;
    // Since the last layout: the first row inserted or removed (-1: none),
    // and whether something else asks for the whole grid.
    int m_rowsMovedFrom = -1;
    bool m_wholeLayout = true;
};
