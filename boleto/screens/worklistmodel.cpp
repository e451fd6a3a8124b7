/*
 * Feeds the work list to a Qt item view as a flat, read-only table. The screen replaces the whole
 * list with setRows and later changes single marks with setMark, and the view then asks data again
 * for what to show. Text, alignment and row colour are worked out from rows_ on each call, so
 * nothing derived is stored.
 */
#include "boleto/screens/worklistmodel.h"

#include <QBrush>
#include <QColor>

using namespace Qt::StringLiterals;

namespace {

// The order is the column order on screen and must match the titles in headerData; ColumnCount
// stays last because its value is the number of columns.
enum WorklistColumn { Codigo, Nome, Vencimento, Valor, Emitir, ColumnCount };

}  // namespace

void WorkListModel::setRows(QList<WorkListRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void WorkListModel::setMark(int row, const QString& mark) {
    rows_[row].CTR_ENVIAR = mark;
    // The whole row is announced, not just the Emitir cell, because the mark also decides the
    // background of every cell in it.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int WorkListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int WorkListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant WorkListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const WorkListRow& row = rows_.at(index.row());
    if (role == Qt::BackgroundRole) {
        if (row.CTR_ENVIAR == u"T"_s) return QBrush(QColor(192, 220, 192));
        if (row.CTR_ENVIAR == u"J"_s) return QBrush(QColor(255, 128, 0));
        if (row.CTR_ENVIAR == NotSentMark) return QBrush(QColor(255, 230, 110));
        return {};
    }
    if (role == Qt::TextAlignmentRole && index.column() == Valor)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case Codigo:
        return row.CLI_CODIGO;
    case Nome:
        return row.CLI_NOME;
    case Vencimento:
        return row.CTR_VENCTO.toString(u"dd/MM/yyyy"_s);
    case Valor:
        return row.owed().format(2);
    case Emitir:
        return row.CTR_ENVIAR;
    }
    return {};
}

QVariant WorkListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const QStringList titles{u"Código"_s, u"Nome"_s, u"Vencimento"_s, u"Valor"_s, u"Emitir"_s};
    return titles.value(section);
}
