/*
 * Presents the receipt items as a read-only table and paints the marked ones in their own colour.
 * The model owns the vector and formats each cell on demand; the mark travels from data to
 * MarkedItemDelegate through MarkedRole, so the delegate never touches the items. Code that edits
 * an item through the mutable item() has to call itemChanged afterwards, or the view keeps showing
 * the old row.
 */
#include "labels/screens/receiptitemsmodel.h"

#include "platform/text/numberformat.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// The values are the column numbers in display order. Columns stays last because it serves as the
// count, and the titles in headerData follow the same order.
enum Column { Data, Produto, Descricao, Quantidade, AVista, APrazo, Atacado, Columns };

const QColor markedColour(191, 205, 251);
constexpr int MarkedRole = Qt::UserRole + 1;

QString money(const Currency& value) { return formatFloat(u"###0.00", value); }

}  // namespace

ReceiptItemsModel::ReceiptItemsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReceiptItemsModel::setItems(std::vector<ReceiptLabelItem> items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

// The whole row is announced, not one cell: a toggled mark changes the quantity and the colour
// behind every column.
void ReceiptItemsModel::itemChanged(int row) { emit dataChanged(index(row, 0), index(row, Columns - 1)); }

// A table's rows have no children, so a valid parent gives 0, as Qt expects of flat models.
int ReceiptItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

int ReceiptItemsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant ReceiptItemsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ReceiptLabelItem& item = items_[size_t(index.row())];
    if (role == MarkedRole) return item.marked();
    if (role == Qt::TextAlignmentRole)
        return int(index.column() == Descricao ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case Data:
        return item.COM_DATA.date().toString(u"dd/MM/yyyy"_s);
    case Produto:
        return item.PRO_CODIGO;
    case Descricao:
        return item.PRO_DESCRICAO;
    case Quantidade:
        return money(item.ICO_QUANTIDADE);
    case AVista:
        return money(item.PRECO);
    case APrazo:
        return money(item.PRPRAZO);
    case Atacado:
        return money(item.ATACADO);
    }
    return {};
}

QVariant ReceiptItemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole && (section == AVista || section == APrazo)) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    // Indexed by Column, so a new column needs its title at the same place; value() gives an empty
    // text for a section out of range.
    static const QStringList titles{u"Data"_s,    u"Produto"_s, u"Descrição"_s, u"Quantidade"_s,
                                    u"À Vista"_s, u"A Prazo"_s, u"Atacado"_s};
    return titles.value(section);
}

int ReceiptItemsModel::columnWidth(int column) {
    switch (column) {
    case Data:
        return 88;
    case Produto:
        return 62;
    case Descricao:
        return 197;
    case Quantidade:
        return 84;
    default:
        return 76;
    }
}

void MarkedItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.data(MarkedRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem marked(option);
    const bool selected = option.state & QStyle::State_Selected;
    // The selected state is taken away so that the style does not draw its highlight over the
    // mark's colour. The selection is read first, as the text colour alone shows it afterwards.
    marked.state &= ~QStyle::State_Selected;
    marked.backgroundBrush = markedColour;
    marked.palette.setColor(QPalette::Text, selected ? Qt::white : Qt::black);
    painter->fillRect(option.rect, markedColour);
    QStyledItemDelegate::paint(painter, marked, index);
}
