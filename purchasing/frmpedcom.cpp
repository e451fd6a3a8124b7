/*
 * Shows the lines of frmsugestao's tblpedido in a table and writes what is typed straight back
 * into that list. Table row n is list element n, so sorting, inserting or removing rows on one
 * side alone would send edits to the wrong product. FormShow fills the table, cellEdited carries
 * typed cells to the list, F11 stores a stock in the database, and printing hands over the list as
 * it then stands. The flag filling_ separates the program's own cell changes from typed ones.
 * Without a frmsugestao the handlers do nothing.
 */
#include "purchasing/frmpedcom.h"

#include "app/datamodule.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/text/numberformat.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/handlers.h"
#include "platform/ui/make.h"
#include "purchasing/frmcota.h"
#include "purchasing/frmsugestao.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The order is shared with the header labels and with the cells array in FormShow, so a new column
// must be added at the same place in all three. ColumnCount has to stay last, since it sizes the
// table.
enum Column {
    Produto,
    Marca,
    Referencia,
    CodBarras,
    PrCompra,
    Estoque,
    PrVenda,
    Vendidos,
    CustoAq,
    MargCusto,
    Margem,
    Sugestao,
    Pedido,
    ColumnCount
};

// A missing amount gives an empty cell, which keeps it apart from a zero.
QString number(const std::optional<Currency>& value, const char16_t* mask) {
    return value ? formatFloat(mask, *value) : QString();
}

// Blank text, or text of spaces alone, is no amount; the caller decides what that means for its
// column.
std::optional<Currency> typedAmount(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    return Currency::parse(text.trimmed());
}

}  // namespace

Tfrmpedcom::Tfrmpedcom(QWidget* parent) : Form(parent) {
    setWindowTitle(u"Cotação para Compra"_s);
    resize(1260, 700);
    setKeyPreview(true);
    setEnterAsTab(true);

    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(
        u"Altere a coluna \"Estoque\" e pressione F11 para alterar o estoque no cadastro de produtos"_s, this);
    hint->setStyleSheet(u"color: red; font-weight: bold"_s);
    layout->addWidget(hint);
    auto* search = new QHBoxLayout;
    Edit1 = make<QLineEdit>(this, u"Edit1"_s);
    search->addWidget(new QLabel(u"Nome do Produto"_s, this));
    search->addWidget(Edit1, 1);
    layout->addLayout(search);

    DBGrid1 = make<QTableWidget>(this, u"DBGrid1"_s);
    DBGrid1->setColumnCount(ColumnCount);
    DBGrid1->setHorizontalHeaderLabels({u"Produto"_s, u"Marca"_s, u"Referência"_s, u"Código de Barras"_s,
                                        u"Pr. Compra"_s, u"Estoque"_s, u"Pr. Venda"_s, u"Vendidos"_s, u"Custo Aq."_s,
                                        u"Marg. Custo"_s, u"Margem"_s, u"Sugestão"_s, u"Pedido"_s});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers hold for the whole table, so FormShow takes the editable flag off the cells
    // that must not be typed in.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setColumnWidth(Produto, 250);
    // The loop covers CodBarras too, so its wider setting has to come after it.
    for (int c = Marca; c < ColumnCount; ++c) DBGrid1->setColumnWidth(c, 78);
    DBGrid1->setColumnWidth(CodBarras, 110);
    layout->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    lblfornecedor = make<QLabel>(this, u"lblfornecedor"_s);
    CheckBox1 = make<QCheckBox>(this, u"CheckBox1"_s, u"Imprimir sem fornecedor e custo"_s);
    btnimprimir = make<QPushButton>(this, u"btnimprimir"_s, u"&Imprimir"_s);
    btndesistir = make<QPushButton>(this, u"btndesistir"_s, u"&Desistir"_s);
    bottom->addWidget(new QLabel(u"Fornecedor"_s, this));
    bottom->addWidget(lblfornecedor, 1);
    bottom->addWidget(CheckBox1);
    bottom->addWidget(btnimprimir);
    bottom->addWidget(btndesistir);
    layout->addLayout(bottom);

    connectHandler(btnimprimir, &QPushButton::clicked, this, [this] { btnimprimirClick(); });
    connectHandler(btndesistir, &QPushButton::clicked, this, [this] { close(); });
    // textEdited is raised by typing only, not by setText, so a text set by the program starts no
    // search.
    connectHandler(Edit1, &QLineEdit::textEdited, this, [this] { Edit1Change(); });
    connectHandler(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { showRow(row); });
    connectHandler(DBGrid1, &QTableWidget::cellChanged, this, [this](int row, int column) { cellEdited(row, column); });
}

