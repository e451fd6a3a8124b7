#include "labels/reports/formulalabel.h"

#include "platform/text/currency.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int LineWidth = 60;
constexpr int FormulaRows = 8;  // the lines before the blank and the "Fab:" line

QString trimmedLeft(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace()) ++start;
    return text.mid(start);
}

}  // namespace

QStringList formulaLabelLines(const QString& customer, const std::vector<FormulaLine>& formula, int document,
                              QDate manufactured) {
    QStringList lines{customer.trimmed() + u" - USO INTERNO"_s, u" "_s};
    QString joined;
    // At most one cut of 60 characters before each formula line and one at the end.
    const auto cutWhenLong = [&] {
        if (joined.trimmed().size() <= LineWidth) return;
        lines << joined.left(LineWidth);
        joined = trimmedLeft(joined.mid(LineWidth));
    };
    for (size_t i = 0; i < formula.size(); ++i) {
        cutWhenLong();
        joined += (i == 0 ? u" "_s : u", "_s) + formula[i].descricao.trimmed() + u' ' +
                  formula[i].complemento.trimmed() + u' ';
        joined = trimmedLeft(joined);
    }
    if (!formula.empty()) {
        cutWhenLong();
        lines << joined;
    }
    while (lines.size() < FormulaRows) lines << u" "_s;
    lines << u" "_s;
    lines << u"Fab:"_s + manufactured.toString(u"dd/MM/yyyy"_s) + u"                   Val: F H B        NR:"_s +
                 formatFloat(u"##0000", Currency(document)) + u' ';
    return lines;
}

QString formulaItemsSql() {
    // Newest date first, then by name: the order is the key of the index
    // IDX_ORCAMENTO_ROTULO, so the first rows come straight from it. The left
    // joins keep the documents as the leading stream the index walks; the
    // filter on the product keeps formula items only.
    return u"select o.EMP_CODIGO, o.ORC_NUMERO, i.ITE_ITEM, o.ORC_DATA, o.ORC_PEDIDO, o.ORC_NOME, "
           "i.PRO_DESCRICAO, i.ITE_COMPLEMENTO "
           "from ORCAMENTO o "
           "left join ITENSORCA i on i.EMP_CODIGO = o.EMP_CODIGO and i.ORC_NUMERO = o.ORC_NUMERO "
           "left join PRODUTOS p on p.PRO_CODIGO = i.PRO_CODIGO "
           "where o.ORC_PEDIDO > 0 and o.ORC_DATACANCEL is null and p.MATERIAPRIMA = 'F' "
           "order by lpad(datediff(millisecond from coalesce(o.ORC_DATA, timestamp '0001-01-01 00:00:00') "
           "to timestamp '9999-12-31 23:59:59'), 15, '0') || coalesce(o.ORC_NOME, '')"_s;
}
