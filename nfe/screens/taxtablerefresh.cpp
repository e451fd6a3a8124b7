/*
 * Copies the CEST and IBPT rows of the online database into the local tables, then writes the
 * matching rate and CEST code into the products. Both online results are held in memory before the
 * local rows are deleted. The product step reads the rows just inserted, so it has to follow the
 * two table steps and use the same connection. A rate is divided by 100 on its way into ibpt, and
 * a matched product takes it from there unchanged. Both transactions stay open until the last
 * product is written.
 */
#include "nfe/screens/taxtablerefresh.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/accents.h"
#include "platform/text/currency.h"

using namespace Qt::StringLiterals;

namespace {
// The rate of a product whose NCM the table does not know.
const Currency DefaultRate = Currency::fromScaled(3465, 2);

// A null column counts as zero and does not reach the conversion.
Currency money(const QVariant& value) { return value.isNull() ? Currency() : valueconversion::toCurrency(value); }
}  // namespace

TaxTableRefresh::TaxTableRefresh(Connection& online, Connection& zcon, Connection& juxdados)
    : online_(online), zcon_(zcon), juxdados_(juxdados) {}

bool TaxTableRefresh::due(Connection& zcon, const QString& onlineVersion) {
    if (onlineVersion == u"N"_s) return false;
    // An empty local table gives an empty text, so a non-empty online version other than "N" is
    // then due. refreshIbpt stores the version trimmed, which fits the trim here.
    return onlineVersion != zcon.value(u"select first 1 versao from ibpt order by ncm"_s).toString().trimmed();
}

void TaxTableRefresh::panel(const QString& text) const {
    if (OnPanel) OnPanel(text);
}

void TaxTableRefresh::progress(int position, int maximum) const {
    if (OnProgress) OnProgress(position, maximum);
}

void TaxTableRefresh::run() {
    TransactionGuard products(juxdados_);
    TransactionGuard tables(zcon_);
    panel(u"Aguarde, fazendo download da tabela CEST..."_s);
    const ResultSet cest = online_.query(u"select cest_cest, cest_ncm from CEST"_s);
    const ResultSet ibpt = online_.query(
        u"select CODIGO, NACIONALFED, IMPORTADOSFED, ESTADUAL, MUNICIPAL, VERSAO, DESCRICAO from IBPT order by CODIGO"_s);
    progress(0, 0);
    zcon_.execute(u"delete from ibpt"_s);
    zcon_.execute(u"delete from tab_cest"_s);
    const int maximum = int(cest.rows.size() + ibpt.rows.size());
    refreshCest(cest, maximum);
    panel(u"Aguarde, fazendo download da tabela de impostos..."_s);
    // The bar runs on from the CEST rows: with 100 of them and 900 IBPT rows this step goes from
    // 101 to 1000.
    refreshIbpt(ibpt, int(cest.rows.size()), maximum);
    panel(u"Aguarde, atualizando os impostos dos produtos..."_s);
    refreshProducts();
    tables.commit();
    products.commit();
}

void TaxTableRefresh::refreshCest(const ResultSet& rows, int maximum) {
    int position = 0;
    for (const QVariantList& row : rows.rows) {
        // The row count of the update decides: zero means the NCM is not there yet and is
        // inserted.
        const Params values{{u"cest"_s, row.at(0).toString()}, {u"ncm"_s, row.at(1).toString()}};
        // One row per NCM: a later online row of the same NCM replaces the CEST.
        if (zcon_.execute(u"update tab_cest set cest = :cest where ncm = :ncm"_s, values) == 0)
            zcon_.execute(u"insert into tab_cest (cest, ncm) values (:cest, :ncm)"_s, values);
        progress(++position, maximum);
    }
}

void TaxTableRefresh::refreshIbpt(const ResultSet& rows, int position, int maximum) {
    for (const QVariantList& row : rows.rows) {
        // The four rates are divided by 100, so 13.45 is stored as 0.1345. The indexes follow the
        // select in run, where VERSAO is 5 and DESCRICAO is 6.
        zcon_.execute(
            u"insert into ibpt (ncm, aliqnac, aliqimp, aliqest, aliqmuni, descricao, versao) "
            "values (:ncm, :nac, :imp, :est, :mun, :descricao, :versao)"_s,
            {{u"ncm"_s, row.at(0).toString()},
             {u"nac"_s, currencyValue(money(row.at(1)) / 100)},
             {u"imp"_s, currencyValue(money(row.at(2)) / 100)},
             {u"est"_s, currencyValue(money(row.at(3)) / 100)},
             {u"mun"_s, currencyValue(money(row.at(4)) / 100)},
             {u"descricao"_s, RetiraAcentos(row.at(6).toString()).toUpper()},
             {u"versao"_s, row.at(5).toString().trimmed()}});
        progress(++position, maximum);
    }
}

void TaxTableRefresh::refreshProducts() {
    const ResultSet products = juxdados_.query(u"select pro_codigo, ncm from produtos order by pro_codigo"_s);
    const int count = int(products.rows.size());
    progress(0, count);
    int position = 0;
    for (const QVariantList& product : products.rows) {
        const QString ncm = product.at(1).toString().trimmed();
        Currency rate = DefaultRate;
        // An NCM that is not eight characters long, or has no row, keeps DefaultRate. A row whose
        // rate is null gives zero instead.
        if (ncm.size() == 8) {
            const ResultSet found = zcon_.query(
                u"select first 1 aliqnac from ibpt where ncm = cast(:ncm as varchar(20))"_s, {{u"ncm"_s, ncm}});
            if (!found.rows.isEmpty()) rate = money(found.rows.first().at(0));
        }
        QVariant cest;
        // The full NCM goes before its first four characters: 22021000 takes its own row if there
        // is one, otherwise the row 2202.
        for (const QString& key : {ncm, ncm.left(4)}) {
            const ResultSet found = zcon_.query(
                u"select first 1 cest from tab_cest where ncm = cast(:ncm as varchar(20))"_s, {{u"ncm"_s, key}});
            if (found.rows.isEmpty()) continue;
            cest = found.rows.first().at(0);
            break;
        }
        Params values{{u"pro"_s, product.at(0)}, {u"imposto"_s, currencyValue(rate)}};
        // Stored as the product register stores it: marked for sending.
        if (cest.isValid()) {
            // Bound here because the other statement has no :cest; that one leaves the product's
            // CEST code as it was.
            values.insert(u"cest"_s, cest);
            juxdados_.execute(
                u"update produtos set imposto = :imposto, pro_codcest = :cest, pro_enviar = 1 "
                "where pro_codigo = :pro"_s,
                values);
        } else {
            juxdados_.execute(u"update produtos set imposto = :imposto, pro_enviar = 1 where pro_codigo = :pro"_s,
                              values);
        }
        progress(++position, count);
    }
}
