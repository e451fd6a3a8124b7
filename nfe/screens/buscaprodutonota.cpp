#include "nfe/screens/buscaprodutonota.h"

#include "platform/db/connection.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The lookups name their index so that a counter-speed scan never reads the
// whole table.
const QString PorCodigo = u"select * from produtos where pro_codigo = :pro plan (produtos index (xpkproduto))"_s;
const QString PorBarras =
    u"select * from produtos where pro_codbarras = :pro plan (produtos index (idx_produtos_barras))"_s;
const QString PorBarrasExtra = u"select pro_codigo from barras where pro_barras = :pro"_s;

// A digit's value, 0 for any other character.
int digito(const QString& texto, int posicao) {
    const QChar c = posicao <= texto.size() ? texto.at(posicao - 1) : QChar();
    return c.isDigit() ? c.digitValue() : 0;
}

// Characters `de` to `ate` (from 1) read as a product code; 0 when not a number.
qint64 codigoEntre(const QString& texto, int de, int ate) { return texto.mid(de - 1, ate - de + 1).toLongLong(); }

ProdutoNota porCodigo(Connection& db, qint64 codigo) {
    if (codigo <= 0 || codigo > std::numeric_limits<qint32>::max()) return {};
    DocumentRow produto = DocumentRow::first(db, PorCodigo, {{u"pro"_s, codigo}});
    return {produto.found(), produto};
}

ProdutoNota porBarras(Connection& db, const QString& barras) {
    if (barras.size() > 20) return {};  // wider than PRO_CODBARRAS: no product has it
    DocumentRow produto = DocumentRow::first(db, PorBarras, {{u"pro"_s, barras}});
    if (produto.found()) return {true, produto};
    const QVariant extra = db.value(PorBarrasExtra, {{u"pro"_s, barras}});
    if (!extra.isNull()) return porCodigo(db, extra.toLongLong());
    return {};
}

}  // namespace

ProdutoNota BuscaProdutoNota(Connection& db, const QString& texto, const QString& tipoLoja) {
    const QString aparado = texto.trimmed();
    const bool etiquetas = tipoLoja != u"COME" && texto.size() >= 6;
    if (etiquetas && aparado.startsWith(u'2') && digito(aparado, 6) == 0)
        return porCodigo(db, codigoEntre(aparado, 2, 5));  // label with a price
    if (etiquetas && digito(aparado, 1) < 5 && digito(aparado, 2) != 0)
        return porCodigo(db, codigoEntre(aparado, 3, 7));  // label with a five-digit price
    if (etiquetas && digito(aparado, 1) < 5 && aparado.left(4) != u"1110")
        return porCodigo(db, codigoEntre(aparado, 3, 7));  // weight label
    if (texto.size() < 6) return porCodigo(db, texto.toLongLong());
    if (ProdutoNota achado = porBarras(db, aparado); achado.encontrado) return achado;
    if (aparado.size() < 8) return porCodigo(db, texto.toLongLong());
    return {};
}
