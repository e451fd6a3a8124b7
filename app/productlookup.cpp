#include "app/productlookup.h"

#include "app/datamodule.h"
#include "app/globals.h"
#include "platform/db/dataset.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace {

const QString byCode = u"select * from produtos where pro_codigo = :pro "_s;
const QString byCodeWithPlan = u"select * from produtos where pro_codigo = :pro plan(produtos index (xpkproduto))"_s;
const QString byBarCode = u"select * from produtos where pro_codbarras = :pro "_s;
const QString extraBarCode = u"select * from barras where pro_barras = :pro "_s;

// Reopens `dataset` on `sql` with `:pro` = `value`; answers whether it has a row.
template <typename T>
bool reopenOn(Dataset& dataset, const QString& sql, const T& value) {
    dataset.setSql(sql);
    dataset.setParam(u"pro"_s, value);
    dataset.open();
    return !dataset.isEmpty();
}

// A code that is not a whole number is searched as code 0.
int asProductCode(const QString& codigo) {
    bool ok = false;
    const int code = codigo.trimmed().toInt(&ok);
    return ok ? code : 0;
}

// The product an extra bar code stands for, read with `productSql`.
bool byExtraBarCode(const QString& code, const QString& productSql) {
    Dataset& barras = *dmvend->tblbarras;
    if (!reopenOn(barras, extraBarCode, code)) return false;
    return reopenOn(*dmvend->tblproduto, productSql, barras.fieldByName(u"PRO_CODIGO"_s).asInteger());
}

bool find(const QString& codigo) {
    Dataset& produto = *dmvend->tblproduto;
    const QString trimmed = codigo.trimmed();
    // Searched as no code at all, so the product dataset is left empty.
    if (trimmed.size() > ProductCodeLength) return reopenOn(produto, byBarCode, QVariant());
    if (gSatReferen == u"B") return reopenOn(produto, byBarCode, trimmed) || byExtraBarCode(trimmed, byCode);
    if (codigo.size() < 6) return reopenOn(produto, byCode, asProductCode(codigo));
    if (reopenOn(produto, byBarCode, trimmed) || byExtraBarCode(trimmed, byCodeWithPlan)) return true;
    // Codes of eight characters or more are bar codes only.
    return codigo.size() < 8 && reopenOn(produto, byCodeWithPlan, asProductCode(codigo));
}

Currency priceFor(Dataset& produto, const QString& modo) {
    Dataset& precos = *dmvend->tblprecos;
    Dataset& cliente = *dmvend->tblcliente;
    precos.reopen({{u"pro"_s, produto.fieldByName(u"PRO_CODIGO"_s).asInteger()},
                   {u"cli"_s, cliente.isEmpty() ? QVariant() : cliente.fieldByName(u"CLI_CODIGO"_s).value()}});
    if (!precos.isEmpty()) return precos.fieldByName(u"TPR_PRECO"_s).asCurrency();
    const Currency preco = produto.fieldByName(u"PRECO"_s).asCurrency();
    if (modo == u"V") return preco;
    const Currency prazo = produto.fieldByName(u"PRPRAZO"_s).asCurrency();
    return prazo > Currency() ? prazo : preco;
}

}  // namespace

bool BuscaProduto(const QString& codigo, const QString& modo) {
    if (!find(codigo)) return false;
    Dataset& produto = *dmvend->tblproduto;
    gProPreco = priceFor(produto, modo);
    gProCodigo = produto.fieldByName(u"PRO_CODIGO"_s).asInteger();
    gProUnidade = produto.fieldByName(u"UNIDADE"_s).asString();
    return true;
}