void Tfrmpedcom::FormShow() {
    if (!frmsugestao) return;
    // setItem raises cellChanged. Without the flag cellEdited would store the formatted text, and
    // a stock of 1.2345 would come back cut to the three decimals shown.
    filling_ = true;
    const QList<SuggestionLine>& sheet = frmsugestao->tblpedido;
    DBGrid1->setRowCount(int(sheet.size()));
    for (int row = 0; row < sheet.size(); ++row) {
        const SuggestionLine& line = sheet[row];
        const QString cells[ColumnCount] = {line.description,
                                            line.brand,
                                            line.reference,
                                            line.barcode,
                                            number(line.lastCost, u"####0.000"),
                                            number(line.stock, u"####0.000"),
                                            number(line.price, u"####0.00"),
                                            number(line.sold, u"####0.000"),
                                            number(line.cost, u"####0.000"),
                                            number(line.costMargin, u"####0.00"),
                                            number(line.margin, u"####0.00"),
                                            number(line.suggestion, u"###0.00"),
                                            number(line.order, u"###0.00")};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* cell = new QTableWidgetItem(cells[column]);
            // These are the four columns cellEdited stores; another one made editable here would
            // take typing and then lose it.
            const bool editable = column == Marca || column == Referencia || column == Estoque || column == Pedido;
            if (!editable) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            if (column >= PrCompra && column != Marca) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (column == Margem) cell->setBackground(Qt::green);
            DBGrid1->setItem(row, column, cell);
        }
    }
    filling_ = false;
    // Done after the fill, when the rows exist: the change of current cell makes showRow display
    // the first line's supplier.
    if (!sheet.isEmpty()) DBGrid1->setCurrentCell(0, Pedido);
    DBGrid1->setFocus();
}

bool Tfrmpedcom::FormKeyDown(QKeyEvent& event) {
    // While a cell is being edited the focus is in its editor, not in the table, so F11 is taken
    // only once the typed text has been committed to the sheet.
    if (QApplication::focusWidget() == DBGrid1 && event.key() == Qt::Key_F11) {
        DBGrid1KeyDown(Qt::Key_F11);
        return true;
    }
    return Form::FormKeyDown(event);
}

void Tfrmpedcom::showRow(int row) {
    // The row is -1 when the table has no current cell, and the range test covers that too.
    if (!frmsugestao || row < 0 || row >= frmsugestao->tblpedido.size()) return;
    lblfornecedor->setText(frmsugestao->tblpedido[row].supplier);
}

// An edit changes the sheet only.
void Tfrmpedcom::cellEdited(int row, int column) {
    if (filling_ || !frmsugestao || row < 0 || row >= frmsugestao->tblpedido.size()) return;
    SuggestionLine& line = frmsugestao->tblpedido[row];
    const QString text = DBGrid1->item(row, column)->text();
    // A blank stock keeps the former value, while a blank order means none: clearing a stock of 12
    // leaves 12 in the sheet, clearing an order of 5 leaves no order.
    if (column == Marca) line.brand = text;
    else if (column == Referencia) line.reference = text;
    else if (column == Estoque) line.stock = typedAmount(text).value_or(line.stock);
    else if (column == Pedido) line.order = typedAmount(text);
}

// F11: the typed stock goes into the product and the suggestion follows it.
void Tfrmpedcom::DBGrid1KeyDown(int key) {
    // Works from the sheet's line, which cellEdited has already updated, and not from the text of
    // the cell.
    const int row = DBGrid1->currentRow();
    if (key != Qt::Key_F11 || !frmsugestao || row < 0 || row >= frmsugestao->tblpedido.size()) return;
    SuggestionLine& line = frmsugestao->tblpedido[row];
    // The typed stock is a count: never below zero, as on the stock adjustment.
    if (line.stock < Currency()) {
        dialogs().message(u"O estoque informado não pode ser negativo!"_s);
        return;
    }
    // The product is written first, so an exception here leaves the suggestion as it was. The
    // sheet keeps the stock as typed; the product gets it with four decimals.
    correctStock(*dmvend->juxdados, line.product, line.stock.rounded(4));
    line.suggestion = frmsugestao->suggestionOf(line);
    // setText raises cellChanged just as typing does, hence the flag around it.
    filling_ = true;
    DBGrid1->item(row, Sugestao)->setText(number(line.suggestion, u"###0.00"));
    filling_ = false;
}

void Tfrmpedcom::btnimprimirClick() {
    if (!frmsugestao) return;
    // The report is a temporary that ends with this statement, so it must not be needed once
    // preview has returned.
    Tfrmcota(frmsugestao->tblpedido, dmvend->tblempresa->fieldByName(u"EMP_DESCRICAO"_s).asString(),
             CheckBox1->isChecked(), shopToday())
        .preview(this);
}

void Tfrmpedcom::Edit1Change() {
    if (!frmsugestao) return;
    const QString typed = Edit1->text();
    // The first line in sheet order wins: "ar" stops at the first description starting with it, in
    // capitals or not. Without a match the current cell stays where it is.
    for (int row = 0; row < frmsugestao->tblpedido.size(); ++row)
        if (frmsugestao->tblpedido[row].description.startsWith(typed, Qt::CaseInsensitive)) {
            // Stays in the column the operator was in; -1 means there was none, and the first one
            // is taken.
            DBGrid1->setCurrentCell(row, DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
            return;
        }
}
