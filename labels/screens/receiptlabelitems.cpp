/*
 * Reads the receipt items of a period with one query, converts each row to a ReceiptLabelItem and
 * sorts the result by description in memory. The items are plain copies, so marking one or
 * changing its quantity never reaches the database. The quantity then drives the dot-matrix labels
 * through textLabelCount, and labelPrice chooses which of the two prices they carry.
 */
#include "labels/screens/receiptlabelitems.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Days as whole days: the last day's receipts count at any hour. The rows
// come in date order straight from IDX_COMPRA_EMP_DATA (company, date), with
// no sort in the database; the list is then put in description order here.
const QString itemsSql =
    u"select p.ACIMADE, p.TAB2PRECO, c.FOR_CODIGO, c.COM_DATA, f.FOR_NOME, i.PRO_CODIGO, i.PRO_DESCRICAO, "
    "i.ICO_QUANTIDADE, p.PRECO, p.PRPRAZO, p.PRO_CODBARRAS "
    "from COMPRA c "
    "join ITENSCOMPRA i on i.EMP_CODIGO = c.EMP_CODIGO and i.FOR_CODIGO = c.FOR_CODIGO "
    "and i.COM_NOTA = c.COM_NOTA and i.COM_SERIE = c.COM_SERIE "
    "join FORNECEDOR f on f.FOR_CODIGO = c.FOR_CODIGO "
    "left join PRODUTOS p on p.PRO_CODIGO = i.PRO_CODIGO "
    "where c.EMP_CODIGO = :emp and c.COM_DATA >= :dat1 and c.COM_DATA < :dat2 "
    "order by c.EMP_CODIGO, c.COM_DATA"_s;

}  // namespace

Currency ReceiptLabelItem::labelPrice() const { return PRPRAZO > Currency() ? PRPRAZO : PRECO; }

// Marking overwrites the received quantity with 1, and the old value is not kept: an item of 12
// that is marked and unmarked stays at 1.
void ReceiptLabelItem::toggleShelfMark() {
    if (marked()) {
        VAI.clear();
        return;
    }
    VAI = u"S"_s;
    ICO_QUANTIDADE = Currency(1);
}

std::vector<ReceiptLabelItem> receiptLabelItems(Connection& db, QDate first, QDate last, int emp) {
    using namespace valueconversion;
    // The upper bound is the midnight after the last day and is itself excluded: for 1 to 31
    // March, dat2 is 1 April 00:00, so a receipt of 31 March 23:59 counts.
    const ResultSet rows = db.query(
        itemsSql, {{u"emp"_s, emp}, {u"dat1"_s, first.startOfDay()}, {u"dat2"_s, last.addDays(1).startOfDay()}});
    // Positions are looked up by name once, before the loop, so the select list can be reordered
    // without touching the row code.
    const auto column = [&](const char* name) { return rows.indexOf(QString::fromLatin1(name)); };
    const int acimade = column("ACIMADE"), atacado = column("TAB2PRECO"), fornecedor = column("FOR_CODIGO"),
              data = column("COM_DATA"), nome = column("FOR_NOME"), produto = column("PRO_CODIGO"),
              descricao = column("PRO_DESCRICAO"), quantidade = column("ICO_QUANTIDADE"), preco = column("PRECO"),
              prazo = column("PRPRAZO"), barras = column("PRO_CODBARRAS");
    std::vector<ReceiptLabelItem> items;
    items.reserve(size_t(rows.rows.size()));
    for (const QVariantList& row : rows.rows) {
        ReceiptLabelItem item;
        item.FOR_CODIGO = int(toInt64(row[fornecedor]));
        item.COM_DATA = toDateTime(row[data]);
        item.FOR_NOME = toText(row[nome]).left(50);
        item.PRO_CODIGO = int(toInt64(row[produto]));
        item.PRO_DESCRICAO = toText(row[descricao]).left(40);
        item.ICO_QUANTIDADE = toCurrency(row[quantidade]);
        item.PRECO = toCurrency(row[preco]);
        item.PRPRAZO = toCurrency(row[prazo]);
        item.PRO_CODBARRAS = toText(row[barras]).left(20);
        item.ATACADO = toCurrency(row[atacado]);
        item.ACIMADE = int(toInt64(row[acimade]));
        items.push_back(std::move(item));
    }
    // The sort must be stable: the rows arrive in date order, and equal descriptions keep it only
    // that way.
    std::stable_sort(items.begin(), items.end(), [](const ReceiptLabelItem& a, const ReceiptLabelItem& b) {
        return a.PRO_DESCRICAO < b.PRO_DESCRICAO;
    });
    return items;
}

// Rounding comes before the test against 1, so 0.6 gives one label and 0.5 gives none; 2.5 gives 2
// and 3.5 gives 4. Negative quantities give 0.
int textLabelCount(const Currency& quantity) {
    const Currency whole = quantity.rounded(0, Rounding::HalfEven);
    return whole < Currency(1) ? 0 : int(whole.toDouble());
}
