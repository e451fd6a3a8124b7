/*
 * Presents a label list to a table view without copying it: each cell is read from the referenced
 * list when the view asks. The list must outlive the model, and whoever changes it has to call
 * reload afterwards.
 */
#include "labels/reports/labellistmodel.h"

#include "labels/reports/labellist.h"

using namespace Qt::StringLiterals;

namespace {
// The order sets the columns on screen; ColumnCount stays last so that it equals their number.
enum ColumnIndex { Codigo, Referencia, Descricao, Etiquetas, ColumnCount };
}

LabelListModel::LabelListModel(const LabelList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

void LabelListModel::reload() {
    // A full reset makes the views drop their old indexes and ask for sizes and cells again.
    beginResetModel();
    endResetModel();
}

// The table is flat, so a valid parent has no children.
int LabelListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.size(); }

int LabelListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LabelListModel::data(const QModelIndex& index, int role) const {
    // An index taken before the list shrank may point past its end.
    if (!index.isValid() || index.row() >= list_.size()) return {};
    const LabelRow& row = list_.rows()[size_t(index.row())];
    if (role == Qt::TextAlignmentRole && (index.column() == Codigo || index.column() == Etiquetas))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case Codigo:
        return row.codigo;
    case Referencia:
        return row.referencia;
    case Descricao:
        return row.descricao;
    case Etiquetas:
        return row.etiquetas;
    }
    return {};
}

QVariant LabelListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Codigo:
        return u"Código"_s;
    case Referencia:
        return u"Código de Barras"_s;
    case Descricao:
        return u"Descrição"_s;
    case Etiquetas:
        return u"Etiquetas"_s;
    }
    return {};
}
