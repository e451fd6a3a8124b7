/*
 * Turns a ProductListRequest into one select over PRODUTOS and opens it on the caller's dataset.
 * openProductList chooses joins, conditions and parameters, and columns() chooses the fields; the
 * two must agree, since a field from GRUPO or TBPRECO is valid only when its join is present.
 * Values are bound after the statement is set, and only those whose placeholder the statement
 * contains. The dataset is then marked, which lets holdsProductList recognise it later.
 */
#include "masterdata/productlist.h"

#include "masterdata/typedsearch.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

// Name of the dynamic property that openProductList sets on the dataset and holdsProductList
// reads.
const char* const listMark = "productList";

QString columns(const ProductListRequest& r) {
    // The lean variant has no GRUPO join, so a constant fills NOME and the result keeps the same
    // column name.
    QString group = r.variant == LookupVariant::Lean ? u"'nome' as NOME"_s : u"g.NOME"_s;
    QString list =
        u"p.PRPRAZO, pr.PRO_FIM, pr.PRO_PRECOV, p.CODORIGINAL, p.PRO_CODIGO, p.DESCRICAO, p.PRECO, "
        "p.LOCAL, %1, p.QTDATUAL, p.PRO_COMPLEMENTO, p.MARCA, p.APLICACAO, p.REFERENCIA, p.CUSTO, "
        "p.ULTIMACOMPRA, p.PRO_PRODREF, p.PRO_CODBARRAS"_s.arg(group);
    list = r.variant == LookupVariant::Maintenance ? u"p.DTLCT, "_s + list : list + u", p.DTLCT"_s;
    if (r.selection != ProductSelection::FirstList) list += u", p.MINIMO"_s;
    if (r.specialPriceCustomer > 0) list += u", tp.TPR_PRECO"_s;
    return list;
}

// An empty answer means the selection is not a "contains" search. openProductList relies on this
// twice: to recognise typed searches and to pick the column. A new search of this kind needs its
// case here.
QString containsColumn(ProductSelection selection) {
    switch (selection) {
    case ProductSelection::DescriptionContains:
        return u"p.DESCRICAO"_s;
    case ProductSelection::ApplicationContains:
        return u"p.APLICACAO"_s;
    case ProductSelection::BrandContains:
        return u"p.MARCA"_s;
    case ProductSelection::ReferenceContains:
        return u"p.REFERENCIA"_s;
    case ProductSelection::OriginalCodeContains:
        return u"p.CODORIGINAL"_s;
    default:
        return {};
    }
}

}  // namespace

void openProductList(Dataset& list, const ProductListRequest& r) {
    QString from = u" from PRODUTOS p "_s;
    if (r.variant != LookupVariant::Lean) from += u"left join GRUPO g on g.CODIGO = p.GRU_CODIGO "_s;
    // The dates belong to the join, not to the where clause: a product without a current promotion
    // stays in the list with null promotion fields. First and last day both count.
    from +=
        u"left join PROMOCAO pr on pr.PRO_CODIGO = p.PRO_CODIGO "
        "and pr.PRO_INICIO <= cast(shop_now() as date) and pr.PRO_FIM >= cast(shop_now() as date) "_s;
    const bool bySupplier = r.supplier > 0;
    if (bySupplier) from += u"left join PRODFOR pf on pf.PRODUTO = p.PRO_CODIGO "_s;
    if (r.specialPriceCustomer > 0)
        from += u"left join TBPRECO tp on tp.PRO_CODIGO = p.PRO_CODIGO and tp.CLI_CODIGO = :cliente "_s;

    QStringList where;
    // The test keeps rows whose ATIVO is not 'S'; an empty or null flag passes as well.
    const QString active = u"coalesce(p.ATIVO, '') <> 'S'"_s;
    // CodeEquals is left out on purpose of the conditions below: a search by code also finds a
    // product the `active` test would hide.
    const bool typedSearch = !containsColumn(r.selection).isEmpty() || r.selection == ProductSelection::Everything ||
                             r.selection == ProductSelection::BarCodeEquals;
    switch (r.selection) {
    case ProductSelection::FirstList:
        where << active;
        if (r.variant == LookupVariant::Main || r.variant == LookupVariant::Maintenance)
            where << u"p.MATERIAPRIMA = 'S'"_s;
        break;
    case ProductSelection::RawMaterial:
        where << u"coalesce(p.MATERIAPRIMA, '') in ('N', '')"_s;
        break;
    case ProductSelection::TypeS:
        where << u"p.MATERIAPRIMA = 'S'"_s;
        break;
    case ProductSelection::CodeEquals:
        where << u"p.PRO_CODIGO = :valor"_s;
        break;
    case ProductSelection::BarCodeEquals:
        where << u"p.PRO_CODBARRAS = "_s + wideTextParam(u"valor"_s);
        break;
    // Everything also lands here; it has no column and so adds no condition.
    default:
        if (const QString column = containsColumn(r.selection); !column.isEmpty())
            where << column + u" containing "_s + wideTextParam(u"valor"_s);
    }
    // A code or text longer than any product column finds nothing.
    if (typedSearch && !fitsProductColumns(r.text)) where << u"1 = 0"_s;
    // The raw-material selections are not typed searches, so they list products whatever their
    // ATIVO flag.
    if (typedSearch && !r.includeInactive) where << active;
    if (bySupplier) where << u"(p.FOR_CODIGO = :fornecedor or pf.FORNECEDOR = :fornecedor)"_s;

    QString sql = u"select "_s + columns(r) + from;
    if (!where.isEmpty()) sql += u"where "_s + where.join(u" and "_s);
    sql += u" order by p.DESCRICAO"_s;

    // The dataset may come with another statement's parameters and order; both are dropped before
    // the new SQL, so its own ORDER BY decides.
    list.close();
    list.clearParams();
    list.setOrder({});
    list.setSql(sql);
    // Text that is no product code is bound as 0. Text too long for the columns is bound as an
    // empty string, since "1 = 0" already empties the result.
    if (sql.contains(u":valor"_s)) {
        if (r.selection == ProductSelection::CodeEquals) list.setParam(u"valor"_s, typedProductCode(r.text).value_or(0));
        else list.setParam(u"valor"_s, fitsProductColumns(r.text) ? r.text : QString());
    }
    if (bySupplier) list.setParam(u"fornecedor"_s, r.supplier);
    if (r.specialPriceCustomer > 0) list.setParam(u"cliente"_s, r.specialPriceCustomer);
    // Set before open(): if opening fails, the mark stays but isActive() keeps holdsProductList
    // false.
    list.setProperty(listMark, true);
    list.open();
}

// The mark survives a close, so it counts only together with an open dataset.
bool holdsProductList(const Dataset& list) { return list.isActive() && list.property(listMark).toBool(); }
