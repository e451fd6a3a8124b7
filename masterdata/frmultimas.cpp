/*
 * Shows the past sales or purchases of the product that is current in dmvend->tbltab, newest
 * first. One form serves both histories: the kind given to the constructor picks the query, number
 * formats and columns, and FormShow binds the product's code to :pro and runs the query. The
 * dataset is the form's own, so moving through the history does not disturb the product lookup.
 */
#include "masterdata/frmultimas.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbtext.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Orders with an order number, not cancelled (a date before 1900 marks none).
const QString salesSql =
    u"select o.ORC_DATA, o.ORC_NOME, i.PRO_CODIGO, i.ITE_QUANTIDADE, i.ITE_UNITARIO, i.ITE_TOTAL, o.ORC_DESCONTO, "
    "i.ITE_DESCONTO from ITENSORCA i "
    "left join ORCAMENTO o on o.EMP_CODIGO = i.EMP_CODIGO and o.ORC_NUMERO = i.ORC_NUMERO "
    "where i.PRO_CODIGO = :pro and o.ORC_TIPO = 'O' and o.ORC_PEDIDO is not null and o.ORC_PEDIDO > 0 "
    "and (o.ORC_DATACANCEL is null or o.ORC_DATACANCEL < '1900-01-01') "
    "order by o.ORC_DATA desc, o.ORC_NOME"_s;

// The landed unit cost: the other costs are per unit already; substitution
// tax, IPI and freight are line totals spread over the quantity (none on a
// line of quantity 0).
const QString purchasesSql =
    u"select c.COM_NOTA, c.COM_SERIE, h.COM_DATA, f.FOR_NOME, c.PRO_CODIGO, c.ICO_QUANTIDADE, "
    "cast(coalesce(c.ICO_UNITARIO, 0) + coalesce(c.ICO_OUTRAS, 0) + "
    "case when coalesce(c.ICO_QUANTIDADE, 0) = 0 then 0 else "
    "(coalesce(c.ICO_ICMSSUB, 0) + coalesce(c.ICO_IPI, 0) + coalesce(c.ICO_FRETE, 0)) / c.ICO_QUANTIDADE end "
    "as numeric(18, 4)) as ICO_UNITARIO, c.ICO_TOTAL, c.ICO_CUSTO from ITENSCOMPRA c "
    "left join COMPRA h on h.EMP_CODIGO = c.EMP_CODIGO and h.FOR_CODIGO = c.FOR_CODIGO "
    "and h.COM_NOTA = c.COM_NOTA and h.COM_SERIE = c.COM_SERIE "
    "left join FORNECEDOR f on f.FOR_CODIGO = c.FOR_CODIGO "
    "where c.PRO_CODIGO = :pro order by h.COM_DATA desc, f.FOR_NOME"_s;

}  // namespace

// The connection must exist before the form is built; the dataset only borrows it. The dataset is
// a child of the form and is deleted with it.
ProductHistory::ProductHistory(Kind kind, QWidget* parent)
    : Form(parent), tblult(new Dataset(dmvend->zcon.get(), this)), kind_(kind) {
    setKeyPreview(true);
    setReleaseOnClose(true);
    resize(kind == Kind::Sales ? 760 : 700, 420);
    auto* source = new DataSource(tblult, this);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new DBGrid(source, this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(DBGrid1, 1);
    if (kind == Kind::Sales) {
        // The where clause tests columns of ORCAMENTO, so an item line without a matching order
        // drops out in spite of the left join.
        tblult->setSql(salesSql);
        tblult->defineField(u"ITE_QUANTIDADE"_s).setDisplayFormat(u"###,##0.000"_s);
        tblult->defineField(u"ITE_UNITARIO"_s).setDisplayFormat(u"###,##0.000"_s);
        for (const char* money : {"ITE_TOTAL", "ITE_DESCONTO", "ORC_DESCONTO"})
            tblult->defineField(QLatin1String(money)).setDisplayFormat(u"###,##0.00"_s);
        DBGrid1->setColumns({{u"ORC_DATA"_s, u"Data"_s, 90},
                             {u"ORC_NOME"_s, u"Cliente"_s, 250},
                             {u"ITE_QUANTIDADE"_s, u"Quantidade"_s, 90},
                             {u"ITE_UNITARIO"_s, u"Unitário"_s, 90},
                             {u"ITE_TOTAL"_s, u"Total"_s, 90},
                             {u"ITE_DESCONTO"_s, u"Desconto"_s, 90}});
        auto* discount = new QFormLayout;
        // This discount belongs to the whole order, not to the line. It stands outside the grid
        // and follows the selected row, so the lines of one order show the same amount.
        discount->addRow(u"Desconto no total da venda"_s, new DBText(source, u"ORC_DESCONTO"_s, this));
        layout->addLayout(discount);
    } else {
        // For example, a unit price of 10.00 with other costs of 0.50 and 20.00 of tax, IPI and
        // freight over 10 units gives 10.00 + 0.50 + 2.00 = 12.50; with quantity 0 it stays 10.50.
        // Only the product code is filtered, so a line without its purchase header still appears,
        // with an empty date.
        tblult->setSql(purchasesSql);
        tblult->defineField(u"ICO_QUANTIDADE"_s).setDisplayFormat(u"####0.000"_s);
        // Four decimals match the numeric(18, 4) of the query. This column holds the computed
        // cost, although it carries the name of the stored unit price.
        tblult->defineField(u"ICO_UNITARIO"_s).setDisplayFormat(u"####0.0000"_s);
        DBGrid1->setColumns({{u"COM_DATA"_s, u"Data"_s, 90},
                             {u"COM_NOTA"_s, u"Nota"_s, 80},
                             {u"COM_SERIE"_s, u"Série"_s, 50},
                             {u"FOR_NOME"_s, u"Fornecedor"_s, 250},
                             {u"ICO_QUANTIDADE"_s, u"Quantidade"_s, 90},
                             {u"ICO_UNITARIO"_s, u"Unitário"_s, 90}});
    }
    layout->addWidget(new QLabel(u"Tecle ESC para sair"_s, this));
}

// tbltab must stand on the wanted product when the form is shown. Its code is read at that moment,
// so a later move in the lookup does not change an open history.
void ProductHistory::FormShow() {
    Dataset& products = *dmvend->tbltab;
    const QString description = products.fieldByName(u"DESCRICAO"_s).asString();
    setWindowTitle(kind_ == Kind::Sales ? description : u"Últimas Compras: "_s + description);
    tblult->reopen({{u"pro"_s, products.fieldByName(u"PRO_CODIGO"_s).value()}});
}

// Escape closes the form and counts as handled; other keys go to the base class.
bool ProductHistory::FormKeyDown(QKeyEvent& event) {
    if (event.key() != Qt::Key_Escape) return Form::FormKeyDown(event);
    close();
    return true;
}
