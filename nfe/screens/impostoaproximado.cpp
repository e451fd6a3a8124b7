/*
 * Estimates the taxes within a note from percentage rates looked up by NCM. ler yields one item's
 * rates or nothing, somar accumulates them and counts the item, and linha averages the sums over
 * that count and applies them to the total. The sums are never reset, so an object serves one
 * note, with somar called for its items before linha.
 */
#include "nfe/screens/impostoaproximado.h"

#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"

using namespace Qt::StringLiterals;

namespace {

const AliquotasIbpt Padrao{Currency(20), Currency(18), Currency()};

// The table may hold hundredths of a per cent: a national rate whose whole
// part has more than two digits is divided by 100, with the other two.
AliquotasIbpt lerLinha(const ResultSet& rows) {
    const QVariantList& row = rows.rows.front();
    auto rate = [&](const char* column) {
        const QVariant v = row.value(rows.indexOf(QString::fromLatin1(column)));
        // A null column counts as zero rather than failing, so it does not bring in the Padrao
        // rates.
        return v.isNull() ? Currency() : valueconversion::toCurrency(v);
    };
    AliquotasIbpt aliquotas{rate("NACIONALFED"), rate("ESTADUAL"), rate("MUNICIPAL")};
    // Only the national rate is tested, and it decides for all three: 1345, 1800 and 0 become
    // 13.45, 18 and 0.
    if (QString::number(aliquotas.nacional.whole()).size() > 2) {
        aliquotas.nacional = aliquotas.nacional / 100;
        aliquotas.estadual = aliquotas.estadual / 100;
        aliquotas.municipal = aliquotas.municipal / 100;
    }
    return aliquotas;
}

}  // namespace

std::optional<AliquotasIbpt> TabelaIbpt::ler(const QString& ncm) {
    if (!online_) return std::nullopt;
    const QString sql =
        u"select CODIGO, NACIONALFED, IMPORTADOSFED, ESTADUAL, MUNICIPAL, VERSAO, DESCRICAO from IBPT "
        "where CODIGO = :ncm"_s;
    const Params params{{u"ncm"_s, ncm.trimmed()}};
    ResultSet rows;
    try {
        rows = online_->query(sql, params);
    } catch (const std::exception&) {
        online_->close();
        online_->open();
        rows = online_->query(sql, params);
    }
    if (rows.rows.isEmpty()) return std::nullopt;
    try {
        return lerLinha(rows);
    } catch (const DatabaseError&) {
        // Unlike a missing row, this gives somar actual rates to add, so aliquotaSimples_ plays no
        // part for the item.
        return Padrao;
    }
}

void ImpostoAproximado::somar(const std::optional<AliquotasIbpt>& aliquotas) {
    ++itens_;
    if (aliquotas) {
        somas_.nacional += aliquotas->nacional;
        somas_.estadual += aliquotas->estadual;
        somas_.municipal += aliquotas->municipal;
    } else if (aliquotaSimples_ > Currency()) {
        somas_.nacional = aliquotaSimples_;
    } else {
        somas_.nacional = Padrao.nacional;
        somas_.estadual = Padrao.estadual;
    }
}

QString ImpostoAproximado::linha(Currency totalNota) const {
    auto valor = [&](Currency soma) {
        // National rates 20 and 10 over two items average 15, which on a total of 200.00 gives
        // 30.00. The count check avoids dividing by zero.
        const Currency media = soma > Currency() && itens_ > 0 ? soma / itens_ : soma;
        return totalNota / 100 * media;
    };
    const Currency nacional = valor(somas_.nacional);
    // With no items or a zero total there is no line, even if a state amount exists.
    if (nacional <= Currency()) return {};
    const QString mascara = u"###,##0.00"_s;
    return u"Valor aproximado dos impostos: Nac. R$"_s + formatFloat(mascara, nacional) + u" Est. R$"_s +
           formatFloat(mascara, valor(somas_.estadual)) + u" Mun. R$"_s +
           formatFloat(mascara, valor(somas_.municipal)) + u" - Fonte IBPT;"_s;
}
