#pragma once
// The grids the service screens share: an order's items grid, and the row
// colours of the order lists and item grids, the selected row's included.

#include "platform/db/datasettablemodel.h"

class DataSource;
class DBGrid;
class QWidget;

// Colours of a row when unselected and when selected; an invalid colour
// keeps the grid's own.
struct GridRowPaint {
    RowColors normal;
    RowColors selected;
};

// An order in the open-orders list: its colour mark with black text (white
// on a dark mark); selected, blue with white text. Unmarked rows are plain.
GridRowPaint colourMarkPaint(const DatasetRow& row);
// A quote in the search list: pale yellow with black text, orange text when
// selected.
GridRowPaint quotePaint(const DatasetRow& row);
// An item: handed over in blue, red when selected; otherwise black when
// selected.
GridRowPaint handOverPaint(const DatasetRow& row);

// Paints `grid`'s rows by `paint`.
void paintRows(DBGrid* grid, GridRowPaint (*paint)(const DatasetRow&));

// The items of an order ("Produto", "Descrição", "Quantidade", "Unitário",
// "Total"), whole rows selected, painted by hand-over.
DBGrid* makeOrderItemsGrid(QWidget* parent, const QString& name, DataSource* items, int descriptionWidth,
                           int numberWidth);
