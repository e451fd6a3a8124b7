#pragma once

#include <QHeaderView>

// The titles of a grid that selects whole rows. While a row is selected every
// title shows it, so the selection moving from one row to another leaves the
// titles as they are and they are not drawn again.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    bool coversEveryColumn(const QItemSelection& selection) const;
};
